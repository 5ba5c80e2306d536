// OGLWnd: the OpenGL window inside a document window, drawing on a ViewSurface (a native OpenGL
// window by default). It brackets every use of a rendering context with CaptureRC/ReleaseRC, sets
// up the two projections of the scene views and finds the object under a point by drawing the
// scene in selection mode. Input reaches it as a widget's events, whatever hosts the drawing. The
// views derive from it.
#pragma once

#include <QImage>
#include <QWidget>

#include <semaphore>

#include "TarnClass.h"

class QOpenGLContext;
class ViewSurface;

class TARN_EXPORT OGLWnd : public QWidget, public virtual BaseObject {
    TARN_INTERFACE(OGLWnd)
  public:
    // Projection modes, as the last SetPerspective or SetOrtho left them.
    enum ProjectionMode { kNoProjection = 0, kPerspective = 1, kOrtho = 2 };
    // The size of the selection buffer, in words.
    static constexpr int kSelectionBufferSize = 64;

    // Shared by every OGLWnd of the process: one context at a time is in use. It exists from the
    // first window's construction to the last one's destruction.
    static std::binary_semaphore* m_hRCSema;
    static int m_nWndCount;

    OGLWnd();
    ~OGLWnd() override;

    // Places the window over the whole of `parent`, on the surface the platform and the settings
    // choose; false when it cannot be placed.
    bool Create(QWidget* parent);
    // True once the context has been made and the view set up in it.
    bool IsReady() const;
    // Asks for one repaint on the next paint pass, however often this is called before it.
    void UpdateView();
    // The scene as the view shows it now, drawn afresh off screen at the view's size in device
    // pixels; null before the context is ready.
    QImage GrabFramebuffer();
    // The native window the view draws in and takes its input from, or null when it is hosted in
    // an OpenGL widget.
    QWindow* GetNativeWindow() const;
    // Waits for the process-wide context semaphore, then makes this window's context current (on
    // the picking thread: the thread's own context sharing the views' objects). False, with nothing
    // held, when the picking thread can have no context.
    bool CaptureRC();
    // Lets the context go and releases the semaphore.
    void ReleaseRC();

    // 45 degrees vertical field of view, near 0.1, far 100.
    void SetPerspective(int cx, int cy);
    // 25 pixels a scene unit, a depth range of cx units either way.
    void SetOrtho(int cx, int cy);
    // The selection name drawn nearest at the client point (x, y), y downward, or -1 for none
    // (also when more was hit than the buffer holds). Callable from any thread, holding the scene
    // lock before any context lock.
    int DetermineSelection(int x, int y);
    // True only while DetermineSelection draws: drawing that must not be picked is skipped.
    bool IsInSelectionMode() const { return m_bSelecting; }
    // The name of the nearest of `hits` selection records in `buffer` (kSelectionBufferSize words),
    // the earliest on a tie; -1 for none or a negative count (an overflowed buffer).
    static int NearestHit(const unsigned* buffer, int hits);

    // Called by the frame before it deletes the window: a view lets go of what may still call it.
    virtual void OnDestroy() {}

  protected:
    // Once, right after the context was made, with it captured.
    virtual void InitGL() = 0;
    // The whole scene, with the context captured and the projection set.
    virtual void RenderScene() = 0;
    // Viewport and projection for a client area of cx by cy, with the context captured.
    virtual void ResizeGL(int cx, int cy) = 0;
    // Once the context is ready and released again.
    virtual void OnContextReady() {}

    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    friend class ViewSurface;
    // The surface's OpenGL callbacks, the context current.
    void InitializeSurface();
    void ResizeSurface(int w, int h, qreal pixelRatio);
    void PaintSurface();

    // Multiplies the current matrix by the projection of `mode` for a cx by cy client area.
    static void MultiplyProjection(int mode, int cx, int cy);
    void SetProjection(int mode, int cx, int cy);
    bool OnPickingThread() const;

    bool m_bSelecting = false;  // read and written under the scene lock
    int m_nProjection = kNoProjection;
    // What a pick on the picking thread needs of the window, written and read under the scene lock.
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    qreal m_pixelRatio = 1.0;
    QOpenGLContext* m_pViewContext = nullptr;
    ViewSurface* m_pSurface = nullptr;  // one of the window's children
    bool m_inQtCallback = false;        // Qt made the context current and will let it go itself
    bool m_bOwnsGlyphs = false;         // counted among the windows that keep the glyph lists alive
};
