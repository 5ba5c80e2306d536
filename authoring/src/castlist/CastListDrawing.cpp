#include "CastListDrawing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cstdint>

#include "PainterSurface.h"
#include "Tarn.h"
#include "TarnException.h"

namespace {

constexpr int kCellWidth = kCastCellWidth;
constexpr int kCellHeight = kCastCellHeight;
// The icon leaves 2 pixels at the top and sides, and 12 at the bottom for the name.
constexpr int kIconInset = 2;
constexpr int kNameHeight = 12;

// Draws from point to point with a thin pen whose flat ends leave each segment's last pixel to the
// next one.
void Polyline(QPainter& painter, const QPen& pen, std::initializer_list<QPoint> points)
{
    painter.setPen(pen);
    const QPoint* from = nullptr;
    for (const QPoint& to : points) {
        if (from && *from != to) painter.drawLine(*from, to);
        from = &to;
    }
}

// Lets the member draw its icon inside the rectangle and nowhere else; a member that fails leaves
// its cell without an icon.
void DrawIcon(QPainter& painter, CastMember* member, const SurfaceRect& rect)
{
    painter.save();
    painter.setClipRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
    PainterSurface surface(painter);
    try {
        member->DrawIcon(surface, rect);
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        Tarn::GetDebugger()->Print("Icon of %s not drawn: %s\n", member->GetShortName().c_str(),
                                   e->GetDescription().c_str());
    }
    painter.restore();
}

}  // namespace

int DrawCastList(QImage& image, const QPalette& palette, const Array<Pointer<CastMember>>& members,
                 const CastListPicture& picture)
{
    const QColor face = palette.color(QPalette::Button);
    const QColor shade = palette.color(QPalette::Dark);
    image.fill(face);
    const int columns = image.width() / kCellWidth;
    if (columns == 0) return 0;

    QPainter painter(&image);
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    QPen black(Qt::black, 1);
    QPen shadow(shade, 1);
    QPen highlight(palette.color(QPalette::Light), 1);
    for (QPen* pen : {&black, &shadow, &highlight}) pen->setCapStyle(Qt::FlatCap);
    const QPen text(palette.color(QPalette::ButtonText));

    const int n = members.GetSize();
    int col = 0;
    int row = 0;
    // Only the rows the image shows are drawn: the first cell below it ends the grid.
    for (int64_t idx = int64_t(picture.firstRow) * columns; idx < n && row * kCellHeight < image.height(); ++idx) {
        CastMember* member = members[static_cast<int>(idx)].Get();
        const int left = col * kCellWidth;
        const int top = row * kCellHeight;
        const int right = left + kCellWidth - 1;
        const int bottom = top + kCellHeight - 1;
        if (member) {
            if (member == picture.pressed) painter.fillRect(QRect(left, top, kCellWidth - 1, kCellHeight - 1), shade);
            const bool dragged = picture.pressed && member == picture.hover;
            Polyline(painter, dragged ? black : shadow, {{right, top}, {left, top}, {left, bottom}});
            Polyline(painter, dragged ? black : highlight, {{left, bottom}, {right, bottom}, {right, top}});
            // A name too long for the cell is cut short with an ellipsis rather than spilling into
            // its neighbours.
            const QRect cell(left, top, kCellWidth - 1, kCellHeight - 1);
            const QString name =
                metrics.elidedText(QString::fromUtf8(member->GetShortName().c_str()), Qt::ElideRight, cell.width() - 2);
            painter.setPen(text);
            painter.drawText(cell, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, name);
            DrawIcon(painter, member,
                     SurfaceRect{left + kIconInset, top + kIconInset, right - kIconInset, bottom - kNameHeight});
        }
        if (++col == columns) {
            col = 0;
            ++row;
        }
    }
    return columns;
}
