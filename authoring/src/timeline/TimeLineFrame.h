// TimeLineFrame: the document window that shows the time line as a grid, one row per track and one
// column per frame. The grid is drawn into an off-screen image on every change and only copied on
// paint. Editing gestures belong to the input handlers attached to the window, as in the scene
// views; the window is published as "Time Line Window" so that other handlers find it.
#pragma once

#include "TimeLineWindow.h"
#include "windows/GridFrame.h"

class QScrollBar;

class TARN_EXPORT TimeLineFrame : public GridFrame, public virtual TimeLineWindow {
    TARN_CLASS(TimeLineFrame)
  public:
    // The window's title, by which the cast list's drag also finds it.
    static constexpr const char* kTitle = "Time Line";
    // What the mouse buttons do on the grid, shown in the status bar while the pointer is over it.
    static constexpr const char* kMouseHint =
        "Drag a bar to move it, an end cell to lengthen it, a key frame to move it. Double click: properties. "
        "Shift+double click: add a key frame. Right click a key frame: easing.";
    // The grid's layout, in pixels.
    static constexpr int kRowHeaderWidth = 30;
    static constexpr int kFrameHeaderHeight = 20;
    static constexpr int kCellWidth = 12;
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

    // Scrolling by a scroll bar's code: the horizontal bar moves the first frame, the vertical one
    // the first row; both never go below 1. `thumb` is the thumb's position for kThumbTrack.
    void OnHScroll(int code, int thumb);
    void OnVScroll(int code, int thumb);

  protected:
    // A new size redraws the grid where it is.
    void Resized() override;
    // The wheel scrolls as the bars' arrows do: rows, or frames with Shift or a sideways wheel.
    void WheelTurned(QWheelEvent* event) override;
    QString MouseHint() const override { return kMouseHint; }

  private:
    // The new first cell for a scroll code, from 1 to `last`.
    static int Scrolled(int first, int code, int thumb, int last);
    void ScrollTo(int firstFrame, int firstRow);

    QScrollBar* m_hScroll;
    QScrollBar* m_vScroll;
    Pointer<KeyFrame> m_selectedKeyFrame;
    int m_selFromFrame = 0;
    int m_selFromRow = 0;
    int m_selToFrame = -1;
    int m_selToRow = -1;
    int m_firstRow = 1;
    int m_firstFrame = 1;
};
