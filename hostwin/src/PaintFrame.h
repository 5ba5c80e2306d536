// One frame of a platform window, painted with the window's context current.
#pragma once

#include <GL/gl.h>

#include "TarnPlatform.h"

// The listener draws the frame; a window nobody draws into is black.
inline void PaintFrame(WindowListener* listener)
{
    if (listener) {
        listener->OnPaint();
        return;
    }
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}
