// The picking thread's own rendering context. Qt binds a view's context to the user-interface
// thread, so a pick made on another thread draws through a context of that thread's own, sharing
// the views' objects, current on an offscreen surface made on the user-interface thread, into a
// framebuffer object of the view's size.
#pragma once

class QOpenGLContext;

namespace PickingContext {

// User-interface thread: the surface comes with the first OpenGL window and goes with the last.
void CreateSurface();
void DestroySurface();

// Picking thread: makes the thread's context current with a framebuffer of width by height,
// sharing with `views` (the context the views share). False when no context can be had.
bool MakeCurrent(QOpenGLContext* views, int width, int height);
void DoneCurrent();

}  // namespace PickingContext
