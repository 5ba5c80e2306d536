#include "CHostwin.h"
#include "PaintFrame.h"

#include <GL/gl.h>

#include <algorithm>
#include <thread>

#include "GlyphLists.h"
#include "Progress.h"
#include "SdlVirtualKeys.h"
#include "VirtualKeys.h"

TARN_REGISTER_PLATFORM_CLASS(CHostwin, Window, Input, Timer, CHostwin);

namespace {

constexpr int kInitialSize = 200;

// Pixel formats to try, best first, so that an X server without a visual with alpha or a 24-bit
// depth buffer still gets a window.
constexpr struct {
    int alpha;
    int depth;
    int stencil;
} kPixelFormats[] = {{8, 24, 8}, {0, 24, 8}, {0, 16, 0}};

// SDL keeps the current context of each thread in thread-local data that it frees only for
// threads it started itself and, on quitting, for the thread that quits it. Any other thread that
// draws gets its data freed when it ends (which also keeps this library loaded until then).
struct SDLThreadData {
    ~SDLThreadData() { SDL_TLSCleanup(); }
};

}  // namespace

CHostwin::CHostwin()
{
    Progress("CHostwin constructed\n");
}

CHostwin::~CHostwin()
{
    CloseWindow();
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL in use, shut it down completely, so that nothing of it stays
        // behind (the main thread's data, its D-Bus connection) once this library is unloaded.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    Progress("* CHostwin destructed\n");
}

bool CHostwin::Create(const String& title)
{
    Progress("Initing WNDCLASS\n");
    Progress("Registering WNDCLASS\n");
    Progress("Initialising Input Data\n");
    m_input.Clear();
    Progress("Calling CreateWindowEx...\n");
    // A second Create keeps the one window rather than losing it and its context.
    if (m_window)
        SDL_SetWindowTitle(m_window, title);
    else
        OpenWindow(title);
    Progress(m_window ? "m_hWnd not NULL\n" : "m_hWnd is NULL\n");
    if (!m_window) return false;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    HandleSize(width, height);
    return true;
}

bool CHostwin::StartVideo()
{
    if (m_videoStarted) return true;
    // Ctrl+C in a terminal must still end the program, and closing the last window is a close
    // request like any other, which the viewer ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Failure("Unable to start SDL video: %s\n", SDL_GetError());
        return false;
    }
    m_videoStarted = true;
    SDL_StopTextInput();
    if (m_quitEvent == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        m_quitEvent = type == static_cast<Uint32>(-1) ? 0 : type;
    }
    return true;
}

bool CHostwin::OpenWindow(const String& title)
{
    if (!StartVideo()) return false;
    Progress("Setting pixel format\n");
    Progress("Creating OpenGL context...\n");
    for (const auto& format : kPixelFormats) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencil);
        SDL_Window* window =
            SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kInitialSize, kInitialSize,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        if (!window) continue;
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            SDL_DestroyWindow(window);
            continue;
        }
        SDL_GL_MakeCurrent(window, nullptr);
        m_window = window;
        m_context = context;
        break;
    }
    if (!m_window) {
        Failure("Unable to create an OpenGL window: %s\n", SDL_GetError());
        return false;
    }
    m_reportedWidth = m_reportedHeight = -1;
    m_windowThread = std::this_thread::get_id();

    MakeCurrent();
    if (!BuildGlyphLists()) Failure("****** ERROR WITH wglUseFont\n");
    Pointer<WindowListener> listener = m_pWindowListener;
    if (listener) listener->OnInit();
    ReleaseCurrent();
    return true;
}

void CHostwin::CloseWindow()
{
    if (!m_window) return;
    SDL_ShowCursor(SDL_ENABLE);
    Progress("Deleting OpenGL context...\n");
    MakeCurrent();
    DeleteGlyphLists();
    glFinish();
    ReleaseCurrent();
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    // The handles go with the window: a later Destroy or drawing call finds nothing to use.
    m_context = nullptr;
    m_window = nullptr;
    Progress("Posting quit message.\n");
    if (m_quitEvent != 0) {
        SDL_Event quit{};
        quit.type = m_quitEvent;
        quit.user.code = 0;
        SDL_PushEvent(&quit);
    }
}

bool CHostwin::Destroy()
{
    CloseWindow();
    return true;
}

bool CHostwin::Show()
{
    if (!m_window) return false;
    SDL_ShowWindow(m_window);
    Paint();
    SDL_RaiseWindow(m_window);
    SDL_SetWindowInputFocus(m_window);
    return true;
}

void CHostwin::Redraw()
{
    Paint();
}

bool CHostwin::SetFullScreen()
{
    if (!m_window) return false;
    FinishDrawing();
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) != 0) return false;
    SDL_SetWindowAlwaysOnTop(m_window, SDL_TRUE);
    SDL_SetWindowPosition(m_window, 0, 0);
    SDL_SetWindowSize(m_window, screen.w, screen.h);
    HandleSize(screen.w, screen.h);
    Paint();
    return true;
}

bool CHostwin::Move(int left, int top, int right, int bottom)
{
    if (!m_window) return false;
    FinishDrawing();
    const int width = std::max(1, right - left), height = std::max(1, bottom - top);
    SDL_SetWindowPosition(m_window, left, top);
    SDL_SetWindowSize(m_window, width, height);
    HandleSize(width, height);
    Paint();
    return true;
}

bool CHostwin::ProcessMessages()
{
    if (!m_videoStarted) return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (m_quitEvent != 0 && event.type == m_quitEvent) return false;
        Dispatch(event);
    }
    return true;
}

void CHostwin::SetWindowListener(Pointer<WindowListener> listener)
{
    m_pWindowListener = listener;
}

void CHostwin::MakeCurrent()
{
    m_hRCSema.Acquire();
    if (std::this_thread::get_id() != m_windowThread) {
        thread_local SDLThreadData threadData;
    }
    if (m_context) SDL_GL_MakeCurrent(m_window, m_context);
}

void CHostwin::ReleaseCurrent()
{
    SDL_GL_MakeCurrent(m_window, nullptr);
    m_hRCSema.Release();
}

void CHostwin::SetCursorPosition(int* x, int* y)
{
    if (*x == -1 && *y == -1 && m_window) {
        int left = 0, top = 0, width = 0, height = 0;
        SDL_GetWindowPosition(m_window, &left, &top);
        SDL_GetWindowSize(m_window, &width, &height);
        *x = (left + left + width) / 2;
        *y = (top + top + height) / 2;
    }
    m_ignoreNextMove = true;
    if (m_videoStarted) SDL_WarpMouseGlobal(*x, *y);
}

uint32_t CHostwin::GetTime()
{
    return SDL_GetTicks();
}

void CHostwin::Dispatch(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            if (m_ignoreNextMove)
                m_ignoreNextMove = false;
            else
                m_input.PointerMoved(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleButton(event.button);
            break;
        default:
            break;  // close requests (SDL_QUIT, window close) and text input are ignored
    }
}

void CHostwin::HandleWindowEvent(const SDL_WindowEvent& event)
{
    if (!m_window || event.windowID != SDL_GetWindowID(m_window)) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            Paint();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(m_window, &width, &height);
            HandleSize(width, height);
            break;
        }
        default:
            break;
    }
}

void CHostwin::HandleKey(const SDL_KeyboardEvent& event)
{
    const int key = VirtualKeyFromSDL(event.keysym.sym, (event.keysym.mod & KMOD_NUM) != 0);
    if (key == 0) return;
    // Keys typed with Alt belong to the window system. A key released while Alt is held is still
    // released, so that no key stays down for ever.
    const bool system =
        (event.keysym.mod & KMOD_ALT) != 0 || event.keysym.sym == SDLK_LALT || event.keysym.sym == SDLK_RALT;
    if (event.type == SDL_KEYUP) {
        if (!system || m_input.IsKeyDown(key)) m_input.KeyUp(key);
        return;
    }
    if (system) return;
    if (key == kVkEscape && m_window) {
        SDL_HideWindow(m_window);
        CloseWindow();
    }
    m_input.KeyDown(key);
}

void CHostwin::HandleButton(const SDL_MouseButtonEvent& event)
{
    MouseButton button;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::kLeft;
            break;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::kRight;
            break;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::kMiddle;
            break;
        default:
            return;
    }
    // Every second click of a series is a double click, as on the system the codes come from.
    ButtonAction action = ButtonAction::kUp;
    if (event.type == SDL_MOUSEBUTTONDOWN)
        action = event.clicks % 2 == 0 ? ButtonAction::kDoubleClick : ButtonAction::kDown;
    m_input.Button(button, action, event.x, event.y);
}

void CHostwin::HandleSize(int width, int height)
{
    if (width == m_reportedWidth && height == m_reportedHeight) return;
    m_reportedWidth = width;
    m_reportedHeight = height;
    MakeCurrent();
    Pointer<WindowListener> listener = m_pWindowListener;
    if (listener) listener->OnSize(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    ReleaseCurrent();
}

void CHostwin::Paint()
{
    if (!m_window || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN)) return;
    MakeCurrent();
    // The listener is held for the paint: it may replace itself while drawing.
    const Pointer<WindowListener> listener = m_pWindowListener;
    PaintFrame(listener);
    SDL_GL_SwapWindow(m_window);
    ReleaseCurrent();
}

void CHostwin::FinishDrawing()
{
    MakeCurrent();
    glFinish();
    ReleaseCurrent();
}
