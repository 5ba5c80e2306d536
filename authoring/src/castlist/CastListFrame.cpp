/*
 * Shows the cast list's members as a scrollable grid of cells and maps window points back to
 * members. RedrawVirtualDC takes the members from the published cast list, draws them through
 * DrawCastList into the off-screen image and keeps the column count. The vertical bar's actions,
 * wheel steps and resizes all go through OnVScroll or RecomputeScrollBar, which set m_firstRow
 * from the bar's value. UpdateScrollRange needs m_columns from a redraw, so a resize redraws
 * before it resets the bar.
 */
#include "CastListFrame.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Tarn.h"
#include "TarnPlatform.h"
#include "help/HelpPage.h"

TARN_REGISTER_CLASS(CastListFrame, MDIChildWnd, CastListFrame, VirtualDC, CastListWindow, SharedObject,
                    InputEventSource);

namespace {

// The members of the published cast list (which the shared-object pool keeps alive), or none.
const Array<Pointer<CastMember>>& Members()
{
    // Returned by reference, so it must outlive the call; a static empty array does.
    static const Array<Pointer<CastMember>> none;
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    return castList ? castList->GetCastMembers() : none;
}

}  // namespace

CastListFrame::CastListFrame(CastListFrame** ownerSlot)
{
    SetOwnerSlot(ownerSlot);
    SetHelpPage(this, "castlist.html");
    m_vScroll = new QScrollBar(Qt::Vertical);
    // The range stays empty until the first resize knows the columns and height.
    m_vScroll->setRange(0, 0);
    AddScrollBar(m_vScroll);
    // The bar only sends codes: the frame decides where it goes.
    connect(m_vScroll, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnVScroll(ScrollCodeOf(action), m_vScroll->sliderPosition()); });
    Open();
}

Pointer<CastMember> CastListFrame::GetCastMemberAt(int x, int y, int& index)
{
    // Points in the partial column at the right edge, past the last whole cell, hit no member.
    if (x >= kCellWidth * m_columns) return nullptr;
    if (x <= 0 || y <= 0 || x >= GetClientArea()->width() || y >= GetClientArea()->height()) return nullptr;
    // Worked in 64 bits so that a large first row cannot overflow; for example, with 4 columns and
    // first row 2, the point (130, 70) gives (1 + 2) * 4 + 2 = 14.
    const int64_t at = (int64_t(y) / kCellHeight + m_firstRow) * m_columns + x / kCellWidth;
    index = static_cast<int>(std::min<int64_t>(at, INT32_MAX));
    const Array<Pointer<CastMember>>& members = Members();
    // `index` is set even for an empty cell past the last member, where the result is null.
    return at < members.GetSize() ? members[index] : Pointer<CastMember>();
}

void CastListFrame::SetHoverCastMember(Pointer<CastMember> member)
{
    // Only stored; the caller redraws to show the change.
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

void CastListFrame::SetSelectedCastMember(Pointer<CastMember> member)
{
    m_selected = member;
}

Pointer<CastMember> CastListFrame::GetSelectedCastMember()
{
    return m_selected;
}

void CastListFrame::RedrawVirtualDC()
{
    const Array<Pointer<CastMember>>& members = Members();
    // Members added or removed since the last resize are reachable at once: the range follows
    // them, while the rows shown stay where they are.
    m_columns = m_picture.width() / kCellWidth;
    // Comparing against the count the range was last set for keeps the range from being recomputed
    // on every redraw.
    if (members.GetSize() != m_scrolledMembers) UpdateScrollRange();
    CastListPicture picture;
    picture.firstRow = m_firstRow;
    picture.pressed = m_pressed.Get();
    picture.hover = m_hover.Get();
    // The columns DrawCastList returns replace the estimate above, which was only needed by
    // UpdateScrollRange.
    m_columns = DrawCastList(m_picture, GetClientArea()->palette(), members, picture);
    // With no columns only the background was drawn, so no update is asked for.
    if (m_columns > 0) GetClientArea()->update();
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
            // The position comes from the caller: the bar's slider position for its own actions.
            next = thumb;
            break;
        case kTop:
            next = 0;
            break;
        case kBottom:
            next = m_vScroll->maximum();
            break;
        // Any other code leaves the position alone but still redraws.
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
    GetClientArea()->repaint();
}

void CastListFrame::Resized()
{
    // Redrawing first sets m_columns for the new width, which RecomputeScrollBar needs for the
    // range.
    RedrawVirtualDC();
    GetClientArea()->repaint();
    RecomputeScrollBar();
}

void CastListFrame::WheelTurned(QWheelEvent* event)
{
    // One row per whole wheel step, turning away from the user scrolls up; for example, a y delta
    // of 240 gives -2, two lines up, while a half step of 60 gives 0 and no scroll.
    const int count = -event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    for (int i = 0; i < std::abs(count); ++i) OnVScroll(count < 0 ? kLineUp : kLineDown, 0);
}

void CastListFrame::DoubleClickNotTaken(QPoint at)
{
    OfferMouse(kLeftButtonDown, at);
}

void CastListFrame::RecomputeScrollBar()
{
    // Signals are blocked so that resetting the value reaches no connected handler.
    const QSignalBlocker quiet(m_vScroll);
    m_firstRow = 0;
    m_vScroll->setValue(0);
    UpdateScrollRange();
}

void CastListFrame::UpdateScrollRange()
{
    const QSignalBlocker quiet(m_vScroll);
    // The count is recorded here so that RedrawVirtualDC can tell when members were added or
    // removed.
    const int n = Members().GetSize();
    m_scrolledMembers = n;
    if (m_columns == 0) {
        m_vScroll->setRange(0, 0);
        return;
    }
    // Rounded up, so that a partly filled last row counts; 25 members in 4 columns make 7 rows.
    const int64_t rows = (int64_t(n) + m_columns - 1) / m_columns;
    const int h = GetClientArea()->height();
    // Only a grid taller than the window scrolls, and then as far as the last row standing at the
    // top; 7 rows of 56 in a 200-pixel window give a maximum of 6.
    const int64_t maximum = h < kCellHeight * rows ? rows - 1 : 0;
    m_vScroll->setRange(0, static_cast<int>(maximum));
    // A page is the number of whole rows that fit, and at least 1; 200 / 56 gives 3.
    m_vScroll->setPageStep(std::max(h / kCellHeight, 1));
    // Fewer members than before: the rows shown move up with the bar.
    m_firstRow = std::min(m_firstRow, m_vScroll->value());
}
