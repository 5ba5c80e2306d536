// ViewSurface: where an OGLWnd's drawing appears. By default a native OpenGL window of its own,
// held in a window container, that swaps its own buffers; or an OpenGL widget that Qt composes into
// the main window through OpenGL on every update, for platforms where native child windows
// misbehave. The view draws through the same code on either; the surface only hosts it.
#pragma once

class OGLWnd;
class QOpenGLContext;
class QWidget;
class QWindow;

class ViewSurface {
  public:
    enum Hosting { kNativeWindow, kWidget };
    // The environment variable and the setting that choose the hosting: "window" or "widget".
    static constexpr const char* kHostingVariable = "SOLVANE_VIEW_HOSTING";
    static constexpr const char* kHostingSetting = "Views/Hosting";

    // SOLVANE_VIEW_HOSTING, else the setting, else a native window where the platform is X11 and
    // the widget elsewhere (window containers lose the keyboard focus on some Wayland sessions).
    static Hosting ChosenHosting();
    // A surface of `hosting` filling `view`; the view's children own it.
    static ViewSurface* Make(Hosting hosting, OGLWnd* view);

    virtual ~ViewSurface() = default;

    // The widget laid over the whole view.
    virtual QWidget* GetWidget() = 0;
    // The native window that receives the input and draws, or null when the view's own widget does.
    virtual QWindow* GetNativeWindow() = 0;
    // True once the context has been made and the view set it up.
    virtual bool IsReady() const = 0;
    virtual QOpenGLContext* GetContext() const = 0;
    virtual void MakeCurrent() = 0;
    virtual void DoneCurrent() = 0;
    // Asks for one repaint on the next paint pass, however often this is called before it.
    virtual void ScheduleUpdate() = 0;

  protected:
    explicit ViewSurface(OGLWnd* view) : m_pView(view) {}

    // What the host's OpenGL callbacks do, the context current: set up once, follow the size of
    // w by h (device-independent pixels), draw.
    void InitializeView();
    void ResizeView(int w, int h, double pixelRatio);
    void PaintView();

    OGLWnd* m_pView;
};
