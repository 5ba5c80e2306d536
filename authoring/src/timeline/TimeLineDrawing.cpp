#include "TimeLineDrawing.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AllowsKeyFrames.h"
#include "TimeLineFrame.h"

namespace {

constexpr int kGridLeft = TimeLineFrame::kRowHeaderWidth;
constexpr int kGridTop = TimeLineFrame::kFrameHeaderHeight;
constexpr int kRowHeight = TimeLineFrame::kRowHeight;

const QColor kBar(128, 128, 255);
const QColor kBarEnds(64, 64, 255);

// Cells far outside the image are drawn at its edge: a damaged frame number never overflows a
// pixel coordinate, and nothing is drawn that could not be seen.
int Pixel(int64_t x, int extent)
{
    constexpr int kMargin = 2 * TimeLineScale::kMaximumCellWidth;
    return static_cast<int>(std::clamp<int64_t>(x, -kMargin, int64_t(extent) + kMargin));
}

// The rectangle from (left, top) up to, not including, (right, bottom).
QRect Span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Draws with a pen that moves from point to point. A thin pen's flat ends leave each segment's
// last pixel to the next one, so a line stops just before where it was sent; a wide pen's square
// ends close the corners of an outline.
class Pen {
  public:
    Pen(QPainter& painter, const QPen& pen, QPoint from) : m_painter(painter), m_at(from) { m_painter.setPen(pen); }
    void MoveTo(QPoint to) { m_at = to; }
    void LineTo(QPoint to)
    {
        if (to != m_at) m_painter.drawLine(m_at, to);
        m_at = to;
    }

  private:
    QPainter& m_painter;
    QPoint m_at;
};

struct Tools {
    explicit Tools(const QPalette& palette)
        : face(palette.color(QPalette::Button)),
          shadow(palette.color(QPalette::Dark), 1),
          highlight(palette.color(QPalette::Light), 1),
          light(QColor((face.red() + 255) / 2, (face.green() + 255) / 2, (face.blue() + 255) / 2), 1),
          thinBlack(Qt::black, 1),
          thickBlack(Qt::black, 2),
          blue(QColor(0, 0, 255), 2),
          cursor(QColor(255, 0, 0), 1, Qt::DotLine),
          text(palette.color(QPalette::ButtonText)),
          window(palette.color(QPalette::Base)),
          selection(palette.color(QPalette::Highlight))
    {
        font = TimeLineFont();
        for (QPen* pen : {&shadow, &highlight, &light, &thinBlack, &thickBlack, &blue, &cursor})
            pen->setCapStyle(pen->width() > 1 ? Qt::SquareCap : Qt::FlatCap);
    }
    QColor face;
    QPen shadow, highlight, light, thinBlack, thickBlack, blue, cursor;
    QColor text, window, selection;
    QFont font;
};

void DrawNumber(QPainter& painter, const QRect& box, int64_t number)
{
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::number(number));
}

// The frame header and the column lines; returns the last visible frame. At narrow zoom a column
// spans several frames, and the numbers are written far enough apart never to touch.
int64_t DrawFrameHeader(QPainter& painter, const Tools& tools, const QRect& rc, const TimeLineScale& scale,
                        int firstFrame)
{
    const int cellWidth = scale.GetCellWidth();
    const int64_t lastFrame =
        rc.right() < kGridLeft ? int64_t(firstFrame) - 1 : scale.FrameAt(rc.right(), firstFrame, kGridLeft);
    const std::vector<FrameLabel> labels =
        scale.FrameLabels(QFontMetrics(tools.font), firstFrame, lastFrame, kGridLeft, 1, kGridTop - 1);
    auto label = labels.begin();
    const int span = scale.ColumnFrames();
    // A column of several frames starts at a multiple of their count, maybe left of the grid.
    int64_t f = firstFrame - (int64_t(firstFrame) - 1) % span;
    if (span > 1) painter.setClipRect(Span(kGridLeft, 0, rc.right() + 1, rc.bottom() + 1));
    const int columnWidth = span * cellWidth;
    for (int64_t x = scale.CellLeft(f, firstFrame, kGridLeft); x < rc.right() + 1; x += columnWidth, f += span) {
        const int left = static_cast<int>(x);
        const int right = left + columnWidth - 1;
        Pen pen(painter, tools.shadow, QPoint(right, 0));
        pen.LineTo(QPoint(right, kGridTop));
        pen.LineTo(QPoint(left, kGridTop));
        painter.setPen(tools.highlight);
        pen.LineTo(QPoint(left, 0));
        pen.LineTo(QPoint(right, 0));
        // Every multiple of 5 is framed by darker lines, on its left and on its right; wider
        // columns have a darker line after every fifth.
        const int64_t last = f + span - 1;
        const bool dark = span == 1 ? f % 5 == 0 || f % 5 == 4 : last % (5 * span) == 0;
        Pen grid(painter, dark ? tools.shadow : tools.light, QPoint(right, kGridTop));
        grid.LineTo(QPoint(right, rc.bottom() + 1));
        for (; label != labels.end() && label->frame <= last; ++label) {
            painter.setPen(tools.text);
            const int64_t cellLeft = scale.CellLeft(label->frame, firstFrame, kGridLeft);
            DrawNumber(painter,
                       Span(static_cast<int>(cellLeft), 1, static_cast<int>(cellLeft) + cellWidth - 1, kGridTop - 1),
                       label->frame);
        }
    }
    if (span > 1) painter.setClipping(false);
    return lastFrame;
}

// The row header and the row lines; returns the last visible row.
int64_t DrawRowHeader(QPainter& painter, const Tools& tools, const QRect& rc, int firstRow)
{
    int64_t r = firstRow;
    for (int y = kGridTop; y < rc.bottom() + 1; y += kRowHeight, ++r) {
        painter.setPen(tools.text);
        DrawNumber(painter, Span(0, y, kGridLeft - 1, y + kRowHeight - 1), r);
        Pen pen(painter, tools.shadow, QPoint(0, y + kRowHeight - 1));
        pen.LineTo(QPoint(kGridLeft - 1, y + kRowHeight - 1));
        pen.LineTo(QPoint(kGridLeft - 1, y));
        painter.setPen(tools.highlight);
        pen.LineTo(QPoint(0, y));
        pen.LineTo(QPoint(0, y + kRowHeight - 1));
        Pen grid(painter, tools.light, QPoint(kGridLeft, y + kRowHeight - 1));
        grid.LineTo(QPoint(rc.right() + 1, y + kRowHeight - 1));
    }
    return r - 1;
}

// A key frame's marker shows how its segment moves: a diamond for linear, the plain square for
// hold (the value jumps), a rounded marker for the eased curves. Selected, it is filled black.
void DrawKeyFrameMarker(QPainter& painter, const Tools& tools, const QRect& marker, EasingKind easing, bool selected)
{
    const QColor fill = selected ? Qt::black : Qt::white;
    if (easing == EasingKind::kHold) {
        painter.fillRect(marker, fill);
        if (selected) return;
        painter.setPen(tools.thinBlack);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(marker.adjusted(0, 0, -1, -1));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    // Through the pixel centres, so that the outline lies on the marker's own pixels.
    const QRectF box = QRectF(marker).adjusted(0.5, 0.5, -0.5, -0.5);
    if (easing == EasingKind::kLinear) {
        const QPointF c = box.center();
        const QPointF corners[4] = {
            {c.x(), box.top() - 1}, {box.right() + 1, c.y()}, {c.x(), box.bottom() + 1}, {box.left() - 1, c.y()}};
        painter.drawPolygon(corners, 4);
    } else {
        painter.drawEllipse(box);
    }
    painter.restore();
}

void DrawKeyFrames(QPainter& painter, const Tools& tools, AllowsKeyFrames* frames, int64_t s, int64_t e, int top,
                   const QRect& rc, const TimeLinePicture& picture, int64_t lastFrame)
{
    // Only the key frames from the first visible frame on are walked.
    const int64_t firstVisible = std::max<int64_t>(1, picture.firstFrame - s + 1);
    if (firstVisible > INT32_MAX) return;
    const int cellWidth = picture.scale.GetCellWidth();
    for (int number = static_cast<int>(firstVisible);;) {
        const Pointer<KeyFrame> keyFrame = frames->GetKeyFrameAtOrAfter(number);
        if (!keyFrame) break;
        const int64_t frame = s + keyFrame->GetFrameNo() - 1;
        // The key frame on the stop frame is not shown: the bar's end cell is there.
        if (frame >= e || frame > lastFrame) break;
        {
            const int x = Pixel(picture.scale.CellLeft(frame, picture.firstFrame, kGridLeft), rc.width());
            const QRect marker = Span(x + cellWidth / 4, top + kRowHeight / 4, x + cellWidth - cellWidth / 4,
                                      top + kRowHeight - kRowHeight / 4);
            // Two pixels or less leave no room for a shape: the marker is its black outline alone.
            if (marker.width() <= 2)
                painter.fillRect(marker, Qt::black);
            else
                DrawKeyFrameMarker(painter, tools, marker, keyFrame->GetEasing().kind,
                                   keyFrame.Get() == picture.selectedKeyFrame ||
                                       std::find(picture.selectedKeyFrames.begin(), picture.selectedKeyFrames.end(),
                                                 keyFrame.Get()) != picture.selectedKeyFrames.end());
        }
        // Numbers only grow, so the walk always ends.
        if (keyFrame->GetFrameNo() < number || keyFrame->GetFrameNo() == INT32_MAX) break;
        number = keyFrame->GetFrameNo() + 1;
    }
}

void DrawInstance(QPainter& painter, const Tools& tools, Instance* instance, Instance* selected, int64_t row,
                  const QRect& rc, const TimeLinePicture& picture, int64_t lastFrame)
{
    const int64_t s = instance->GetFrameStart();
    const int64_t e = instance->GetFrameStop();
    // A range that ends before it starts (a damaged file) has no cells to show.
    if (e < s) return;
    const int top = Pixel(kGridTop + (row - picture.firstRow) * kRowHeight, rc.height());
    const int bottom = top + kRowHeight;
    const TimeLineScale& scale = picture.scale;
    const int cellWidth = scale.GetCellWidth();
    const int left =
        Pixel(scale.CellLeft(std::max<int64_t>(s, picture.firstFrame), picture.firstFrame, kGridLeft), rc.width());
    const int right = Pixel(scale.CellLeft(e + 1, picture.firstFrame, kGridLeft), rc.width());
    // Every bar of the selection, the primary among them, in the palette's highlight colour.
    const bool isSelected = instance == selected || instance->IsSelected();
    const QColor selectedBar = tools.selection;
    painter.fillRect(Span(left, top, right, bottom), isSelected ? selectedBar : kBar);
    const QColor ends = isSelected ? selectedBar.darker(130) : kBarEnds;
    if (s >= picture.firstFrame) painter.fillRect(Span(left, top, left + cellWidth, bottom), ends);
    painter.fillRect(Span(right - cellWidth, top, right, bottom), ends);
    if (AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance))
        DrawKeyFrames(painter, tools, frames, s, e, top, rc, picture, lastFrame);
    Pen pen(painter, tools.blue, QPoint(left, bottom - 1));
    if (left > kGridLeft) {
        pen.MoveTo(QPoint(left, top));
        pen.LineTo(QPoint(left, bottom - 1));
    }
    pen.LineTo(QPoint(right - 1, bottom - 1));
    pen.LineTo(QPoint(right - 1, top));
    pen.LineTo(QPoint(left, top));
}

void DrawSelection(QPainter& painter, const Tools& tools, const QRect& rc, const TimeLinePicture& picture)
{
    const int* sel = picture.selection;
    if (sel[0] > sel[2] || sel[1] > sel[3]) return;
    int x1 = Pixel(picture.scale.CellLeft(sel[0], picture.firstFrame, kGridLeft), rc.width());
    int x2 = Pixel(picture.scale.CellLeft(int64_t(sel[2]) + 1, picture.firstFrame, kGridLeft), rc.width());
    const int y1 = Pixel(kGridTop + (int64_t(sel[1]) - picture.firstRow) * kRowHeight, rc.height());
    const int y2 = Pixel(kGridTop + (int64_t(sel[3]) - picture.firstRow + 1) * kRowHeight, rc.height());
    const bool leftEdge = x1 >= kGridLeft;
    if (!leftEdge) {
        x1 = kGridLeft;
        x2 = std::max(x2, kGridLeft + 1);
    }
    Pen pen(painter, tools.thickBlack, QPoint(x1, y1));
    if (leftEdge) pen.LineTo(QPoint(x1, y2));
    pen.MoveTo(QPoint(x1, y2));
    pen.LineTo(QPoint(x2, y2));
    pen.LineTo(QPoint(x2, y1));
    pen.LineTo(QPoint(x1, y1));
}

void DrawCursor(QPainter& painter, const Tools& tools, const QRect& rc, const TimeLinePicture& picture)
{
    const int cellWidth = picture.scale.GetCellWidth();
    const int64_t x = picture.scale.CellLeft(picture.currentFrame, picture.firstFrame, kGridLeft);
    if (x < kGridLeft || x >= rc.right() + 1) return;
    const int at = static_cast<int>(x);
    painter.setBackgroundMode(Qt::TransparentMode);
    Pen pen(painter, tools.cursor, QPoint(at, 0));
    pen.LineTo(QPoint(at, kGridTop));
    pen.LineTo(QPoint(at + cellWidth, kGridTop));
    pen.LineTo(QPoint(at + cellWidth, 0));
    pen.LineTo(QPoint(at, 0));
    pen.MoveTo(QPoint(at + cellWidth / 2, 0));
    pen.LineTo(QPoint(at + cellWidth / 2, rc.bottom() + 1));
}

}  // namespace

QFont TimeLineFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

void DrawTimeLine(QImage& image, const QPalette& palette, TimeLine* timeLine, const TimeLinePicture& picture)
{
    if (image.isNull()) return;
    const Tools tools(palette);
    const QRect rc = image.rect();
    QPainter painter(&image);
    painter.fillRect(rc, tools.window);
    painter.fillRect(Span(0, 0, rc.right() + 1, kGridTop), tools.face);
    painter.fillRect(Span(0, 0, kGridLeft, rc.bottom() + 1), tools.face);
    painter.fillRect(Span(0, 0, kGridLeft, kGridTop), tools.shadow.color());
    painter.setFont(tools.font);
    painter.setBackground(tools.face);
    painter.setBackgroundMode(Qt::OpaqueMode);

    const int64_t lastFrame = DrawFrameHeader(painter, tools, rc, picture.scale, picture.firstFrame);
    const int64_t lastRow = DrawRowHeader(painter, tools, rc, picture.firstRow);

    if (timeLine) {
        const Pointer<Instance> selected = timeLine->GetSelectedInstance();
        const int from = picture.firstFrame;
        const int to = static_cast<int>(std::min<int64_t>(lastFrame, INT32_MAX));
        for (int64_t row = picture.firstRow; row <= lastRow && row <= INT32_MAX; ++row) {
            // The result array is reused by the next call: hold the instances of this row.
            const Array<Pointer<Instance>> instances = timeLine->GetInstances(static_cast<int>(row), from, to);
            for (int i = 0; i < instances.GetSize(); ++i) {
                if (instances[i]) DrawInstance(painter, tools, instances[i], selected, row, rc, picture, lastFrame);
            }
        }
    }
    DrawSelection(painter, tools, rc, picture);
    DrawCursor(painter, tools, rc, picture);
}
