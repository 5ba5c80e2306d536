// Cast-list icons kept as module resources: each is a binary PPM picture (type "BITMAP") that the
// module owning it reads into memory to draw through a DrawingSurface.
#pragma once

#include <cstdint>
#include <vector>

#include "DrawingSurface.h"

struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGB, rows top to bottom

    bool IsEmpty() const { return pixels.empty(); }
    IconImage GetImage() const { return IconImage{width, height, pixels.data()}; }
};

// The picture of resource `name` of `module` (a handle from TarnOwnModuleHandle); empty when the
// resource is missing or is not a binary PPM with 255 levels.
TARN_EXPORT IconPicture ReadIconResource(void* module, const char* name);
