// Writes the cast-list icon of 3D models: a 55 × 41 picture of a shaded cube, as a binary PPM.
#include <array>
#include <cstdio>
#include <vector>

#include "IconPicture.h"

namespace {

using icon::Colour;
using icon::kHeight;
using icon::kWidth;

// Whether (x, y) lies inside the convex quadrilateral a-b-c-d (corners in order).
bool Inside(const std::array<std::array<float, 2>, 4>& quad, float x, float y)
{
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        const auto& p = quad[i];
        const auto& q = quad[(i + 1) % 4];
        const float cross = (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
        positive |= cross > 0;
        negative |= cross < 0;
    }
    return !(positive && negative);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Colour> pixels = icon::BlankPicture();
    // The cube seen from above and to the right: top, front and side faces in three shades.
    const std::array<std::array<float, 2>, 4> top = {{{14, 11}, {32, 5}, {44, 11}, {26, 17}}};
    const std::array<std::array<float, 2>, 4> front = {{{14, 11}, {26, 17}, {26, 36}, {14, 30}}};
    const std::array<std::array<float, 2>, 4> side = {{{26, 17}, {44, 11}, {44, 30}, {26, 36}}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            Colour& pixel = pixels[y * kWidth + x];
            if (Inside(top, cx, cy)) pixel = {120, 170, 230};
            if (Inside(front, cx, cy)) pixel = {60, 110, 190};
            if (Inside(side, cx, cy)) pixel = {30, 70, 140};
        }
    }
    return icon::WritePicture(argc, argv, pixels);
}
