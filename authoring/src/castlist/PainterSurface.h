// PainterSurface: the drawing surface a cast member paints its icon on, over a painter of the
// cast list window's off-screen image.
#pragma once

#include <QPainter>

#include "DrawingSurface.h"

class PainterSurface : public DrawingSurface {
  public:
    explicit PainterSurface(QPainter& painter) : m_painter(painter) {}
    void DrawImage(const IconImage& image, const SurfaceRect& rect) override;
    void FillRect(const SurfaceRect& rect, SurfaceColour colour) override;
    void DrawLine(int x0, int y0, int x1, int y1, SurfaceColour colour) override;
    void DrawText(const SurfaceRect& rect, const String& text, SurfaceColour colour) override;

  private:
    QPainter& m_painter;
};
