// COffscreenHost: a viewer platform without window or X server, for rendering in batch and in
// tests. It draws through an EGL context on Mesa's surfaceless display into a pbuffer the size of
// the "window", keeps the pixels of every painted frame, and offers a clock the program can set.
// Its handles are the EGL surface (window), display (drawing surface) and context.
#pragma once

#define EGL_NO_X11
#include <EGL/egl.h>

#include <deque>
#include <vector>

#include "ContextSemaphore.h"
#include "InputDispatch.h"
#include "OffscreenHost.h"
#include "TarnPlatform.h"

class COffscreenHost : public virtual Window, public virtual Input, public virtual Timer, public virtual OffscreenHost {
    TARN_CLASS(COffscreenHost)
  public:
    COffscreenHost();
    ~COffscreenHost() override;

    bool Create(const String& title) override;
    bool Destroy() override;
    bool Show() override;
    void Redraw() override { Paint(); }
    bool SetFullScreen() override;
    bool Move(int left, int top, int right, int bottom) override;
    bool ProcessMessages() override;
    void SetWindowListener(Pointer<WindowListener> listener) override { m_pWindowListener = listener; }
    void* GetWindowHandle() override { return m_surface; }
    void* GetDeviceContext() override { return m_display; }
    void* GetRenderContext() override { return m_context; }
    void MakeCurrent() override;
    void ReleaseCurrent() override;

    bool IsKeyDown(int key) override { return m_input.IsKeyDown(key); }
    bool IsLeftButtonDown() override { return m_input.IsButtonDown(MouseButton::kLeft); }
    bool IsRightButtonDown() override { return m_input.IsButtonDown(MouseButton::kRight); }
    void SetInputListener(Pointer<InputListener> listener) override { m_input.SetListener(listener); }
    void SetCursorPosition(int* x, int* y) override;

    uint32_t GetTime() override;

    void GetFrameSize(int* width, int* height) override;
    bool CopyFrame(uint8_t* pixels, size_t size) override;
    void SetTime(uint32_t milliseconds) override;
    void AdvanceTime(uint32_t milliseconds) override;
    void PostKey(int event, int key) override;
    void PostMouse(int event, int x, int y) override;

  private:
    enum class MessageKind { kKey, kMouse, kQuit };
    struct Message {
        MessageKind kind;
        int event;
        int a;
        int b;
    };

    bool OpenContext();
    void CloseContext();
    bool ResizeSurface(int width, int height);
    void Deliver(const Message& message);
    void HandleSize();
    void Paint();
    void KeepFrame();

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    ContextSemaphore m_hRCSema;
    Pointer<WindowListener> m_pWindowListener;
    InputDispatch m_input;
    // Where the "window" stands on an imagined screen, for the centre of SetCursorPosition.
    int m_left = 0;
    int m_top = 0;
    int m_width = 200;
    int m_height = 200;
    std::deque<Message> m_messages;
    std::vector<uint8_t> m_frame;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_clockSet = false;
    uint32_t m_clock = 0;
};
