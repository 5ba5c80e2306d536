#include "TimeLineFrame.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "AllowsKeyFrames.h"
#include "Player.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "TimeLineDrawing.h"
#include "TimeLineSelection.h"
#include "help/HelpPage.h"

TARN_REGISTER_CLASS(TimeLineFrame, MDIChildWnd, TimeLineFrame, TimeLineWindow, VirtualDC, SharedObject,
                    InputEventSource);

namespace {

QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setRange(TimeLineFrame::kScrollMinimum, TimeLineFrame::kScrollMaximum);
    bar->setPageStep(10);
    bar->setValue(TimeLineFrame::kScrollRest);
    return bar;
}

// A scroll bar sends codes only: after each step it rests at the middle again, and the thumb
// returns there when it is let go. While it is dragged each move counts from the middle.
void ConnectScrollBar(QScrollBar* bar, TimeLineFrame* frame, void (TimeLineFrame::*scroll)(int, int))
{
    QObject::connect(bar, &QAbstractSlider::actionTriggered, frame, [bar, frame, scroll](int action) {
        const int code = TimeLineFrame::ScrollCodeOf(action);
        (frame->*scroll)(code, bar->sliderPosition());
        if (code != TimeLineFrame::kThumbTrack) bar->setSliderPosition(TimeLineFrame::kScrollRest);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, frame, [bar] {
        const QSignalBlocker quiet(bar);
        bar->setValue(TimeLineFrame::kScrollRest);
    });
}

}  // namespace

TimeLineFrame::TimeLineFrame(TimeLineFrame** ownerSlot)
{
    SetOwnerSlot(ownerSlot);
    SetHelpPage(this, "timeline.html");
    m_hScroll = MakeScrollBar(Qt::Horizontal, this);
    m_vScroll = MakeScrollBar(Qt::Vertical, this);
    AddScrollBar(m_vScroll);
    AddScrollBar(m_hScroll);
    ConnectScrollBar(m_hScroll, this, &TimeLineFrame::OnHScroll);
    ConnectScrollBar(m_vScroll, this, &TimeLineFrame::OnVScroll);
    Open();
}

QScrollBar* TimeLineFrame::GetScrollBar(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_hScroll : m_vScroll;
}

bool TimeLineFrame::HitTest(int x, int y, int& row, int& frame)
{
    if (x <= kRowHeaderWidth || y <= kFrameHeaderHeight || x >= GetClientArea()->width() ||
        y >= GetClientArea()->height())
        return false;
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
    // New, Open and Undo put other instances in place without telling the window, and the old key
    // frame's instance may be gone: a key frame that is not one of the selected instance's is let
    // go here, found by the selected instance's own list, never through the key frame's owner.
    if (!m_selectedKeyFrame) return m_selectedKeyFrame;
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Pointer<Instance> selected = timeLine ? timeLine->GetSelectedInstance() : Pointer<Instance>();
    AllowsKeyFrames* frames = selected ? InterfaceOf<AllowsKeyFrames>(selected.Get()) : nullptr;
    if (!frames || frames->GetKeyFrameAtOrAfter(m_selectedKeyFrame->GetFrameNo()).Get() != m_selectedKeyFrame.Get())
        m_selectedKeyFrame = nullptr;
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
    picture.selectedKeyFrame = GetSelectedKeyFrame().Get();
    // Marks the selected instances, which the bars are drawn from.
    TimeLineSelection::Instances();
    for (const Pointer<KeyFrame>& keyFrame : TimeLineSelection::KeyFrames())
        picture.selectedKeyFrames.push_back(keyFrame.Get());
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName))
        picture.currentFrame = player->GetCurrentFrame();
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    DrawTimeLine(m_picture, GetClientArea()->palette(), timeLine.Get(), picture);
    GetClientArea()->update();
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
    GetClientArea()->repaint();
}

void TimeLineFrame::OnHScroll(int code, int thumb)
{
    ScrollTo(Scrolled(m_firstFrame, code, thumb, kLastFrame), m_firstRow);
}

void TimeLineFrame::OnVScroll(int code, int thumb)
{
    ScrollTo(m_firstFrame, Scrolled(m_firstRow, code, thumb, kLastRow));
}

void TimeLineFrame::Resized()
{
    RedrawVirtualDC();
    GetClientArea()->repaint();
}

void TimeLineFrame::WheelTurned(QWheelEvent* event)
{
    const QPoint steps = event->angleDelta() / QWheelEvent::DefaultDeltasPerStep;
    const bool sideways = steps.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    const int count = steps.x() != 0 ? -steps.x() : -steps.y();
    for (int i = 0; i < std::abs(count); ++i) {
        const int code = count < 0 ? kLineUp : kLineDown;
        sideways ? OnHScroll(code, 0) : OnVScroll(code, 0);
    }
}
