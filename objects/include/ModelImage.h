// ModelImage: the pictures models are textured with. A PNG, JPEG or TGA file (or a BMP), as a model carries it, is
// decoded into 8-bit RGBA pixels with its rows bottom up, the order OpenGL takes them in, so that a
// texture coordinate v of 0 stands at the picture's bottom edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "TarnClass.h"

struct ModelImage {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char[]> pixels;  // width × height × 4 bytes, bottom row first
};

// Larger pictures are refused before any pixel is decoded: no texture of a model needs more, and
// a file of a few bytes could otherwise ask for gigabytes.
inline constexpr int kMaxModelImageSide = 8192;

// Decodes the picture file held in `bytes` into `image`. False with `error` saying why (an
// unknown kind of file, a damaged one, one too large); `image` is then left empty.
TARN_EXPORT bool DecodeModelImage(const unsigned char* bytes, size_t size, ModelImage& image, std::string& error);
