// TimeLineScale: how wide the time line draws a frame, and where frames and pixels meet across the
// time axis. The drawing, the hit test and the gestures all ask it, so that they agree at every
// zoom; the zoom is remembered per project in the settings, never in the project file.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

#include "TarnExport.h"

// A frame number written in the frame header, and the rectangle its text takes.
struct FrameLabel {
    int64_t frame;
    QRect box;
};

class TARN_EXPORT TimeLineScale {
  public:
    static constexpr int kMinimumCellWidth = 1;
    static constexpr int kNormalCellWidth = 12;
    static constexpr int kMaximumCellWidth = 48;
    // A header column is never narrower than this: below it the lines of every frame would merge.
    static constexpr int kNarrowestColumn = 6;
    // The least room between two labels of the frame header.
    static constexpr int kLabelGap = 4;

    int GetCellWidth() const { return m_cellWidth; }
    // Kept within kMinimumCellWidth to kMaximumCellWidth.
    void SetCellWidth(int cellWidth);

    // The next width of the zoom steps in either direction; the end steps stay where they are.
    static int ZoomedIn(int cellWidth);
    static int ZoomedOut(int cellWidth);
    // The widest cell at which `frames` frames fit into `pixels`, within the limits.
    static int FittingWidth(int pixels, int64_t frames);

    // The left edge of `frame`'s cell when `firstFrame` is drawn at `gridLeft`.
    int64_t CellLeft(int64_t frame, int firstFrame, int gridLeft) const
    {
        return gridLeft + (frame - firstFrame) * m_cellWidth;
    }
    // The frame whose cell holds `x`, counted from `firstFrame` at `gridLeft`; `x` is at or right
    // of `gridLeft`.
    int64_t FrameAt(int x, int firstFrame, int gridLeft) const
    {
        return firstFrame + (int64_t(x) - gridLeft) / m_cellWidth;
    }
    // The first frame that keeps the frame at `x` under it when the cells become `newWidth` wide
    // (zooming around the pointer); never below 1.
    int FirstFrameKeeping(int x, int firstFrame, int gridLeft, int newWidth) const;

    // How many frames one column of the frame header spans, with one grid line at its right: 1,
    // or at narrow zoom 5, 10, 50, 100… so that a column is at least kNarrowestColumn wide.
    int ColumnFrames() const;
    // Every how many frames the header writes a number: 5 at the normal zoom, or 10, 50, 100…
    // so that labels `labelWidth` wide never come closer than kLabelGap.
    int LabelStep(int labelWidth) const;
    // The numbers the frame header writes for frames `firstFrame` to `lastFrame` (frame 1 and the
    // multiples of the label step), right-aligned in their cells between `top` and `bottom`,
    // with the rectangles their texts take.
    std::vector<FrameLabel> FrameLabels(const QFontMetrics& metrics, int firstFrame, int64_t lastFrame, int gridLeft,
                                        int top, int bottom) const;

    // The cell width stored for the project at `projectPath`, or 0 when none is.
    static int StoredCellWidth(const QString& projectPath);
    static void StoreCellWidth(const QString& projectPath, int cellWidth);

  private:
    int m_cellWidth = kNormalCellWidth;
};
