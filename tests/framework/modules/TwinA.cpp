// One of two modules that register the same class name, each answering a name of its own.
#include "TarnClass.h"

class TwinA : public virtual BaseObject {
    TARN_INTERFACE(TwinA)
};

class TwinClass : public virtual TwinA {
    TARN_CLASS(TwinClass)
};

TARN_REGISTER_CLASS(TwinClass, TwinA);
