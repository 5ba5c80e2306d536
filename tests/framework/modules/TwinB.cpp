// One of two modules that register the same class name, each answering a name of its own.
#include "TarnClass.h"

class TwinB : public virtual BaseObject {
    TARN_INTERFACE(TwinB)
};

class TwinClass : public virtual TwinB {
    TARN_CLASS(TwinClass)
};

TARN_REGISTER_CLASS(TwinClass, TwinB);
