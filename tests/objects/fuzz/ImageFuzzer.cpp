// The fuzzing target of the picture decoders: any bytes are decoded as a model's picture, which
// must come back without a crash, a leak or undefined behaviour, either refused with a reason or
// with pixels of a size within the limits, every one of them readable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ModelImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelImage image;
    std::string error;
    if (!DecodeModelImage(data, size, image, error)) {
        if (error.empty() || image.pixels) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxModelImageSide || image.height > kMaxModelImageSide)
        std::abort();
    // Reading the last pixel touches the end of the buffer the size promises.
    const size_t last = (size_t(image.width) * size_t(image.height) - 1) * 4;
    volatile unsigned char sum = image.pixels[0] ^ image.pixels[last + 3];
    (void)sum;
    return 0;
}
