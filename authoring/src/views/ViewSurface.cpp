#include "ViewSurface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QPaintEvent>
#include <QSettings>

#include "OGLWnd.h"
#include "windows/FileDialogs.h"

namespace {

// Depth bits the scene's depth test needs at least.
constexpr int kDepthBits = 24;

// What every view's context shares its objects with (display lists, the glyph lists): the
// application's shared context when the program asked for one, else one made with the first view,
// so that the OpenGL driver is loaded when a view opens rather than when the program starts.
QOpenGLContext* ViewsShareContext()
{
    if (QOpenGLContext* global = QOpenGLContext::globalShareContext()) return global;
    static QOpenGLContext* const shared = [] {
        auto* context = new QOpenGLContext(QCoreApplication::instance());
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        return context;
    }();
    return shared;
}

// Hosted in the view's own widget tree: Qt composes it into the main window. The view itself takes
// the mouse and the keys, so that the widget is only where the drawing appears.
class WidgetSurface : public QOpenGLWidget, public ViewSurface {
  public:
    explicit WidgetSurface(OGLWnd* view) : QOpenGLWidget(view), ViewSurface(view)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    QWidget* GetWidget() override { return this; }
    QWindow* GetNativeWindow() override { return nullptr; }
    bool IsReady() const override { return isValid(); }
    QOpenGLContext* GetContext() const override { return context(); }
    void MakeCurrent() override { makeCurrent(); }
    void DoneCurrent() override { doneCurrent(); }
    void ScheduleUpdate() override { update(); }

  protected:
    void initializeGL() override { InitializeView(); }
    void resizeGL(int w, int h) override { ResizeView(w, h, devicePixelRatioF()); }
    void paintGL() override { PaintView(); }
};

// A native window with its own context, which swaps its own buffers: nothing else of the main
// window is drawn through OpenGL. Its mouse input goes on to the view, as if the view had received
// it; a press inside it gives the view the focus, which activates its document window, and takes
// the keyboard to this window, as the platform does for a real click.
class NativeWindowSurface : public QOpenGLWindow, public ViewSurface {
  public:
    explicit NativeWindowSurface(OGLWnd* view)
        : QOpenGLWindow(ViewsShareContext(), QOpenGLWindow::NoPartialUpdate),
          ViewSurface(view),
          m_pContainer(QWidget::createWindowContainer(this, view))
    {
        // The widget hosting draws into a framebuffer object with a depth buffer of its own; a
        // window's default configuration need not have one.
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        if (format.depthBufferSize() < kDepthBits) format.setDepthBufferSize(kDepthBits);
        setFormat(format);
        setCursor(view->cursor());
    }

    QWidget* GetWidget() override { return m_pContainer; }
    QWindow* GetNativeWindow() override { return this; }
    bool IsReady() const override { return isValid(); }
    QOpenGLContext* GetContext() const override { return context(); }
    void MakeCurrent() override { makeCurrent(); }
    void DoneCurrent() override { doneCurrent(); }
    void ScheduleUpdate() override
    {
        // Painted on the next turn of the event loop, as a widget is, not after the platform's
        // update timer: a player tick that came due meanwhile would share one picture with the
        // next, and a request of the timer arriving after the paint would paint once more.
        if (m_bPaintPosted) return;
        m_bPaintPosted = true;
        QCoreApplication::postEvent(this, new QEvent(PaintRequest()));
    }

  protected:
    void initializeGL() override { InitializeView(); }
    void resizeGL(int w, int h) override { ResizeView(w, h, devicePixelRatio()); }
    void paintGL() override { PaintView(); }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pView->setFocus(Qt::MouseFocusReason);
        requestActivate();
        QCoreApplication::sendEvent(m_pView, event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override { QCoreApplication::sendEvent(m_pView, event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { QCoreApplication::sendEvent(m_pView, event); }
    void mouseMoveEvent(QMouseEvent* event) override { QCoreApplication::sendEvent(m_pView, event); }
    // The accelerators have seen the key already. The container takes the widget focus away when
    // this window gets the keyboard: a key then belongs to the view, unless a widget has taken the
    // focus since (the keyboard stays here until the main window is activated again).
    void keyPressEvent(QKeyEvent* event) override { ToFocus(event); }
    void keyReleaseEvent(QKeyEvent* event) override { ToFocus(event); }

    bool event(QEvent* event) override
    {
        if (event->type() != PaintRequest()) return QOpenGLWindow::event(event);
        m_bPaintPosted = false;
        if (isExposed()) {
            QPaintEvent paint(QRect(QPoint(0, 0), size()));
            QOpenGLWindow::event(&paint);
        }
        return true;
    }

  private:
    static QEvent::Type PaintRequest()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void ToFocus(QKeyEvent* event)
    {
        QWidget* focus = QApplication::focusWidget();
        QCoreApplication::sendEvent(focus ? focus : m_pView, event);
    }

    QWidget* m_pContainer;
    bool m_bPaintPosted = false;
};

}  // namespace

ViewSurface::Hosting ViewSurface::ChosenHosting()
{
    QString chosen = qEnvironmentVariable(kHostingVariable);
    if (chosen.isEmpty())
        chosen = QSettings(kSettingsOrganisation, kSettingsApplication).value(kHostingSetting).toString();
    if (chosen == "widget") return kWidget;
    if (chosen == "window") return kNativeWindow;
    return QGuiApplication::platformName() == "xcb" ? kNativeWindow : kWidget;
}

ViewSurface* ViewSurface::Make(Hosting hosting, OGLWnd* view)
{
    if (hosting == kWidget) return new WidgetSurface(view);
    return new NativeWindowSurface(view);
}

void ViewSurface::InitializeView()
{
    m_pView->InitializeSurface();
}

void ViewSurface::ResizeView(int w, int h, double pixelRatio)
{
    m_pView->ResizeSurface(w, h, pixelRatio);
}

void ViewSurface::PaintView()
{
    m_pView->PaintSurface();
}
