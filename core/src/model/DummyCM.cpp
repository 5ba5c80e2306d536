/*
 * Registers DummyCM as a plug-in class implementing CastMember.
 */
#include "DummyCM.h"

TARN_REGISTER_CLASS(DummyCM, DummyCM, BasePlugin, CastMember);
