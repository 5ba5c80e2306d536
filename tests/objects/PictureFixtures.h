// Pictures for the texture tests, written here with the same libraries the model reads them with:
// PNG, JPEG and TGA files of chosen pixels (rows top down, as the files keep them).
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "HeadlessGL.h"

inline std::string EncodePNG(int width, int height, const std::vector<Rgba>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// At the best quality, so that a flat colour comes back within a step or two.
inline std::string EncodeJPEG(int width, int height, const std::vector<Rgba>& pixels)
{
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = JDIMENSION(width);
    encoder.image_height = JDIMENSION(height);
    encoder.input_components = 4;
    encoder.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 100, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(reinterpret_cast<const unsigned char*>(&pixels[encoder.next_scanline * width]));
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// An uncompressed 32-bit TGA file, rows top down.
inline std::string EncodeTGA(int width, int height, const std::vector<Rgba>& pixels)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width & 0xff);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xff);
    bytes[15] = char(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;  // top-down rows, 8 bits of alpha
    for (const Rgba& p : pixels) bytes += {char(p.b), char(p.g), char(p.r), char(p.a)};
    return bytes;
}

// Red, green / blue, white: the four quarters of a picture tell where it was sampled.
inline const std::vector<Rgba> kQuarters = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};

// The quarters as a picture of `side` × `side` pixels, so that filtering inside a quarter mixes
// only its own colour.
inline std::vector<Rgba> Quarters(int side)
{
    std::vector<Rgba> pixels(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            pixels[size_t(y * side + x)] = kQuarters[size_t((2 * y / side) * 2 + 2 * x / side)];
    }
    return pixels;
}
