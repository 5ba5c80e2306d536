/*
 * Builds an offscreen desktop OpenGL context through EGL one step after another (surfaceless
 * display, API, configuration, pbuffer, compatibility context), stopping at the first step that
 * fails and leaving its reason in m_error. IsReady is true only when a context exists, and a
 * context that could not be made current is destroyed and nulled. The read-back methods wait for
 * drawing to finish and then read from the context that is current. The destructor releases the
 * context and the surface but keeps the display.
 */
#include "HeadlessGL.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

HeadlessGL::HeadlessGL(int width, int height) : m_width(width), m_height(height)
{
    // Mesa's surfaceless platform needs no display server; plain eglGetDisplay would look for one.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        m_error = "eglGetPlatformDisplayEXT is not available";
        return;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        m_error = "no surfaceless EGL display";
        return;
    }
    // Stored before the later steps so that the destructor can unbind and release whatever the
    // steps did make, even when one of them fails.
    m_display = display;
    // The API is bound per thread and must be bound before eglCreateContext, so that the context
    // is desktop OpenGL rather than OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        m_error = "desktop OpenGL is not available through EGL";
        return;
    }
    // Eight bits a channel, so that reading back GL_UNSIGNED_BYTE returns the stored values
    // unchanged.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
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
                                       EGL_NONE};
    EGLConfig config;
    EGLint found = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found < 1) {
        m_error = "no pbuffer configuration for desktop OpenGL";
        return;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        m_error = "no pbuffer surface";
        return;
    }
    m_surface = surface;
    // The compatibility profile keeps the fixed-function calls the tests make, such as
    // glMatrixMode, glOrtho and glColor4f.
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        m_error = "no compatibility-profile context";
        return;
    }
    m_context = context;
    // The surface is left for the destructor, which releases it because m_display is set.
    if (!MakeCurrent()) {
        eglDestroyContext(display, context);
        m_context = nullptr;
        m_error = "the context cannot be made current";
        return;
    }
    // The viewport matches the pbuffer, so that window coordinates map one to one onto pixels.
    glViewport(0, 0, width, height);
}

HeadlessGL::~HeadlessGL()
{
    if (!m_display) return;
    // Releasing the context from the thread first lets EGL destroy the context and the surface at
    // once rather than keep them while they are current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context) eglDestroyContext(m_display, m_context);
    if (m_surface) eglDestroySurface(m_display, m_surface);
    // The display is not terminated: EGL hands every caller the same one, so terminating it would
    // pull it from under any other context still alive in the process, and the leak checker could
    // no longer name (and so set aside) the driver's own allocations it never frees.
    eglReleaseThread();
}

bool HeadlessGL::MakeCurrent()
{
    return m_context && eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

std::vector<Rgba> HeadlessGL::ReadPixels() const
{
    std::vector<Rgba> pixels(size_t(m_width) * size_t(m_height));
    glFinish();
    // An alignment of 1 packs the rows with no padding. The setting stays in the context
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgba HeadlessGL::PixelAt(int x, int y) const
{
    Rgba pixel{};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rgba is four uint8_t, so a 1 × 1 GL_RGBA read fills it exactly.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

PixelCentroid HeadlessGL::CentroidOfNonBackground(Rgba background) const
{
    const std::vector<Rgba> pixels = ReadPixels();
    PixelCentroid centroid;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // Equality covers alpha as well, so a background must match all four channels.
            if (pixels[size_t(y) * size_t(m_width) + size_t(x)] == background) continue;
            ++centroid.count;
            centroid.x += x;
            centroid.y += y;
        }
    }
    // The sums are averaged only when something was found; for example, pixels at (1, 2) and (3,
    // 4) give (2, 3). With no such pixel, x and y stay 0.
    if (centroid.count > 0) {
        centroid.x /= centroid.count;
        centroid.y /= centroid.count;
    }
    return centroid;
}
