// The light units of a render pass: every pass starts with InitLights, and each light drawn takes
// the next free unit.
#pragma once

#include "TarnExport.h"

// Switches every light unit off, starts counting units from the first again and turns lighting
// on (drawing) or off (picking).
extern "C" TARN_EXPORT void InitLights(bool lighting);

// The OpenGL light name of the next free unit, or 0 when every unit of this pass is taken.
TARN_EXPORT unsigned PeekNextLightUnit();
// Marks the next free unit as used by one drawn light.
TARN_EXPORT void AdvanceLightUnit();
