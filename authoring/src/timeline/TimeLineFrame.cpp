#include "TimeLineFrame.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Player.h"
#include "Tarn.h"
#include "TarnPlatform.h"
#include "TimeLine.h"
#include "TimeLineDrawing.h"
#include "module/InputHandlerList.h"
#include "module/QtVirtualKeys.h"

TARN_REGISTER_CLASS(TimeLineFrame, MDIChildWnd, TimeLineFrame, TimeLineWindow, VirtualDC, SharedObject,
                    InputEventSource);

// The grid's own widget: the client area. It shows the frame's picture and hands every event to
// the frame.
class TimeLineGrid : public QWidget {
  public:
    explicit TimeLineGrid(TimeLineFrame* frame) : m_frame(frame)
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
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_frame->OnMouse(QEvent::MouseMove, Qt::NoButton, event->position().toPoint());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_frame->OnMouse(QEvent::MouseButtonPress, event->button(), event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_frame->OnMouse(QEvent::MouseButtonRelease, event->button(), event->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Not the base class's: it would deliver the second press as a plain press as well.
        m_frame->OnMouse(QEvent::MouseButtonDblClick, event->button(), event->position().toPoint());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // The wheel scrolls as the bars' arrows do: rows, or frames with Shift or a sideways wheel.
        const QPoint steps = event->angleDelta() / QWheelEvent::DefaultDeltasPerStep;
        const bool sideways = steps.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
        const int count = steps.x() != 0 ? -steps.x() : -steps.y();
        for (int i = 0; i < std::abs(count); ++i) {
            const int code = count < 0 ? TimeLineFrame::kLineUp : TimeLineFrame::kLineDown;
            sideways ? m_frame->OnHScroll(code, 0) : m_frame->OnVScroll(code, 0);
        }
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
    TimeLineFrame* m_frame;
};

namespace {

QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setRange(TimeLineFrame::kScrollMinimum, TimeLineFrame::kScrollMaximum);
    bar->setPageStep(10);
    bar->setValue(TimeLineFrame::kScrollRest);
    // The bars only send codes; the grid is never taken from the keyboard focus by a click on them.
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

// The code of a scroll bar action.
int ScrollCodeOf(int action)
{
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return TimeLineFrame::kLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return TimeLineFrame::kLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return TimeLineFrame::kPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return TimeLineFrame::kPageDown;
        case QAbstractSlider::SliderToMinimum:
            return TimeLineFrame::kTop;
        case QAbstractSlider::SliderToMaximum:
            return TimeLineFrame::kBottom;
        case QAbstractSlider::SliderMove:
            return TimeLineFrame::kThumbTrack;
        default:
            return TimeLineFrame::kEndScroll;
    }
}

// A scroll bar sends codes only: after each step it rests at the middle again, and the thumb
// returns there when it is let go. While it is dragged each move counts from the middle.
void ConnectScrollBar(QScrollBar* bar, TimeLineFrame* frame, void (TimeLineFrame::*scroll)(int, int))
{
    QObject::connect(bar, &QAbstractSlider::actionTriggered, frame, [bar, frame, scroll](int action) {
        const int code = ScrollCodeOf(action);
        (frame->*scroll)(code, bar->sliderPosition());
        if (code != TimeLineFrame::kThumbTrack) bar->setSliderPosition(TimeLineFrame::kScrollRest);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, frame, [bar] {
        const QSignalBlocker quiet(bar);
        bar->setValue(TimeLineFrame::kScrollRest);
    });
}

}  // namespace

TimeLineFrame::TimeLineFrame(TimeLineFrame** ownerSlot) : m_ppOwnerSlot(ownerSlot)
{
    // Qt owns the window and deletes it when it is closed; a count that never reaches zero keeps
    // counted references (the shared-object pool's among them) from deleting it a second time.
    AddRef();
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget;
    m_grid = new TimeLineGrid(this);
    m_hScroll = MakeScrollBar(Qt::Horizontal, client);
    m_vScroll = MakeScrollBar(Qt::Vertical, client);
    auto* layout = new QGridLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 0, 0);
    layout->addWidget(m_vScroll, 0, 1);
    layout->addWidget(m_hScroll, 1, 0);
    client->setFocusProxy(m_grid);
    setWidget(client);
    setFocusProxy(m_grid);
    // Keys belong to the accelerator tables: the system menu's own shortcuts would take Ctrl+W
    // (the Top view) to close the window.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) action->setShortcuts({});
    }
    ConnectScrollBar(m_hScroll, this, &TimeLineFrame::OnHScroll);
    ConnectScrollBar(m_vScroll, this, &TimeLineFrame::OnVScroll);
    // An activated time line takes the keyboard, so that keys such as Delete reach its handlers.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        if (now & Qt::WindowActive) m_grid->setFocus();
    });
    RegisterMDIChildWindow(this);
    GetSharedObjects().AddObject(Pointer<SharedObject>(this));
    AttachHandlers();
}

TimeLineFrame::~TimeLineFrame()
{
    GetSharedObjects().RemoveObject(Pointer<SharedObject>(this));
    // A handler may still hold the pointer; it goes with the window.
    if (QWidget::mouseGrabber() == m_grid) m_grid->releaseMouse();
    m_capture = nullptr;
    m_handlers.SetSize(0);
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
    UnregisterMDIChildWindow(this);
}

QWidget* TimeLineFrame::GetClientArea() const
{
    return m_grid;
}

QScrollBar* TimeLineFrame::GetScrollBar(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_hScroll : m_vScroll;
}

bool TimeLineFrame::HitTest(int x, int y, int& row, int& frame)
{
    if (x <= kRowHeaderWidth || y <= kFrameHeaderHeight || x >= m_grid->width() || y >= m_grid->height()) return false;
    row = m_firstRow + (y - kFrameHeaderHeight) / kRowHeight;
    frame = m_firstFrame + (x - kRowHeaderWidth) / kCellWidth;
    return true;
}

void TimeLineFrame::SetSelection(int fromFrame, int fromRow, int toFrame, int toRow)
{
    m_selFromFrame = fromFrame;
    m_selFromRow = fromRow;
    m_selToFrame = toFrame;
    m_selToRow = toRow;
}

void TimeLineFrame::ClearSelection()
{
    SetSelection(0, 0, -1, -1);
}

void TimeLineFrame::GetSelection(int& fromFrame, int& fromRow, int& toFrame, int& toRow) const
{
    fromFrame = m_selFromFrame;
    fromRow = m_selFromRow;
    toFrame = m_selToFrame;
    toRow = m_selToRow;
}

Pointer<KeyFrame> TimeLineFrame::GetSelectedKeyFrame()
{
    return m_selectedKeyFrame;
}

void TimeLineFrame::SetSelectedKeyFrame(Pointer<KeyFrame> keyFrame)
{
    m_selectedKeyFrame = keyFrame;
}

void TimeLineFrame::RedrawVirtualDC()
{
    TimeLinePicture picture;
    picture.firstRow = m_firstRow;
    picture.firstFrame = m_firstFrame;
    picture.selection[0] = m_selFromFrame;
    picture.selection[1] = m_selFromRow;
    picture.selection[2] = m_selToFrame;
    picture.selection[3] = m_selToRow;
    picture.selectedKeyFrame = m_selectedKeyFrame.Get();
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName))
        picture.currentFrame = player->GetCurrentFrame();
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    DrawTimeLine(m_picture, m_grid->palette(), timeLine.Get(), picture);
    m_grid->update();
}

void TimeLineFrame::SetInputCapture(Pointer<InputEventHandler> handler)
{
    m_capture = handler;
}

void TimeLineFrame::ReleaseInputCapture()
{
    m_capture = nullptr;
}

void TimeLineFrame::CaptureMouse()
{
    m_grid->grabMouse();
}

void TimeLineFrame::ReleaseMouse()
{
    if (QWidget::mouseGrabber() == m_grid) m_grid->releaseMouse();
}

int TimeLineFrame::Scrolled(int first, int code, int thumb, int last)
{
    int64_t next = first;
    switch (code) {
        case kLineUp:
            next -= 1;
            break;
        case kLineDown:
            next += 1;
            break;
        case kPageUp:
            next -= 10;
            break;
        case kPageDown:
            next += 10;
            break;
        case kThumbTrack:
            next += int64_t(thumb) - kScrollRest;
            break;
        case kTop:
            next = 1;
            break;
        case kBottom:
            next += 50;
            break;
        default:
            break;
    }
    return static_cast<int>(std::clamp<int64_t>(next, 1, last));
}

void TimeLineFrame::ScrollTo(int firstFrame, int firstRow)
{
    m_firstFrame = firstFrame;
    m_firstRow = firstRow;
    RedrawVirtualDC();
    m_grid->repaint();
}

void TimeLineFrame::OnHScroll(int code, int thumb)
{
    ScrollTo(Scrolled(m_firstFrame, code, thumb, kLastFrame), m_firstRow);
}

void TimeLineFrame::OnVScroll(int code, int thumb)
{
    ScrollTo(m_firstFrame, Scrolled(m_firstRow, code, thumb, kLastRow));
}

void TimeLineFrame::OnSize(int cx, int cy)
{
    m_picture = QImage(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    RedrawVirtualDC();
    m_grid->repaint();
}

void TimeLineFrame::AttachHandlers()
{
    m_handlers = MakeInputHandlers(this);
}

void TimeLineFrame::OnMouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const int event = MouseEventCode(type, button);
    // The toolkit delivers the second press of a double click as a press too, which a handler may
    // have taken as the start of a drag: that click ends first, so that the double click reaches
    // every handler in turn.
    if (event == kLeftDoubleClick && m_capture)
        OfferMouseEvent(this, m_capture, m_handlers, kLeftButtonUp, at.x(), at.y());
    OfferMouseEvent(this, m_capture, m_handlers, event, at.x(), at.y());
}

bool TimeLineFrame::OnKey(QEvent::Type type, int qtKey)
{
    const int key = VirtualKeyFromQtKey(qtKey);
    return key != 0 &&
           OfferKeyEvent(this, m_capture, m_handlers, type == QEvent::KeyPress ? kKeyPressed : kKeyReleased, key);
}
