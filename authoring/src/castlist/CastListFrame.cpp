#include "CastListFrame.h"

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

#include "Tarn.h"
#include "TarnPlatform.h"
#include "module/InputHandlerList.h"
#include "module/QtVirtualKeys.h"

TARN_REGISTER_CLASS(CastListFrame, MDIChildWnd, CastListFrame, VirtualDC, CastListWindow, SharedObject,
                    InputEventSource);

// The cells' own widget: the client area. It shows the frame's picture and hands every event to
// the frame.
class CastListCells : public QWidget {
  public:
    explicit CastListCells(CastListFrame* frame) : m_frame(frame)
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
        m_frame->OnMouse(QEvent::MouseButtonDblClick, event->button(), event->position().toPoint());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // The wheel scrolls as the bar's arrows do, a row a step.
        const int count = -event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
        for (int i = 0; i < std::abs(count); ++i)
            m_frame->OnVScroll(count < 0 ? CastListFrame::kLineUp : CastListFrame::kLineDown, 0);
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_frame->OnKey(QEvent::KeyPress, event->key())) QWidget::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (event->isAutoRepeat() || !m_frame->OnKey(QEvent::KeyRelease, event->key())) QWidget::keyReleaseEvent(event);
    }

  private:
    CastListFrame* m_frame;
};

namespace {

// The code of a scroll bar action.
int ScrollCodeOf(int action)
{
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return CastListFrame::kLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return CastListFrame::kLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return CastListFrame::kPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return CastListFrame::kPageDown;
        case QAbstractSlider::SliderToMinimum:
            return CastListFrame::kTop;
        case QAbstractSlider::SliderToMaximum:
            return CastListFrame::kBottom;
        case QAbstractSlider::SliderMove:
            return CastListFrame::kThumbTrack;
        default:
            return CastListFrame::kEndScroll;
    }
}

// The members of the published cast list (which the shared-object pool keeps alive), or none.
const Array<Pointer<CastMember>>& Members()
{
    static const Array<Pointer<CastMember>> none;
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    return castList ? castList->GetCastMembers() : none;
}

}  // namespace

CastListFrame::CastListFrame(CastListFrame** ownerSlot) : m_ppOwnerSlot(ownerSlot)
{
    // Qt owns the window and deletes it when it is closed; a count that never reaches zero keeps
    // counted references (the shared-object pool's among them) from deleting it a second time.
    AddRef();
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget;
    m_cells = new CastListCells(this);
    m_vScroll = new QScrollBar(Qt::Vertical, client);
    m_vScroll->setRange(0, 0);
    m_vScroll->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QGridLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_cells, 0, 0);
    layout->addWidget(m_vScroll, 0, 1);
    client->setFocusProxy(m_cells);
    setWidget(client);
    setFocusProxy(m_cells);
    // Keys belong to the accelerator tables, not to the system menu's own shortcuts.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) action->setShortcuts({});
    }
    // The bar only sends codes: the frame decides where it goes.
    connect(m_vScroll, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnVScroll(ScrollCodeOf(action), m_vScroll->sliderPosition()); });
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        if (now & Qt::WindowActive) m_cells->setFocus();
    });
    RegisterMDIChildWindow(this);
    GetSharedObjects().AddObject(Pointer<SharedObject>(this));
    AttachHandlers();
}

CastListFrame::~CastListFrame()
{
    GetSharedObjects().RemoveObject(Pointer<SharedObject>(this));
    ReleaseMouse();
    m_capture = nullptr;
    m_handlers.SetSize(0);
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
    UnregisterMDIChildWindow(this);
}

QWidget* CastListFrame::GetClientArea() const
{
    return m_cells;
}

Pointer<CastMember> CastListFrame::GetCastMemberAt(int x, int y, int& index)
{
    if (x >= kCellWidth * m_columns) return nullptr;
    if (x <= 0 || y <= 0 || x >= m_cells->width() || y >= m_cells->height()) return nullptr;
    const int64_t at = (int64_t(y) / kCellHeight + m_firstRow) * m_columns + x / kCellWidth;
    index = static_cast<int>(std::min<int64_t>(at, INT32_MAX));
    const Array<Pointer<CastMember>>& members = Members();
    return at < members.GetSize() ? members[index] : Pointer<CastMember>();
}

void CastListFrame::SetHoverCastMember(Pointer<CastMember> member)
{
    m_hover = member;
}

void CastListFrame::SetPressedCastMember(Pointer<CastMember> member)
{
    m_pressed = member;
}

Pointer<CastMember> CastListFrame::GetHoverCastMember()
{
    return m_hover;
}

Pointer<CastMember> CastListFrame::GetPressedCastMember()
{
    return m_pressed;
}

void CastListFrame::RedrawVirtualDC()
{
    const Array<Pointer<CastMember>>& members = Members();
    // Members added or removed since the last resize are reachable at once: the range follows
    // them, while the rows shown stay where they are.
    m_columns = m_picture.width() / kCellWidth;
    if (members.GetSize() != m_scrolledMembers) UpdateScrollRange();
    CastListPicture picture;
    picture.firstRow = m_firstRow;
    picture.pressed = m_pressed.Get();
    picture.hover = m_hover.Get();
    m_columns = DrawCastList(m_picture, m_cells->palette(), members, picture);
    if (m_columns > 0) m_cells->update();
}

void CastListFrame::SetInputCapture(Pointer<InputEventHandler> handler)
{
    m_capture = handler;
}

void CastListFrame::ReleaseInputCapture()
{
    m_capture = nullptr;
}

void CastListFrame::CaptureMouse()
{
    m_cells->grabMouse();
}

void CastListFrame::ReleaseMouse()
{
    if (QWidget::mouseGrabber() == m_cells) m_cells->releaseMouse();
}

void CastListFrame::OnVScroll(int code, int thumb)
{
    const int at = m_vScroll->value();
    int next = at;
    switch (code) {
        case kLineUp:
        case kPageUp:
            next = at - 1;
            break;
        case kLineDown:
        case kPageDown:
            next = at + 1;
            break;
        case kThumbPosition:
        case kThumbTrack:
            next = thumb;
            break;
        case kTop:
            next = 0;
            break;
        case kBottom:
            next = m_vScroll->maximum();
            break;
        default:
            break;
    }
    if (next != at) {
        // The bar keeps itself within its range, and the rows follow the bar: scrolling never
        // shows rows before the first or past the last page.
        m_vScroll->setSliderPosition(next);
        m_vScroll->setValue(next);
        m_firstRow = std::max(m_vScroll->value(), 0);
    }
    RedrawVirtualDC();
    m_cells->repaint();
}

void CastListFrame::OnSize(int cx, int cy)
{
    m_picture = QImage(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    RedrawVirtualDC();
    m_cells->repaint();
    RecomputeScrollBar();
}

void CastListFrame::RecomputeScrollBar()
{
    const QSignalBlocker quiet(m_vScroll);
    m_firstRow = 0;
    m_vScroll->setValue(0);
    UpdateScrollRange();
}

void CastListFrame::UpdateScrollRange()
{
    const QSignalBlocker quiet(m_vScroll);
    const int n = Members().GetSize();
    m_scrolledMembers = n;
    if (m_columns == 0) {
        m_vScroll->setRange(0, 0);
        return;
    }
    const int64_t rows = (int64_t(n) + m_columns - 1) / m_columns;
    const int h = m_cells->height();
    const int64_t maximum = h < kCellHeight * rows ? rows - 1 : 0;
    m_vScroll->setRange(0, static_cast<int>(maximum));
    m_vScroll->setPageStep(std::max(h / kCellHeight, 1));
    // Fewer members than before: the rows shown move up with the bar.
    m_firstRow = std::min(m_firstRow, m_vScroll->value());
}

void CastListFrame::AttachHandlers()
{
    m_handlers = MakeInputHandlers(this);
}

void CastListFrame::OnMouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const int event = MouseEventCode(type, button);
    const auto offer = [&](int code) { return OfferMouseEvent(this, m_capture, m_handlers, code, at.x(), at.y()); };
    if (event == kLeftDoubleClick) {
        // The second press of a double click arrives as a double click only: a drag it would
        // start is ended first, and then the double click goes to the handlers in turn.
        if (m_capture) offer(kLeftButtonUp);
        // A double click no handler wants is a press as well: members are dragged off one
        // after another as quickly as the author likes.
        if (!offer(kLeftDoubleClick)) offer(kLeftButtonDown);
        return;
    }
    offer(event);
}

bool CastListFrame::OnKey(QEvent::Type type, int qtKey)
{
    const int key = VirtualKeyFromQtKey(qtKey);
    return key != 0 &&
           OfferKeyEvent(this, m_capture, m_handlers, type == QEvent::KeyPress ? kKeyPressed : kKeyReleased, key);
}
