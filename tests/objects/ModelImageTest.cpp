// Decoding the pictures models are textured with: each kind of file gives its pixels bottom row
// first, and damaged or oversized files are refused with their reason before anything is drawn.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "ModelImage.h"
#include "PictureFixtures.h"

namespace {

// Passes the string's bytes unchanged, so test data with zero bytes inside is decoded whole.
bool Decode(const std::string& bytes, ModelImage& image, std::string& error)
{
    return DecodeModelImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, error);
}

Rgba PixelOf(const ModelImage& image, int x, int y)
{
    // Pixels are four bytes each, in rows of width pixels; for width 2, pixel (1, 1) starts at
    // byte (1 × 2 + 1) × 4 = 12.
    const unsigned char* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void StoreBE32(std::string& bytes, size_t at, uint32_t value)
{
    // Most significant byte first, the order in which PNG keeps its numbers.
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// The PNG with the size in its header replaced, its checksum made right again.
std::string PNGClaiming(uint32_t width, uint32_t height)
{
    std::string bytes = EncodePNG(2, 2, kQuarters);
    // Width and height are the first fields of the IHDR chunk. Its CRC covers the chunk type and
    // its 13 data bytes, which are the 17 bytes from offset 12, and sits right after them at 29,
    // so the decoder sees a valid header carrying the false size.
    StoreBE32(bytes, 16, width);
    StoreBE32(bytes, 20, height);
    StoreBE32(bytes, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
    return bytes;
}

std::string JPEGClaiming(uint16_t width, uint16_t height)
{
    std::string bytes = EncodeJPEG(16, 16, std::vector<Rgba>(256, {10, 20, 30, 255}));
    // After the baseline frame marker come a two-byte length and the sample precision, then the
    // height and the width, each high byte first.
    const size_t frame = bytes.find("\xff\xc0");
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xff);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xff);
    return bytes;
}

std::string TGAClaiming(uint16_t width, uint16_t height)
{
    std::string bytes = EncodeTGA(2, 2, kQuarters);
    // TGA keeps width and height low byte first, at offsets 12 to 15.
    bytes[12] = char(width & 0xff);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xff);
    bytes[15] = char(height >> 8);
    return bytes;
}

}  // namespace

TEST(ModelImage, EveryKindGivesItsPixelsBottomRowFirst)
{
    const struct {
        const char* kind;
        std::string bytes;
        int tolerance;
    } cases[] = {
        {"PNG", EncodePNG(2, 2, kQuarters), 0},
        {"TGA", EncodeTGA(2, 2, kQuarters), 0},
        // Blocks of 8 × 8 of one colour, so that the compression keeps them almost exactly.
        {"JPEG", [] { return EncodeJPEG(16, 16, Quarters(16)); }(), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ModelImage image;
        std::string error;
        ASSERT_TRUE(Decode(c.bytes, image, error)) << error;
        // Samples the middle of each quarter, away from blurred edges: cell 1 for the 2 × 2
        // pictures gives pixels 0 and 1, and cell 8 for the JPEG gives pixels 4 and 12.
        const int cell = image.width / 2;
        // The file's first row (red, green) is the last one decoded.
        const Rgba expected[4] = {kQuarters[2], kQuarters[3], kQuarters[0], kQuarters[1]};
        for (int i = 0; i < 4; ++i) {
            const Rgba got = PixelOf(image, (i % 2) * cell + cell / 2, (i / 2) * cell + cell / 2);
            EXPECT_LE(std::abs(got.r - expected[i].r), c.tolerance) << i;
            EXPECT_LE(std::abs(got.g - expected[i].g), c.tolerance) << i;
            EXPECT_LE(std::abs(got.b - expected[i].b), c.tolerance) << i;
            EXPECT_EQ(got.a, 255) << i;
        }
    }
}

TEST(ModelImage, DamagedAndOversizedFilesAreRefusedWithTheirReason)
{
    const std::string png = EncodePNG(2, 2, kQuarters);
    const std::string jpeg = JPEGClaiming(16, 16);
    // 6168 × 6168 is under the 8192 limit, but the file holds 18 header bytes and 16 bytes of
    // pixels, 34 in all, so the claim must be compared with the file's length. A refused picture
    // must leave no pixels and a width of zero.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"PNG 60000 x 60000", PNGClaiming(60000, 60000), "60000 x 60000 pixels is larger than 8192 x 8192"},
        {"JPEG 60000 x 60000", JPEGClaiming(60000, 60000), "60000 x 60000 pixels is larger"},
        {"TGA 60000 x 2", TGAClaiming(60000, 2), "60000 x 2 pixels is larger"},
        {"TGA 6168 x 6168 in 34 bytes", TGAClaiming(6168, 6168), "claims more pixels than its file holds"},
        {"PNG cut short", png.substr(0, png.size() / 2), "the PNG file is damaged"},
        {"PNG signature only", png.substr(0, 8), "the PNG file is damaged"},
        {"JPEG cut after its header", jpeg.substr(0, jpeg.find("\xff\xda")), "the JPEG file is damaged"},
        {"text", "not a picture at all", "not a picture of a kind that can be read"},
        {"nothing", "", "not a picture of a kind that can be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelImage image;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0);
    }
}
