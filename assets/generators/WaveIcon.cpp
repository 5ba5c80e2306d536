// Writes the cast-list icon of wave sounds: a 55 × 41 picture of a loudspeaker sending out three
// sound waves, in a handful of flat colours, as a binary PPM.
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "IconPicture.h"

namespace {

using icon::Colour;
using icon::kHeight;
using icon::kWidth;

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Colour> pixels = icon::BlankPicture();
    const float centreY = kHeight / 2.0f;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const float dy = std::fabs(cy - centreY);
            Colour& pixel = pixels[y * kWidth + x];
            // The magnet box, then the cone widening to the right.
            if (cx >= 7 && cx < 15 && dy < 6) pixel = {0, 0, 128};
            if (cx >= 15 && cx < 25 && dy < 6 + (cx - 15) * 0.9f) pixel = {0, 0, 255};
            // Waves: rings around the cone's mouth, within 40 degrees of the axis.
            const float dx = cx - 25;
            const float radius = std::sqrt(dx * dx + dy * dy);
            if (dx > 0 && dy < dx * 0.84f) {
                for (const float ring : {8.0f, 15.0f, 22.0f}) {
                    if (std::fabs(radius - ring) < 1.3f) pixel = {0, 128, 0};
                }
            }
        }
    }
    return icon::WritePicture(argc, argv, pixels);
}
