// DrawingSurface: where a cast member draws its icon for the cast-list window. It is declared
// without any user-interface library; the authoring environment implements it over its painter.
#pragma once

#include <cstdint>

#include "TarnString.h"

struct SurfaceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct SurfaceColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// An RGB picture, rows top to bottom, three bytes a pixel.
struct IconImage {
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
};

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;
    // Copies the picture, from its top-left corner, into the rectangle: a plain copy, cut to
    // whichever of the two is smaller.
    virtual void DrawImage(const IconImage& image, const SurfaceRect& rect) = 0;
    virtual void FillRect(const SurfaceRect& rect, SurfaceColour colour) = 0;
    virtual void DrawLine(int x0, int y0, int x1, int y1, SurfaceColour colour) = 0;
    // Text centred in the rectangle.
    virtual void DrawText(const SurfaceRect& rect, const String& text, SurfaceColour colour) = 0;
};
