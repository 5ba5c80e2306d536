/*
 * Implements the window, input and clock interfaces without a window. An EGL pbuffer on Mesa's
 * surfaceless platform serves as the drawing surface, a queue of posted messages serves as the
 * event loop, and a settable clock can replace the system's. Create opens the context, builds the
 * glyph lists and reports OnInit and then OnSize; a Move before Create only records the size the
 * surface will be made with. Each Paint draws through PaintFrame and keeps a top-row-first copy of
 * the pixels, which GetFrameSize and CopyFrame hand out. GL work runs between MakeCurrent and
 * ReleaseCurrent, which take and give back m_hRCSema.
 */
#include "COffscreenHost.h"
#include "PaintFrame.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "GlyphLists.h"
#include "Progress.h"
#include "VirtualKeys.h"

TARN_REGISTER_PLATFORM_CLASS(COffscreenHost, Window, Input, Timer, OffscreenHost, COffscreenHost);

namespace {

// Mouse event codes 1-9 as button and action; 10 is a pointer move.
constexpr struct {
    MouseButton button;
    ButtonAction action;
} kMouseEvents[9] = {
    {MouseButton::kLeft, ButtonAction::kDown},          {MouseButton::kLeft, ButtonAction::kUp},
    {MouseButton::kRight, ButtonAction::kDown},         {MouseButton::kRight, ButtonAction::kUp},
    {MouseButton::kMiddle, ButtonAction::kDown},        {MouseButton::kMiddle, ButtonAction::kUp},
    {MouseButton::kLeft, ButtonAction::kDoubleClick},   {MouseButton::kRight, ButtonAction::kDoubleClick},
    {MouseButton::kMiddle, ButtonAction::kDoubleClick},
};

// A steady clock, unaffected by changes to the wall clock. Its starting point is unspecified, and
// the 32-bit count wraps after about 49.7 days.
uint32_t SystemMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

COffscreenHost::COffscreenHost()
{
    Progress("COffscreenHost constructed\n");
}

COffscreenHost::~COffscreenHost()
{
    CloseContext();
    Progress("* COffscreenHost destructed\n");
}

// The title is ignored. A second Create only clears the input state and keeps the existing context
// and lists. On failure, CloseContext releases whatever OpenContext had made.
bool COffscreenHost::Create(const String&)
{
    m_input.Clear();
    if (m_context != EGL_NO_CONTEXT) return true;
    Progress("Creating offscreen OpenGL context...\n");
    if (!OpenContext()) {
        Failure("Unable to create the offscreen OpenGL context (EGL error 0x%x)\n", eglGetError());
        CloseContext();
        return false;
    }
    MakeCurrent();
    if (!BuildGlyphLists()) Failure("****** ERROR WITH wglUseFont\n");
    Pointer<WindowListener> listener = m_pWindowListener;
    if (listener) listener->OnInit();
    ReleaseCurrent();
    // Runs after ReleaseCurrent because HandleSize takes the context with its own MakeCurrent and
    // ReleaseCurrent pair.
    HandleSize();
    return true;
}

bool COffscreenHost::OpenContext()
{
    // Mesa's surfaceless platform needs neither a window system nor a GPU: llvmpipe draws.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without this extension entry point, no surfaceless display can be requested.
    if (!getPlatformDisplay) return false;
    m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
        // Reset so that CloseContext never acts on a display that was not initialized. Later
        // failures keep the display, and Create's CloseContext then frees the partial context.
        m_display = EGL_NO_DISPLAY;
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE,
        EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE,
        EGL_OPENGL_BIT,
        EGL_RED_SIZE,
        8,
        EGL_GREEN_SIZE,
        8,
        EGL_BLUE_SIZE,
        8,
        EGL_ALPHA_SIZE,
        8,
        EGL_DEPTH_SIZE,
        24,
        EGL_STENCIL_SIZE,
        8,
        EGL_NONE,
    };
    EGLint count = 0;
    // Only the first matching config is used.
    if (!eglChooseConfig(m_display, configAttributes, &m_config, 1, &count) || count < 1) return false;
    // The compatibility profile keeps the fixed-function calls and display lists everything draws with.
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE,
    };
    m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT) return false;
    // The surface takes the size last recorded by Move.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, m_config, surfaceAttributes);
    return m_surface != EGL_NO_SURFACE;
}

void COffscreenHost::CloseContext()
{
    if (m_display == EGL_NO_DISPLAY) return;
    // Deleting the lists needs the context current on a surface, so they are freed first, while
    // both still exist.
    if (m_context != EGL_NO_CONTEXT && m_surface != EGL_NO_SURFACE) {
        Progress("Deleting OpenGL context...\n");
        MakeCurrent();
        DeleteGlyphLists();
        glFinish();
        ReleaseCurrent();
    }
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    // The display is not terminated: EGL hands the same surfaceless display to every user in the
    // process, and terminating it would take their contexts too.
    m_surface = EGL_NO_SURFACE;
    m_context = EGL_NO_CONTEXT;
    // Clearing the display makes a later call return at once, so Destroy followed by the
    // destructor closes only once.
    m_display = EGL_NO_DISPLAY;
}

bool COffscreenHost::Destroy()
{
    // Without a context nothing is posted, so a second Destroy queues no second quit.
    if (m_context == EGL_NO_CONTEXT) return true;
    CloseContext();
    Progress("Posting quit message.\n");
    // The quit goes behind any messages already queued, so ProcessMessages delivers those first.
    m_messages.push_back({MessageKind::kQuit, 0, 0, 0});
    return true;
}

bool COffscreenHost::Show()
{
    if (m_context == EGL_NO_CONTEXT) return false;
    Paint();
    return true;
}

// There is no screen to cover: the frame keeps the size it has.
bool COffscreenHost::SetFullScreen()
{
    if (m_context == EGL_NO_CONTEXT) return false;
    Paint();
    return true;
}

bool COffscreenHost::Move(int left, int top, int right, int bottom)
{
    // An empty or inverted rectangle still yields at least 1 by 1: Move(10, 20, 10, 5) gives a 1
    // by 1 frame.
    const int width = std::max(1, right - left), height = std::max(1, bottom - top);
    // The surface is resized before the fields change, so ResizeSurface compares against the old
    // size. On failure, the old rectangle and surface stay as they were.
    if (m_context != EGL_NO_CONTEXT && !ResizeSurface(width, height)) {
        Failure("Unable to make a %d by %d offscreen surface (EGL error 0x%x)\n", width, height, eglGetError());
        return false;
    }
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    if (m_context == EGL_NO_CONTEXT) return true;  // Create makes the surface this size
    HandleSize();
    Paint();
    return true;
}

// A pbuffer has a fixed size: a new one replaces it, and the context with its lists stays.
bool COffscreenHost::ResizeSurface(int width, int height)
{
    if (width == m_width && height == m_height) return true;
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    MakeCurrent();
    // Pending drawing finishes first. The new surface is made current before the old one is
    // destroyed, so the context is never bound to a freed surface. If creating the new surface
    // fails, the old one is kept.
    glFinish();
    EGLSurface surface = eglCreatePbufferSurface(m_display, m_config, attributes);
    if (surface != EGL_NO_SURFACE) {
        eglMakeCurrent(m_display, surface, surface, m_context);
        eglDestroySurface(m_display, m_surface);
        m_surface = surface;
    }
    ReleaseCurrent();
    return surface != EGL_NO_SURFACE;
}

bool COffscreenHost::ProcessMessages()
{
    while (!m_messages.empty()) {
        // Copied because popping destroys the front element.
        const Message message = m_messages.front();
        m_messages.pop_front();
        // A quit stops the drain and returns false; messages queued after it wait for the next
        // call.
        if (message.kind == MessageKind::kQuit) return false;
        Deliver(message);
    }
    return true;
}

void COffscreenHost::Deliver(const Message& message)
{
    if (message.kind == MessageKind::kMouse) {
        // PostMouse admits only codes from kLeftButtonDown to kPointerMoved, so any other code
        // reaching this point indexes kMouseEvents by event - 1.
        if (message.event == kPointerMoved)
            m_input.PointerMoved(message.a, message.b);
        else
            m_input.Button(kMouseEvents[message.event - 1].button, kMouseEvents[message.event - 1].action, message.a,
                           message.b);
        return;
    }
    // PostKey admits only presses and releases, so anything else reaching this point is a press.
    if (message.event == kKeyReleased) {
        m_input.KeyUp(message.a);
        return;
    }
    // Escape closes the context and queues a quit. The key is still recorded as down, so listeners
    // see it.
    if (message.a == kVkEscape) Destroy();
    m_input.KeyDown(message.a);
}

void COffscreenHost::MakeCurrent()
{
    // Taken even when there is no context, so that every ReleaseCurrent has an acquire to pair
    // with.
    m_hRCSema.Acquire();
    if (m_context == EGL_NO_CONTEXT) return;
    // The client API is chosen per thread, and any thread may draw.
    eglBindAPI(EGL_OPENGL_API);
    eglMakeCurrent(m_display, m_surface, m_surface, m_context);
}

void COffscreenHost::ReleaseCurrent()
{
    // Unbinding is done only when a display exists, but the semaphore is released in every case.
    if (m_display != EGL_NO_DISPLAY) {
        eglBindAPI(EGL_OPENGL_API);
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    m_hRCSema.Release();
}

void COffscreenHost::SetCursorPosition(int* x, int* y)
{
    // A position of -1, -1 asks for the centre of the recorded rectangle: a left of 100 and a
    // width of 640 give x = 420, with integer division rounding down. No pointer exists, so no
    // move is posted.
    if (*x == -1 && *y == -1) {
        *x = (m_left + m_left + m_width) / 2;
        *y = (m_top + m_top + m_height) / 2;
    }
}

uint32_t COffscreenHost::GetTime()
{
    // Once SetTime has been called, the system clock is never consulted again.
    return m_clockSet ? m_clock : SystemMilliseconds();
}

void COffscreenHost::GetFrameSize(int* width, int* height)
{
    *width = m_frameWidth;
    *height = m_frameHeight;
}

bool COffscreenHost::CopyFrame(uint8_t* pixels, size_t size)
{
    // The frame is 4 * width * height bytes. A larger buffer is accepted, and its extra bytes are
    // left untouched.
    if (m_frame.empty() || size < m_frame.size()) return false;
    std::memcpy(pixels, m_frame.data(), m_frame.size());
    return true;
}

void COffscreenHost::SetTime(uint32_t milliseconds)
{
    m_clockSet = true;
    m_clock = milliseconds;
}

void COffscreenHost::AdvanceTime(uint32_t milliseconds)
{
    // Before any SetTime this starts from the system time: at 5000 ms, AdvanceTime(16) sets the
    // clock to 5016 and freezes it there. The sum wraps modulo 2^32.
    SetTime(GetTime() + milliseconds);
}

void COffscreenHost::PostKey(int event, int key)
{
    // Any other event code is dropped without notice.
    if (event != kKeyPressed && event != kKeyReleased) return;
    m_messages.push_back({MessageKind::kKey, event, key, 0});
}

void COffscreenHost::PostMouse(int event, int x, int y)
{
    if (event < kLeftButtonDown || event > kPointerMoved) return;
    m_messages.push_back({MessageKind::kMouse, event, x, y});
}

void COffscreenHost::HandleSize()
{
    MakeCurrent();
    Pointer<WindowListener> listener = m_pWindowListener;
    // The current size is reported on every call, even when it has not changed.
    if (listener) listener->OnSize(m_width, m_height);
    ReleaseCurrent();
}

void COffscreenHost::Paint()
{
    if (m_context == EGL_NO_CONTEXT) return;
    MakeCurrent();
    // The listener is held for the paint: it may replace itself while drawing.
    const Pointer<WindowListener> listener = m_pWindowListener;
    PaintFrame(listener);
    // The frame is read while the context is still held, so no other drawing can reach the surface
    // first.
    KeepFrame();
    ReleaseCurrent();
}

// Reads the frame before anything else can draw into the surface (a picking pass clears it too).
void COffscreenHost::KeepFrame()
{
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * m_height);
    // The caller's read buffer and pixel-store settings are saved here and restored after the
    // read.
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Tight packing with no skipped rows or pixels makes each row exactly 4 * width bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // The back buffer is read, and Paint never swaps.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    glPopAttrib();
    m_frame.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so the rows are reversed to put the top row first. With
    // a height of 480, output row 0 comes from row 479.
    for (int row = 0; row < m_height; ++row)
        std::memcpy(&m_frame[row * rowBytes], &bottomUp[(m_height - 1 - row) * rowBytes], rowBytes);
    // The size is recorded only here, together with the pixels, so GetFrameSize always matches the
    // kept frame.
    m_frameWidth = m_width;
    m_frameHeight = m_height;
}
