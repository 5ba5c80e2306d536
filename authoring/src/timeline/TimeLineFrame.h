// TimeLineFrame: the document window that shows the time line as a grid, one row per track and one
// column per frame. The grid is drawn into an off-screen image on every change and only copied on
// paint. Editing gestures belong to the input handlers attached to the window, as in the scene
// views; the window is published as "Time Line Window" so that other handlers find it.
#pragma once

#include "TimeLineScale.h"
#include "TimeLineWindow.h"
#include "windows/GridFrame.h"

class QScrollBar;

class TARN_EXPORT TimeLineFrame : public GridFrame, public virtual TimeLineWindow {
    TARN_CLASS(TimeLineFrame)
  public:
    // The window's title, by which the cast list's drag also finds it.
    static constexpr const char* kTitle = "Time Line";
    // The grid's layout, in pixels.
    static constexpr int kRowHeaderWidth = 30;
    static constexpr int kFrameHeaderHeight = 20;
    // The width of a frame at the normal zoom; GetScale() has the one drawn now.
    static constexpr int kCellWidth = TimeLineScale::kNormalCellWidth;
    static constexpr int kRowHeight = 18;
    // The scroll bars run from 1 to 100 and rest at 50: the thumb works as a relative control.
    static constexpr int kScrollMinimum = 1;
    static constexpr int kScrollMaximum = 100;
    static constexpr int kScrollRest = 50;
    // How far the grid reaches: no frame number overflows, and a bar dropped in the last row does
    // not make the time line hold more tracks than an author could ever scroll through.
    static constexpr int kLastFrame = 1 << 28;
    static constexpr int kLastRow = 9999;

    // `ownerSlot`, when given, is the creator's variable that points at this frame: the frame sets
    // it to null when it goes. Publishes the window and attaches the input handlers.
    explicit TimeLineFrame(TimeLineFrame** ownerSlot = nullptr);

    // TimeLineWindow
    bool HitTest(int x, int y, int& row, int& frame) override;
    void SetSelection(int fromFrame, int fromRow, int toFrame, int toRow) override;
    void ClearSelection() override;
    Pointer<KeyFrame> GetSelectedKeyFrame() override;
    void SetSelectedKeyFrame(Pointer<KeyFrame> keyFrame) override;

    // VirtualDC: draws the whole grid into the image and asks for it to be painted.
    void RedrawVirtualDC() override;
    // SharedObject
    String GetSharedObjectName() override { return kTimeLineWindowName; }
    int GetFirstRow() const { return m_firstRow; }
    int GetFirstFrame() const { return m_firstFrame; }
    // The selection as from-frame, from-row, to-frame, to-row.
    void GetSelection(int& fromFrame, int& fromRow, int& toFrame, int& toRow) const;
    QScrollBar* GetScrollBar(Qt::Orientation orientation) const;

    // The zoom of the time axis.
    const TimeLineScale& GetScale() const { return m_scale; }
    // Draws frames `cellWidth` wide (within the scale's limits), keeping the frame at client `x`
    // where it is, and remembers the width for the open project.
    void SetCellWidth(int cellWidth, int x);
    // Zoom In and Zoom Out by one step, around the middle of the grid.
    void ZoomIn();
    void ZoomOut();
    // Shows frame 1 to the last frame holding an instance across the grid.
    void ZoomToFit();
    void ZoomToNormalSize();
    // The frame under client `x` in the frame header, or in the grid while a drag goes on: from
    // the first frame shown up to the last, nearest for a point outside them.
    int FrameAtX(int x) const;
    // Scrolls by pages so that `frame` is in view: when it is out of sight it becomes the first
    // frame shown; repaints nothing.
    void BringFrameIntoView(int frame);
    // The last frame any instance of the time line holds; 1 when there is none.
    static int LastFrameHeld();
    // The name of the cast member of the track's first instance, which the row header shows as
    // its tooltip; empty for an empty track or an instance without a member.
    static QString TrackMemberName(int row);

    // Scrolling by a scroll bar's code: the horizontal bar moves the first frame, the vertical one
    // the first row; both never go below 1. `thumb` is the thumb's position for kThumbTrack.
    void OnHScroll(int code, int thumb);
    void OnVScroll(int code, int thumb);

  protected:
    // The row header's tooltips.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new size redraws the grid where it is.
    void Resized() override;
    // The wheel scrolls as the bars' arrows do: rows, or frames with Shift or a sideways wheel;
    // with Ctrl it zooms around the pointer.
    void WheelTurned(QWheelEvent* event) override;

  private:
    // The new first cell for a scroll code, from 1 to `last`.
    static int Scrolled(int first, int code, int thumb, int last);
    void ScrollTo(int firstFrame, int firstRow);
    // While the project plays, scrolls by pages so that the player's frame stays in view.
    void FollowPlayer();
    // Takes the zoom remembered for the project when another project was opened or saved anew.
    void FollowProject();
    // The width of the grid right of the row header.
    int GridWidth() const;

    QScrollBar* m_hScroll;
    QScrollBar* m_vScroll;
    Pointer<KeyFrame> m_selectedKeyFrame;
    int m_selFromFrame = 0;
    int m_selFromRow = 0;
    int m_selToFrame = -1;
    int m_selToRow = -1;
    int m_firstRow = 1;
    int m_firstFrame = 1;
    TimeLineScale m_scale;
    QString m_projectPath;  // the project whose zoom is shown
};
