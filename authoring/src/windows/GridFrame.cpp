#include "GridFrame.h"

#include <QAbstractSlider>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "TarnPlatform.h"
#include "module/InputHandlerList.h"
#include "module/QtVirtualKeys.h"

// The grid's own widget: the client area. It shows the frame's picture and hands every event to
// the frame.
class GridArea : public QWidget {
  public:
    explicit GridArea(GridFrame* frame) : m_frame(frame)
    {
        // The picture covers every pixel: nothing is erased first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_frame->GetPicture());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_frame->OnSize(width(), height());
    }
    void mouseMoveEvent(QMouseEvent* event) override { Mouse(event); }
    void mousePressEvent(QMouseEvent* event) override { Mouse(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Mouse(event); }
    // Not the base class's: it would deliver the second press as a plain press as well.
    void mouseDoubleClickEvent(QMouseEvent* event) override { Mouse(event); }
    void wheelEvent(QWheelEvent* event) override
    {
        m_frame->WheelTurned(event);
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_frame->OnKey(QEvent::KeyPress, event->key())) QWidget::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        // A held key repeats its key-down only, as the handlers expect.
        if (event->isAutoRepeat() || !m_frame->OnKey(QEvent::KeyRelease, event->key())) QWidget::keyReleaseEvent(event);
    }

  private:
    void Mouse(const QMouseEvent* event)
    {
        m_frame->OnMouse(MouseEventCode(event->type(), event->button()), event->position().toPoint());
    }

    GridFrame* m_frame;
};

int GridFrame::ScrollCodeOf(int action)
{
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return kLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return kLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return kPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return kPageDown;
        case QAbstractSlider::SliderToMinimum:
            return kTop;
        case QAbstractSlider::SliderToMaximum:
            return kBottom;
        case QAbstractSlider::SliderMove:
            return kThumbTrack;
        default:
            return kEndScroll;
    }
}

GridFrame::GridFrame() : m_area(new GridArea(this))
{
    // Qt owns the window and deletes it when it is closed; a count that never reaches zero keeps
    // counted references (the shared-object pool's among them) from deleting it a second time.
    AddRef();
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget;
    auto* layout = new QGridLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area, 0, 0);
    client->setFocusProxy(m_area);
    setWidget(client);
    setFocusProxy(m_area);
    // Keys belong to the accelerator tables: the system menu's own shortcuts would take Ctrl+W
    // (the Top view) to close the window.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) action->setShortcuts({});
    }
    // An activated grid takes the keyboard, so that keys such as Delete reach its handlers.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        if (now & Qt::WindowActive) m_area->setFocus();
    });
}

void GridFrame::Open()
{
    RegisterMDIChildWindow(this);
    GetSharedObjects().AddObject(Pointer<SharedObject>(this));
    m_handlers = MakeInputHandlers(this);
}

GridFrame::~GridFrame()
{
    GetSharedObjects().RemoveObject(Pointer<SharedObject>(this));
    // A handler may still hold the pointer; it goes with the window.
    ReleaseMouse();
    m_capture = nullptr;
    m_handlers.SetSize(0);
    if (m_clearOwnerSlot) m_clearOwnerSlot();
    UnregisterMDIChildWindow(this);
}

void GridFrame::AddScrollBar(QScrollBar* bar)
{
    // The bars only send codes; the grid is never taken from the keyboard focus by a click on them.
    bar->setFocusPolicy(Qt::NoFocus);
    auto* layout = static_cast<QGridLayout*>(widget()->layout());
    if (bar->orientation() == Qt::Vertical)
        layout->addWidget(bar, 0, 1);
    else
        layout->addWidget(bar, 1, 0);
}

QWidget* GridFrame::GetClientArea() const
{
    return m_area;
}

void GridFrame::SetInputCapture(Pointer<InputEventHandler> handler)
{
    m_capture = handler;
}

void GridFrame::ReleaseInputCapture()
{
    m_capture = nullptr;
}

void GridFrame::CaptureMouse()
{
    m_area->grabMouse();
}

void GridFrame::ReleaseMouse()
{
    if (QWidget::mouseGrabber() == m_area) m_area->releaseMouse();
}

void GridFrame::OnSize(int cx, int cy)
{
    m_picture = QImage(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    Resized();
}

bool GridFrame::OfferMouse(int event, QPoint at)
{
    return OfferMouseEvent(this, m_capture, m_handlers, event, at.x(), at.y());
}

void GridFrame::OnMouse(int event, QPoint at)
{
    if (event != kLeftDoubleClick) {
        OfferMouse(event, at);
        return;
    }
    // The toolkit delivers the second press of a double click as a press too, which a handler may
    // have taken as the start of a drag: that click ends first, so that the double click reaches
    // every handler in turn.
    if (m_capture) OfferMouse(kLeftButtonUp, at);
    if (!OfferMouse(kLeftDoubleClick, at)) DoubleClickNotTaken(at);
}

bool GridFrame::OnKey(QEvent::Type type, int qtKey)
{
    const int key = VirtualKeyFromQtKey(qtKey);
    return key != 0 &&
           OfferKeyEvent(this, m_capture, m_handlers, type == QEvent::KeyPress ? kKeyPressed : kKeyReleased, key);
}
