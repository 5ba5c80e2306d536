// The cast-list icons the build draws: 55 × 41 RGB pictures on the window-grey background, written
// as binary PPM files that the modules embed.
#pragma once

#include <array>
#include <cstdio>
#include <vector>

namespace icon {

constexpr int kWidth = 55;
constexpr int kHeight = 41;
using Colour = std::array<unsigned char, 3>;

// Every pixel, row by row from the top, starting as the background.
inline std::vector<Colour> BlankPicture()
{
    return std::vector<Colour>(kWidth * kHeight, Colour{212, 208, 200});
}

// The generator's main: writes `pixels` to the one file named on the command line.
inline int WritePicture(int argc, char** argv, const std::vector<Colour>& pixels)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm\n", argv[0]);
        return 2;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
    const bool written = std::fwrite(pixels.data(), 3, pixels.size(), out) == pixels.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}

}  // namespace icon
