// Decoding a model's pictures: PNG through libpng's simplified reader, JPEG through libjpeg-turbo,
// both told the whole file at once and writing their rows straight into place, bottom up, so such a
// picture is decoded once and never copied; the rarer kinds (TGA, BMP and the others stb_image
// knows) through stb_image.
#include "ModelImage.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>
#include <stb/stb_image.h>

#include <climits>
#include <csetjmp>
#include <cstring>

#include "TarnFormat.h"

namespace {

bool IsPNG(const unsigned char* bytes, size_t size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= sizeof signature && std::memcmp(bytes, signature, sizeof signature) == 0;
}

bool IsJPEG(const unsigned char* bytes, size_t size)
{
    return size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

bool CheckSize(int64_t width, int64_t height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "the picture has no pixels";
        return false;
    }
    if (width > kMaxModelImageSide || height > kMaxModelImageSide) {
        error = Format("the picture of %lld x %lld pixels is larger than %d x %d", static_cast<long long>(width),
                       static_cast<long long>(height), kMaxModelImageSide, kMaxModelImageSide)
                    .c_str();
        return false;
    }
    return true;
}

bool DecodePNG(const unsigned char* bytes, size_t size, ModelImage& image, std::string& error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) {
        error = std::string("the PNG file is damaged: ") + png.message;
        return false;
    }
    if (!CheckSize(png.width, png.height, error)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    auto pixels = std::make_unique_for_overwrite<unsigned char[]>(size_t(png.width) * png.height * 4);
    // A negative row stride has the reader fill the rows from the end of the buffer up.
    const png_int_32 stride = -png_int_32(png.width * 4);
    if (!png_image_finish_read(&png, nullptr, pixels.get(), stride, nullptr)) {
        error = std::string("the PNG file is damaged: ") + png.message;
        png_image_free(&png);
        return false;
    }
    image.width = int(png.width);
    image.height = int(png.height);
    image.pixels = std::move(pixels);
    return true;
}

// libjpeg reports errors through a function that must not return: it jumps back to the decoder.
struct JPEGErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void LeaveJPEG(j_common_ptr decoder)
{
    auto* errors = reinterpret_cast<JPEGErrors*>(decoder->err);
    (*decoder->err->format_message)(decoder, errors->message);
    std::longjmp(errors->back, 1);
}

// A file that ends early is damaged: decoded on, a few bytes would give a whole picture of grey.
// Other warnings are not worth a message.
void QuietJPEG(j_common_ptr decoder, int level)
{
    if (level < 0 && decoder->err->msg_code == JWRN_JPEG_EOF) LeaveJPEG(decoder);
}

bool DecodeJPEG(const unsigned char* bytes, size_t size, ModelImage& image, std::string& error)
{
    jpeg_decompress_struct decoder;
    JPEGErrors errors;
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = LeaveJPEG;
    errors.manager.emit_message = QuietJPEG;
    errors.message[0] = 0;
    // Nothing with a destructor lives between here and the jumps back: the pixels are held by a
    // plain pointer until the picture is complete.
    unsigned char* volatile pixels = nullptr;
    if (setjmp(errors.back)) {
        delete[] pixels;
        jpeg_destroy_decompress(&decoder);
        error = std::string("the JPEG file is damaged: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder, TRUE);
    if (!CheckSize(decoder.image_width, decoder.image_height, error)) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    decoder.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder);
    const size_t width = decoder.output_width;
    const size_t height = decoder.output_height;
    pixels = new unsigned char[width * height * 4];
    while (decoder.output_scanline < height) {
        JSAMPROW row = pixels + (height - 1 - decoder.output_scanline) * width * 4;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    image.width = int(width);
    image.height = int(height);
    image.pixels.reset(pixels);
    return true;
}

bool DecodeOther(const unsigned char* bytes, size_t size, ModelImage& image, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    if (size > size_t(INT_MAX) || !stbi_info_from_memory(bytes, int(size), &width, &height, &channels)) {
        error = "it is not a picture of a kind that can be read (PNG, JPEG, TGA, BMP)";
        return false;
    }
    if (!CheckSize(width, height, error)) return false;
    // These kinds pack at most a few hundred pixels into a byte (runs of one colour); a file that
    // claims more would only be decoded into a picture of nothing.
    if (int64_t(width) * height > int64_t(size) * 256) {
        error = "the picture claims more pixels than its file holds";
        return false;
    }
    unsigned char* decoded = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4);
    if (!decoded) {
        error = std::string("the picture is damaged: ") + stbi_failure_reason();
        return false;
    }
    // The library's own flag for bottom-up rows is shared by every thread: the rows are turned here.
    const size_t row = size_t(width) * 4;
    auto pixels = std::make_unique_for_overwrite<unsigned char[]>(row * size_t(height));
    for (int y = 0; y < height; ++y) std::memcpy(&pixels[size_t(height - 1 - y) * row], decoded + size_t(y) * row, row);
    stbi_image_free(decoded);
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace

bool DecodeModelImage(const unsigned char* bytes, size_t size, ModelImage& image, std::string& error)
{
    image = ModelImage();
    if (IsPNG(bytes, size)) return DecodePNG(bytes, size, image, error);
    if (IsJPEG(bytes, size)) return DecodeJPEG(bytes, size, image, error);
    return DecodeOther(bytes, size, image, error);
}
