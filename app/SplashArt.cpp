// Paints the program's pictures at build time: the 600 x 450 splash (24-bit BMP) and the
// application icon (PNG). Usage: SolvaneSplashArt SPLASH.bmp ICON.png
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdio>

namespace {

// A cube seen from above and to the left, its three visible faces shaded like a lit model.
void PaintCube(QPainter& painter, QPointF centre, double size)
{
    // a is half of size. The side corners sit a*0.87 to each side of the centre and a/2 above it,
    // so the top face is a rhombus whose lower corner is the centre. For size 170, a = 85, and the
    // left corner lies 74 left of and 42.5 above the centre.
    const double a = size / 2;
    const QPointF top(centre.x(), centre.y() - a);
    const QPointF left(centre.x() - a * 0.87, centre.y() - a / 2);
    const QPointF right(centre.x() + a * 0.87, centre.y() - a / 2);
    const QPointF middle(centre.x(), centre.y());
    const QPointF bottomLeft(left.x(), left.y() + a);
    const QPointF bottomRight(right.x(), right.y() + a);
    const QPointF bottom(centre.x(), centre.y() + a);
    // The outline grows with the cube but never drops below one pixel: 170 / 60 gives 2.83 for the
    // splash, while the icon's 28 gives 1.
    painter.setPen(QPen(QColor(20, 30, 60), std::max(1.0, size / 60)));
    painter.setBrush(QColor(250, 180, 60));
    // The faces are shaded from lightest (top) to darkest (right), and each pair shares an edge
    // through the centre.
    painter.drawPolygon(QPolygonF({top, right, middle, left}));
    painter.setBrush(QColor(210, 110, 40));
    painter.drawPolygon(QPolygonF({left, middle, bottom, bottomLeft}));
    painter.setBrush(QColor(150, 70, 40));
    painter.drawPolygon(QPolygonF({middle, right, bottomRight, bottom}));
}

QImage PaintSplash()
{
    // RGB888 has no alpha channel, which suits the 24-bit BMP; every pixel is then covered by the
    // gradient.
    QImage image(600, 450, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 450);
    sky.setColorAt(0, QColor(236, 242, 250));
    sky.setColorAt(1, QColor(176, 196, 228));
    painter.fillRect(image.rect(), sky);
    // A floor grid in perspective below the progress lines.
    painter.setPen(QPen(QColor(120, 140, 185), 1));
    // The 13 lines fan out from (300, 260) to x = -300, -200, ..., 900 on the bottom edge. Those
    // ending outside the picture still cross its sides, so the grid reaches both edges.
    for (int i = 0; i <= 12; ++i) painter.drawLine(QPointF(300, 260), QPointF(-300 + i * 100, 450));
    for (int i = 0; i < 6; ++i) {
        // The exponent packs the cross lines toward the horizon. i = 0 gives 260, i = 1 gives
        // about 274.5, and i = 5 gives 450, the bottom edge.
        const double y = 260 + 190 * std::pow(i / 5.0, 1.6);
        painter.drawLine(QPointF(0, y), QPointF(600, y));
    }
    PaintCube(painter, QPointF(470, 150), 170);
    painter.setPen(QColor(25, 35, 70));
    QFont title("DejaVu Sans", 40, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QPointF(15, 95), "Solvane");
    painter.setFont(QFont("DejaVu Sans", 14));
    painter.drawText(QPointF(18, 130), "3D Multimedia Authoring Tool");
    painter.setPen(QPen(QColor(25, 35, 70), 2));
    painter.drawLine(QPointF(15, 150), QPointF(330, 150));
    // The painter is ended before the image is returned, so the returned picture holds every
    // stroke.
    painter.end();
    return image;
}

QImage PaintIcon()
{
    // The alpha format and the transparent fill leave everything outside the cube clear in the
    // PNG.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With size 28, a = 14, so the cube spans y = 2 to 30 and about 12 pixels to each side of x =
    // 16.
    PaintCube(painter, QPointF(16, 16), 28);
    painter.end();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    // The arguments are checked before any Qt object exists, so a wrong line is answered with
    // status 2 without opening a display.
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s SPLASH.bmp ICON.png\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    // Either save failing gives status 1. Because || stops at the first failure, the icon is not
    // written when the splash cannot be.
    if (!PaintSplash().save(argv[1], "BMP") || !PaintIcon().save(argv[2], "PNG")) {
        std::fprintf(stderr, "%s: cannot write the pictures\n", argv[0]);
        return 1;
    }
    return 0;
}
