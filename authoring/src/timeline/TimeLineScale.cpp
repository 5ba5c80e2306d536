#include "TimeLineScale.h"

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

#include "AtelierSettings.h"

namespace {

// Each step of Zoom In and Zoom Out, narrowest first; the normal width is one of them.
constexpr int kZoomSteps[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};

constexpr const char* kZoomGroup = "TimeLineZoom";

// 1, 5, 10, 50, 100, 500…: the frame counts a header column or a label step may take.
int64_t NextRoundCount(int64_t count)
{
    int64_t decade = 1;
    while (decade * 10 <= count) decade *= 10;
    return count < 5 * decade ? 5 * decade : 10 * decade;
}

// One settings key per project file; the path's separators would otherwise make groups.
QString ZoomKey(const QString& projectPath)
{
    const QByteArray encoded = QFileInfo(projectPath).absoluteFilePath().toUtf8().toPercentEncoding();
    return QString(kZoomGroup) + "/" + QString::fromLatin1(encoded);
}

}  // namespace

void TimeLineScale::SetCellWidth(int cellWidth)
{
    m_cellWidth = std::clamp(cellWidth, kMinimumCellWidth, kMaximumCellWidth);
}

int TimeLineScale::ZoomedIn(int cellWidth)
{
    const int* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), cellWidth);
    return next == std::end(kZoomSteps) ? kMaximumCellWidth : *next;
}

int TimeLineScale::ZoomedOut(int cellWidth)
{
    const int* at = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), cellWidth);
    return at == std::begin(kZoomSteps) ? kMinimumCellWidth : *(at - 1);
}

int TimeLineScale::FittingWidth(int pixels, int64_t frames)
{
    if (frames < 1) return kNormalCellWidth;
    return static_cast<int>(std::clamp<int64_t>(pixels / frames, kMinimumCellWidth, kMaximumCellWidth));
}

int TimeLineScale::FirstFrameKeeping(int x, int firstFrame, int gridLeft, int newWidth) const
{
    const int offset = std::max(x - gridLeft, 0);
    const int64_t atPointer = FrameAt(gridLeft + offset, firstFrame, gridLeft);
    const int64_t first = atPointer - offset / std::clamp(newWidth, kMinimumCellWidth, kMaximumCellWidth);
    return static_cast<int>(std::clamp<int64_t>(first, 1, INT32_MAX));
}

int TimeLineScale::ColumnFrames() const
{
    int64_t frames = 1;
    while (frames * m_cellWidth < kNarrowestColumn) frames = NextRoundCount(frames);
    return static_cast<int>(frames);
}

int TimeLineScale::LabelStep(int labelWidth) const
{
    // Frame 1 is written as well, a step less one before the first multiple.
    int64_t step = 5;
    while ((step - 1) * m_cellWidth < int64_t(labelWidth) + kLabelGap && step < INT32_MAX / 10)
        step = NextRoundCount(step);
    return static_cast<int>(step);
}

std::vector<FrameLabel> TimeLineScale::FrameLabels(const QFontMetrics& metrics, int firstFrame, int64_t lastFrame,
                                                   int gridLeft, int top, int bottom) const
{
    std::vector<FrameLabel> labels;
    if (lastFrame < firstFrame) return labels;
    const int step = LabelStep(metrics.horizontalAdvance(QString::number(lastFrame)));
    auto add = [&](int64_t frame) {
        const int64_t left = CellLeft(frame, firstFrame, gridLeft);
        // The cell less its right line, as the header draws it; the text ends at its right edge.
        const QRect cell(QPoint(static_cast<int>(left), top),
                         QPoint(static_cast<int>(left + m_cellWidth - 2), bottom - 1));
        const int width = metrics.horizontalAdvance(QString::number(frame));
        labels.push_back({frame, QRect(cell.right() + 1 - width, top, width, bottom - top)});
    };
    if (firstFrame == 1) add(1);
    for (int64_t frame = (int64_t(firstFrame) + step - 1) / step * step; frame <= lastFrame; frame += step) add(frame);
    return labels;
}

int TimeLineScale::StoredCellWidth(const QString& projectPath)
{
    if (projectPath.isEmpty()) return 0;
    return QSettings(kSettingsOrganisation, kSettingsApplication).value(ZoomKey(projectPath), 0).toInt();
}

void TimeLineScale::StoreCellWidth(const QString& projectPath, int cellWidth)
{
    if (projectPath.isEmpty()) return;
    QSettings(kSettingsOrganisation, kSettingsApplication).setValue(ZoomKey(projectPath), cellWidth);
}
