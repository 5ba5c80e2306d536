// OffscreenHost: what the offscreen viewer platform offers besides Window, Input and Timer, so a
// program can render a project without a window or an X server: the pixels of the last painted
// frame, a clock it steps itself, and input posted as if it came from a keyboard and a mouse.
// Ask the platform's window for it by name: InterfaceOf<OffscreenHost>(Tarn::GetWindow()).
#pragma once

#include <cstddef>
#include <cstdint>

#include "TarnClass.h"

class TARN_EXPORT OffscreenHost : public virtual BaseObject {
    TARN_INTERFACE(OffscreenHost)
  public:
    // Size in pixels of the last painted frame; 0 by 0 before the first paint.
    virtual void GetFrameSize(int* width, int* height) = 0;
    // Copies the last painted frame as RGBA bytes, top row first, 4 * width * height bytes;
    // false when nothing has been painted yet or `size` is too small.
    virtual bool CopyFrame(uint8_t* pixels, size_t size) = 0;
    // From the first of these calls on, GetTime answers the set clock instead of the system's.
    virtual void SetTime(uint32_t milliseconds) = 0;
    virtual void AdvanceTime(uint32_t milliseconds) = 0;
    // Queued for the next ProcessMessages, with the event codes of InputListener; they change the
    // key and button states as real input would, and a pressed Escape (27) ends the program.
    virtual void PostKey(int event, int key) = 0;
    virtual void PostMouse(int event, int x, int y) = 0;
};
