// CastListFrame: the document window that shows the cast list as a grid of cells, each with the
// member's icon and short name. The grid is drawn into an off-screen image on every change and
// only copied on paint. Dragging a member onto the time line belongs to the input handlers
// attached to the window, as in the scene views; the window is published as "Cast List Window".
#pragma once

#include "CastListDrawing.h"
#include "CastListWindow.h"
#include "windows/GridFrame.h"

class QScrollBar;

class TARN_EXPORT CastListFrame : public GridFrame, public virtual CastListWindow {
    TARN_CLASS(CastListFrame)
  public:
    static constexpr const char* kTitle = "Cast List";
    static constexpr int kCellWidth = kCastCellWidth;
    static constexpr int kCellHeight = kCastCellHeight;

    // `ownerSlot`, when given, is the creator's variable that points at this frame: the frame sets
    // it to null when it goes. Publishes the window and attaches the input handlers.
    explicit CastListFrame(CastListFrame** ownerSlot = nullptr);

    // CastListWindow
    Pointer<CastMember> GetCastMemberAt(int x, int y, int& index) override;
    void SetHoverCastMember(Pointer<CastMember> member) override;
    void SetPressedCastMember(Pointer<CastMember> member) override;
    Pointer<CastMember> GetHoverCastMember() override;
    Pointer<CastMember> GetPressedCastMember() override;
    void SetSelectedCastMember(Pointer<CastMember> member) override;
    Pointer<CastMember> GetSelectedCastMember() override;

    // VirtualDC: draws the whole grid into the image and asks for it to be painted.
    void RedrawVirtualDC() override;
    // SharedObject
    String GetSharedObjectName() override { return kCastListWindowName; }
    int GetFirstRow() const { return m_firstRow; }
    // Cells per row, as the last redraw found them.
    int GetColumns() const { return m_columns; }
    QScrollBar* GetScrollBar() const { return m_vScroll; }

    // Scrolling by a scroll bar's code; `thumb` is the thumb's position for the thumb codes.
    void OnVScroll(int code, int thumb);

  protected:
    // A new size redraws the grid from the top.
    void Resized() override;
    // The wheel scrolls as the bar's arrows do, a row a step.
    void WheelTurned(QWheelEvent* event) override;
    // A double click no handler wants is a press as well: members are dragged off one after
    // another as quickly as the author likes.
    void DoubleClickNotTaken(QPoint at) override;

  private:
    // The scroll range follows the number of members and the window's height; back to the top.
    void RecomputeScrollBar();
    // The range alone, for the members there are now; the first row moves only past the end.
    void UpdateScrollRange();

    QScrollBar* m_vScroll;
    Pointer<CastMember> m_pressed;
    Pointer<CastMember> m_selected;
    Pointer<CastMember> m_hover;
    int m_columns = 0;
    int m_firstRow = 0;
    int m_scrolledMembers = 0;  // the number of members the scroll range was set for
};
