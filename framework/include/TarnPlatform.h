// The platform interfaces of standalone programs: a window with its OpenGL context, input, and a
// millisecond clock. A platform configuration names the class that implements each of them.
#pragma once

#include <cstdint>

#include "TarnClass.h"

// Draws into the window; every call is made with the window's OpenGL context current.
class TARN_EXPORT WindowListener : public virtual BaseObject {
    TARN_INTERFACE(WindowListener)
  public:
    virtual void OnInit() = 0;                       // the context was just created
    virtual void OnPaint() = 0;                      // draw one frame; buffers swapped afterwards
    virtual void OnSize(int width, int height) = 0;  // client size in pixels
};

// Event codes of InputListener::OnKey and OnMouse.
enum TarnInputEvent {
    kKeyPressed = 1,
    kKeyReleased = 2,
    kLeftButtonDown = 1,
    kLeftButtonUp = 2,
    kRightButtonDown = 3,
    kRightButtonUp = 4,
    kMiddleButtonDown = 5,
    kMiddleButtonUp = 6,
    kLeftDoubleClick = 7,
    kRightDoubleClick = 8,
    kMiddleDoubleClick = 9,
    kPointerMoved = 10,
};

// Told of key events (virtual-key codes) and mouse events (client pixels).
class TARN_EXPORT InputListener : public virtual BaseObject {
    TARN_INTERFACE(InputListener)
  public:
    virtual void OnKey(int event, int key) = 0;
    virtual void OnMouse(int event, int x, int y) = 0;
};

class TARN_EXPORT Window : public virtual BaseObject {
    TARN_INTERFACE(Window)
  public:
    virtual bool Create(const String& title) = 0;  // hidden window and input state
    virtual bool Destroy() = 0;                    // true when there was none or it is gone
    virtual bool Show() = 0;
    virtual void Redraw() = 0;
    virtual bool SetFullScreen() = 0;
    virtual bool Move(int left, int top, int right, int bottom) = 0;
    virtual bool ProcessMessages() = 0;  // false once the application is told to quit
    virtual void SetWindowListener(Pointer<WindowListener> listener) = 0;
    virtual void* GetWindowHandle() = 0;
    virtual void* GetDeviceContext() = 0;
    virtual void* GetRenderContext() = 0;
    virtual void MakeCurrent() = 0;  // waits until the context is free
    virtual void ReleaseCurrent() = 0;
};

class TARN_EXPORT Input : public virtual BaseObject {
    TARN_INTERFACE(Input)
  public:
    virtual bool IsKeyDown(int key) = 0;  // virtual-key code 0-255
    virtual bool IsLeftButtonDown() = 0;
    virtual bool IsRightButtonDown() = 0;
    virtual void SetInputListener(Pointer<InputListener> listener) = 0;
    // -1 for both means the window's centre; its screen coordinates are written back.
    virtual void SetCursorPosition(int* x, int* y) = 0;
};

class TARN_EXPORT Timer : public virtual BaseObject {
    TARN_INTERFACE(Timer)
  public:
    virtual uint32_t GetTime() = 0;  // milliseconds; wraps after about 49.7 days
};
