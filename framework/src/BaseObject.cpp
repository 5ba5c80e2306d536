/*
 * Registers BaseObject with the class registry, answering no interface name.
 */
#include "TarnClass.h"

TARN_REGISTER_CLASS_ANSWERING_NOTHING(BaseObject);
