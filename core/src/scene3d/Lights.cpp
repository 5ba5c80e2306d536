/*
 * Deals out OpenGL light units in order once InitLights has reset the count and disabled every
 * unit; callers peek at the next unit, then advance past it.
 */
#include "Lights.h"

#include <GL/gl.h>

#include "Light.h"

namespace {
GLint g_unitCount = 0;
GLint g_nextUnit = 0;  // counted from GL_LIGHT0
}  // namespace

void InitLights(bool lighting)
{
    g_nextUnit = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &g_unitCount);
    for (GLint unit = 0; unit < g_unitCount; ++unit) glDisable(GL_LIGHT0 + unit);
    LoadLightIconIfNeeded();
    if (lighting) {
        glEnable(GL_LIGHTING);
    } else {
        glDisable(GL_LIGHTING);
    }
}

unsigned PeekNextLightUnit()
{
    // Zero means every unit is taken: with eight units, the ninth peek returns 0.
    return g_nextUnit < g_unitCount ? GL_LIGHT0 + g_nextUnit : 0;
}

void AdvanceLightUnit()
{
    ++g_nextUnit;
}
