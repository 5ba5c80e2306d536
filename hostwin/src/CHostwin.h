// CHostwin: the viewer platform on SDL2. One object is the window with its OpenGL context, the
// keyboard and mouse input, and the millisecond clock; a platform configuration names it for all
// three interfaces. Its handles are the SDL_Window (window and drawing surface) and the
// SDL_GLContext.
#pragma once

#include <SDL2/SDL.h>

#include <thread>

#include "ContextSemaphore.h"
#include "InputDispatch.h"
#include "TarnPlatform.h"

class CHostwin : public virtual Window, public virtual Input, public virtual Timer {
    TARN_CLASS(CHostwin)
  public:
    CHostwin();
    ~CHostwin() override;

    bool Create(const String& title) override;
    bool Destroy() override;
    bool Show() override;
    void Redraw() override;
    bool SetFullScreen() override;
    bool Move(int left, int top, int right, int bottom) override;
    bool ProcessMessages() override;
    void SetWindowListener(Pointer<WindowListener> listener) override;
    void* GetWindowHandle() override { return m_window; }
    void* GetDeviceContext() override { return m_window; }
    void* GetRenderContext() override { return m_context; }
    void MakeCurrent() override;
    void ReleaseCurrent() override;

    bool IsKeyDown(int key) override { return m_input.IsKeyDown(key); }
    bool IsLeftButtonDown() override { return m_input.IsButtonDown(MouseButton::kLeft); }
    bool IsRightButtonDown() override { return m_input.IsButtonDown(MouseButton::kRight); }
    void SetInputListener(Pointer<InputListener> listener) override { m_input.SetListener(listener); }
    void SetCursorPosition(int* x, int* y) override;

    uint32_t GetTime() override;

  private:
    bool StartVideo();
    bool OpenWindow(const String& title);
    void CloseWindow();
    void Dispatch(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleButton(const SDL_MouseButtonEvent& event);
    void HandleSize(int width, int height);
    void Paint();
    void FinishDrawing();

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    // Guards the rendering context: one unit, not re-entrant.
    ContextSemaphore m_hRCSema;
    Pointer<WindowListener> m_pWindowListener;
    InputDispatch m_input;
    bool m_ignoreNextMove = false;
    bool m_videoStarted = false;
    // The quit message is an event type of our own: SDL's own quit event stands for a close
    // request, which the viewer ignores.
    uint32_t m_quitEvent = 0;
    std::thread::id m_windowThread;  // the thread that made the window and handles its events
    int m_reportedWidth = -1;
    int m_reportedHeight = -1;
};
