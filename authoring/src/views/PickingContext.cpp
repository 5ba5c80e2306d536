/*
 * Gives each picking thread its own OpenGL context and depth framebuffer, drawn against one
 * offscreen surface that all threads share. The surface sits in a mutex-guarded singleton with a
 * generation count; each thread's context records the generation it was built for and is rebuilt
 * when the surface has been recreated since. MakeCurrent comes before a pick's drawing and
 * DoneCurrent after it, and the thread-local state frees its context when its thread ends.
 */
#include "PickingContext.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <memory>
#include <mutex>

namespace {

struct SharedSurface {
    std::mutex lock;
    QOffscreenSurface* surface = nullptr;
    // Raised by each CreateSurface, so a context built for an older surface is seen as stale.
    int generation = 0;  // a new surface needs new contexts
};

SharedSurface& Surface()
{
    static SharedSurface shared;
    return shared;
}

// One per picking thread; let go when the thread ends.
struct ThreadContext {
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    QOffscreenSurface* surface = nullptr;
    int generation = -1;

    void Reset()
    {
        // The framebuffer is deleted while its context is current, so its GL objects go with that
        // context; if it cannot be made current, the objects are dropped anyway.
        if (context && surface && context->makeCurrent(surface)) {
            target.reset();
            context->doneCurrent();
        }
        target.reset();
        context.reset();
        surface = nullptr;
    }
    ~ThreadContext() { Reset(); }
};

thread_local ThreadContext t_context;

}  // namespace

void PickingContext::CreateSurface()
{
    SharedSurface& shared = Surface();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.surface) return;
    shared.surface = new QOffscreenSurface;
    shared.surface->setFormat(QSurfaceFormat::defaultFormat());
    shared.surface->create();
    ++shared.generation;
}

void PickingContext::DestroySurface()
{
    SharedSurface& shared = Surface();
    std::lock_guard<std::mutex> guard(shared.lock);
    delete shared.surface;
    shared.surface = nullptr;
}

bool PickingContext::MakeCurrent(QOpenGLContext* views, int width, int height)
{
    SharedSurface& shared = Surface();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (!shared.surface || !shared.surface->isValid()) return false;
    ThreadContext& mine = t_context;
    // Starts at -1 against a generation of at least 1, so a thread's first call always builds a
    // context.
    if (mine.generation != shared.generation) {
        mine.Reset();
        mine.context = std::make_unique<QOpenGLContext>();
        // Shares with the application-wide share context when there is one, or else with the
        // views' context, so the views' objects can be drawn here.
        QOpenGLContext* share = QOpenGLContext::globalShareContext() ? QOpenGLContext::globalShareContext() : views;
        mine.context->setShareContext(share);
        if (share) mine.context->setFormat(share->format());
        if (!mine.context->create()) {
            mine.context.reset();
            return false;
        }
        mine.surface = shared.surface;
        mine.generation = shared.generation;
    }
    if (!mine.context->makeCurrent(mine.surface)) return false;
    // A zero or negative size becomes 1; for example, 0 by 300 gives a 1 by 300 framebuffer.
    const QSize size(width > 0 ? width : 1, height > 0 ? height : 1);
    if (!mine.target || mine.target->size() != size) {
        mine.target.reset();
        mine.target = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
    }
    // On failure the context is released, so nothing is left current on this thread.
    if (!mine.target->isValid() || !mine.target->bind()) {
        mine.context->doneCurrent();
        return false;
    }
    return true;
}

void PickingContext::DoneCurrent()
{
    ThreadContext& mine = t_context;
    if (!mine.context) return;
    if (mine.target) mine.target->release();
    mine.context->doneCurrent();
}
