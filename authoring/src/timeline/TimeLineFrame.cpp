/*
 * Implements the time line window: it keeps the first row and frame shown, the selection, the
 * selected key frame and the zoom scale, and turns every change into a redraw. ScrollTo and
 * Resized call RedrawVirtualDC. It first follows the project's stored zoom and the playing frame,
 * then fills a TimeLinePicture and draws it into the off-screen image. The scroll bars act as
 * relative controls resting at their middle. Zoom commands and Ctrl+wheel all go through
 * SetCellWidth, which also stores the width for the current project path. An event filter on the
 * client area answers the row header's tooltips.
 */
#include "TimeLineFrame.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "AllowsKeyFrames.h"
#include "Player.h"
#include "Project.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "TimeLineDrawing.h"
#include "TimeLineSelection.h"
#include "help/HelpPage.h"

TARN_REGISTER_CLASS(TimeLineFrame, MDIChildWnd, TimeLineFrame, TimeLineWindow, VirtualDC, SharedObject,
                    InputEventSource);

namespace {

// With the range 1 to 100 and the thumb resting at 50, a drag has 49 steps of room below and 50
// above.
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
    // Any action but a drag puts the slider back at rest, so the next arrow or page click again
    // starts from the middle; during a drag the thumb stays, and Scrolled adds thumb minus 50,
    // e.g. 53 moves the first cell by 3.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, frame, [bar, frame, scroll](int action) {
        const int code = TimeLineFrame::ScrollCodeOf(action);
        (frame->*scroll)(code, bar->sliderPosition());
        if (code != TimeLineFrame::kThumbTrack) bar->setSliderPosition(TimeLineFrame::kScrollRest);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, frame, [bar] {
        // Signals are blocked, so moving the thumb back to rest sends nothing to the bar's
        // listeners.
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
    // Routes the client area's events through eventFilter, which is where the row header's
    // tooltips come from.
    GetClientArea()->installEventFilter(this);
    Open();
}

QScrollBar* TimeLineFrame::GetScrollBar(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_hScroll : m_vScroll;
}

bool TimeLineFrame::HitTest(int x, int y, int& row, int& frame)
{
    // Points on the header lines, left of or above them, or outside the client area are not cells.
    if (x <= kRowHeaderWidth || y <= kFrameHeaderHeight || x >= GetClientArea()->width() ||
        y >= GetClientArea()->height())
        return false;
    // Example: y = 61 with the first row 1 gives 1 + (61 - 20) / 18 = row 3; x = 55 at cell width
    // 12 and first frame 1 gives frame 1 + 25 / 12 = 3.
    row = m_firstRow + (y - kFrameHeaderHeight) / kRowHeight;
    frame = static_cast<int>(m_scale.FrameAt(x, m_firstFrame, kRowHeaderWidth));
    return true;
}

int TimeLineFrame::FrameAtX(int x) const
{
    // Clamping into the grid gives the first shown frame for points left of it and the last for
    // points right of it; the max keeps the range valid when the client is narrower than the
    // header.
    const int inside = std::clamp(x, kRowHeaderWidth, std::max(GetClientArea()->width() - 1, kRowHeaderWidth));
    return static_cast<int>(std::min<int64_t>(m_scale.FrameAt(inside, m_firstFrame, kRowHeaderWidth), INT32_MAX));
}

int TimeLineFrame::LastFrameHeld()
{
    int last = 1;
    if (const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName)) {
        const Array<Pointer<Instance>>& all = timeLine->GetInstances(0, 0, -1);
        for (int i = 0; i < all.GetSize(); ++i) {
            // Null entries are skipped; starting at 1 makes an empty time line report 1.
            if (all[i]) last = std::max(last, all[i]->GetFrameStop());
        }
    }
    return last;
}

QString TimeLineFrame::TrackMemberName(int row)
{
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!timeLine || row < 1) return QString();
    const Array<Pointer<Instance>>& instances = timeLine->GetInstances(row, 0, -1);
    Instance* first = nullptr;
    for (int i = 0; i < instances.GetSize(); ++i) {
        // Takes the earliest start; with equal starts the strict < keeps the one met first in the
        // list.
        if (instances[i] && (!first || instances[i]->GetFrameStart() < first->GetFrameStart()))
            first = instances[i].Get();
    }
    const Pointer<CastMember> member = first ? first->GetCastMember() : Pointer<CastMember>();
    return member ? QString::fromUtf8(member->GetShortName().c_str()) : QString();
}

bool TimeLineFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Every tooltip event is consumed: either a name is shown or any old tip is hidden.
    if (watched != GetClientArea() || event->type() != QEvent::ToolTip) return GridFrame::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // The row header is too narrow to write the name beside the track's number.
    const bool overRowHeader = help->pos().x() < kRowHeaderWidth && help->pos().y() > kFrameHeaderHeight;
    const QString name =
        overRowHeader ? TrackMemberName(m_firstRow + (help->pos().y() - kFrameHeaderHeight) / kRowHeight) : QString();
    if (name.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), name, GetClientArea());
    return true;
}

int TimeLineFrame::GridWidth() const
{
    // Never below 1, so a client narrower than the header still yields a usable width for paging
    // and fitting.
    return std::max(GetClientArea()->width() - kRowHeaderWidth, 1);
}

void TimeLineFrame::SetCellWidth(int cellWidth, int x)
{
    // The new first frame must be worked out with the old width still in place. Example: x = 150,
    // width 12, first 1 puts frame 11 under the pointer; at width 24 the first frame becomes 11 -
    // 120 / 24 = 6, and frame 11 stays at x = 150.
    const int first = m_scale.FirstFrameKeeping(x, m_firstFrame, kRowHeaderWidth, cellWidth);
    m_scale.SetCellWidth(cellWidth);
    // Stores the width after SetCellWidth has clamped it, not the width that was asked for.
    TimeLineScale::StoreCellWidth(m_projectPath, m_scale.GetCellWidth());
    ScrollTo(std::min(first, kLastFrame), m_firstRow);
}

void TimeLineFrame::ZoomIn()
{
    SetCellWidth(TimeLineScale::ZoomedIn(m_scale.GetCellWidth()), kRowHeaderWidth + GridWidth() / 2);
}

void TimeLineFrame::ZoomOut()
{
    SetCellWidth(TimeLineScale::ZoomedOut(m_scale.GetCellWidth()), kRowHeaderWidth + GridWidth() / 2);
}

void TimeLineFrame::ZoomToFit()
{
    // Setting the first frame to 1 first means FirstFrameKeeping at the grid's left edge returns
    // 1. Example: a 600-pixel grid holding up to frame 100 gets cells 6 pixels wide.
    m_firstFrame = 1;
    SetCellWidth(TimeLineScale::FittingWidth(GridWidth(), LastFrameHeld()), kRowHeaderWidth);
}

void TimeLineFrame::ZoomToNormalSize()
{
    SetCellWidth(TimeLineScale::kNormalCellWidth, kRowHeaderWidth + GridWidth() / 2);
}

void TimeLineFrame::FollowProject()
{
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    const QString path = project ? QString::fromUtf8(project->GetProjectPath().c_str()) : QString();
    // Runs on every redraw, so it only acts when the project's path has changed.
    if (path == m_projectPath) return;
    // A new project saved for the first time keeps the zoom it was made at.
    const bool firstSave = m_projectPath.isEmpty();
    m_projectPath = path;
    // A zoom stored for this path wins. An unsaved project being saved keeps its current zoom, and
    // writes it only when it is not the normal width. Any other new path starts at the normal
    // width.
    if (const int stored = TimeLineScale::StoredCellWidth(path)) {
        m_scale.SetCellWidth(stored);
    } else if (firstSave) {
        if (m_scale.GetCellWidth() != TimeLineScale::kNormalCellWidth)
            TimeLineScale::StoreCellWidth(path, m_scale.GetCellWidth());
    } else {
        m_scale.SetCellWidth(TimeLineScale::kNormalCellWidth);
    }
}

void TimeLineFrame::FollowPlayer()
{
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (timer && player && timer->IsRunning()) BringFrameIntoView(player->GetCurrentFrame());
}

void TimeLineFrame::BringFrameIntoView(int frame)
{
    // Counts only whole cells. Example: 600 pixels at width 12 shows 50 frames, so with first
    // frame 1, frame 51 becomes the new first frame.
    const int shown = std::max(GridWidth() / m_scale.GetCellWidth(), 1);
    // The 64-bit sum cannot overflow when the first frame is near kLastFrame.
    if (frame < m_firstFrame || int64_t(frame) >= int64_t(m_firstFrame) + shown)
        m_firstFrame = std::clamp(frame, 1, kLastFrame);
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
    // The key frame is kept only if looking up its own frame number in the selected instance
    // returns that very object.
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
    // Both run before any field is copied, so the picture takes the new zoom and the first frame
    // FollowPlayer may have moved.
    FollowProject();
    FollowPlayer();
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
    picture.scale = m_scale;
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    DrawTimeLine(m_picture, GetClientArea()->palette(), timeLine.Get(), picture);
    // Only schedules a paint; ScrollTo and Resized also repaint at once.
    GetClientArea()->update();
}

int TimeLineFrame::Scrolled(int first, int code, int thumb, int last)
{
    // Worked in 64 bits so that thumb and page steps cannot overflow before the clamp. Example:
    // first 5 with the thumb dragged to 47 gives 2.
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
            // kBottom moves 50 cells forward rather than to an end.
            next += 50;
            break;
        default:
            break;
    }
    return static_cast<int>(std::clamp<int64_t>(next, 1, last));
}

void TimeLineFrame::ScrollTo(int firstFrame, int firstRow)
{
    // Takes the values as given; the callers clamp them.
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
    // 120 angle units make one step, and smaller deltas round to zero. A fine touchpad delta of 40
    // therefore neither scrolls nor zooms.
    const QPoint steps = event->angleDelta() / QWheelEvent::DefaultDeltasPerStep;
    if (event->modifiers() & Qt::ControlModifier) {
        int cellWidth = m_scale.GetCellWidth();
        for (int i = 0; i < std::abs(steps.y()); ++i)
            cellWidth = steps.y() > 0 ? TimeLineScale::ZoomedIn(cellWidth) : TimeLineScale::ZoomedOut(cellWidth);
        // Zooms one step per notch around the pointer, and does nothing when the width already
        // sits at a limit.
        if (cellWidth != m_scale.GetCellWidth()) SetCellWidth(cellWidth, static_cast<int>(event->position().x()));
        return;
    }
    const bool sideways = steps.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    // A sideways delta takes precedence over the vertical one. The sign is flipped so that turning
    // the wheel up, a positive y, sends kLineUp.
    const int count = steps.x() != 0 ? -steps.x() : -steps.y();
    for (int i = 0; i < std::abs(count); ++i) {
        const int code = count < 0 ? kLineUp : kLineDown;
        sideways ? OnHScroll(code, 0) : OnVScroll(code, 0);
    }
}
