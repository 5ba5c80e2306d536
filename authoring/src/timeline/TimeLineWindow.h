// TimeLineWindow: what other handlers may ask of the open time line window (found by its
// published name) — where a point falls on the grid, the selection it shows, and the key frame an
// author picked, which the transform gestures edit instead of the instance itself.
#pragma once

#include "KeyFrame.h"
#include "TarnClass.h"

// The name the time line window is published under while it exists.
inline constexpr const char* kTimeLineWindowName = "Time Line Window";

class TARN_EXPORT TimeLineWindow : public virtual BaseObject {
    TARN_INTERFACE(TimeLineWindow)
  public:
    // The track (row) and frame under a client point; false left of the row header, above the
    // frame header, and at or beyond the client area's right or bottom edge.
    virtual bool HitTest(int x, int y, int& row, int& frame) = 0;
    // Stores the selection rectangle (frames and rows, inclusive); repaints nothing.
    virtual void SetSelection(int fromFrame, int fromRow, int toFrame, int toRow) = 0;
    // The empty selection (0, 0, -1, -1).
    virtual void ClearSelection() = 0;
    // The key frame the author selected, or null.
    virtual Pointer<KeyFrame> GetSelectedKeyFrame() = 0;
    virtual void SetSelectedKeyFrame(Pointer<KeyFrame> keyFrame) = 0;
};
