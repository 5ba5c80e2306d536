/*
 * Writes an RGBA frame as an 8-bit RGB PNG through libpng. WritePng checks the size, drops the
 * alpha bytes into its own buffer and builds the row pointers, then opens the file. WriteRows owns
 * the libpng structures and their error jump. The file is closed in WritePng whatever WriteRows
 * returned.
 */
#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// libpng reports errors by long jump; the write itself lives in a function with no objects that
// need destroying, so nothing is skipped when it jumps out.
bool WriteRows(FILE* file, int width, int height, png_bytepp rows, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Later libpng errors jump back here with a nonzero setjmp, so this single branch frees both
    // structures.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "the PNG library failed";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error)
{
    // A 2x2 picture needs at least 16 bytes; any extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Keeps the first three bytes of each four-byte pixel, so alpha is dropped.
    for (size_t pixel = 0; pixel < static_cast<size_t>(width) * height; ++pixel)
        std::memcpy(&rgb[pixel * 3], &rgba[pixel * 4], 3);
    std::vector<png_bytep> rows(height);
    // The row pointers point into rgb, which stays alive until the write ends.
    for (int row = 0; row < height; ++row) rows[row] = &rgb[static_cast<size_t>(row) * width * 3];

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = WriteRows(file, width, height, rows.data(), error);
    // The file is closed even after a failed write; the write's own error is kept, and a close
    // error is reported only when the write succeeded.
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) error = std::strerror(errno);
    return written && closed;
}
