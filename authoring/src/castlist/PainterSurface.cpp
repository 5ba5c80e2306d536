/*
 * Carries out a cast member's drawing calls on a QPainter, turning surface colours into QColor and
 * surface rectangles, whose right and bottom edges are excluded, into QRect.
 */
#include "PainterSurface.h"

#include <QImage>

#include <algorithm>

namespace {

QColor ColourOf(SurfaceColour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// A surface rectangle runs up to, not including, its right and bottom edges.
QRect RectOf(const SurfaceRect& rect)
{
    // For example, left 10 and right 70 give a width of 60; a rectangle with right before left
    // becomes empty instead of negative.
    return QRect(rect.left, rect.top, std::max(rect.right - rect.left, 0), std::max(rect.bottom - rect.top, 0));
}

}  // namespace

void PainterSurface::DrawImage(const IconImage& image, const SurfaceRect& rect)
{
    // Icon pixels are packed RGB, three bytes each with no row padding, hence the stride of width
    // * 3 below.
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    const QRect target = RectOf(rect);
    // An icon larger than its rectangle is cropped to the rectangle, keeping its top left.
    const int width = std::min(image.width, target.width());
    const int height = std::min(image.height, target.height());
    if (width <= 0 || height <= 0) return;
    // The member keeps its pixels: the picture only borrows them while it is drawn.
    const QImage picture(image.pixels, image.width, image.height, image.width * 3, QImage::Format_RGB888);
    m_painter.drawImage(target.topLeft(), picture, QRect(0, 0, width, height));
}

void PainterSurface::FillRect(const SurfaceRect& rect, SurfaceColour colour)
{
    m_painter.fillRect(RectOf(rect), ColourOf(colour));
}

void PainterSurface::DrawLine(int x0, int y0, int x1, int y1, SurfaceColour colour)
{
    m_painter.setPen(QPen(ColourOf(colour), 1));
    m_painter.drawLine(x0, y0, x1, y1);
}

void PainterSurface::DrawText(const SurfaceRect& rect, const String& text, SurfaceColour colour)
{
    m_painter.setPen(ColourOf(colour));
    // The text is taken as UTF-8, centred on a single line in the rectangle.
    m_painter.drawText(RectOf(rect), Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(text.c_str()));
}
