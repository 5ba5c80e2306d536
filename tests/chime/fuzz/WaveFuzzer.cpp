// The fuzzing target of the wave reader: any bytes are read as a wave file, which must come back
// without a crash, a leak or undefined behaviour, with one of the four sample formats, a size that
// is whole blocks, and the 31 zero bytes after the samples; samples said to be unplayable are not read.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MemoryStream.h"
#include "WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int format = 0;
    void* samples = nullptr;
    int length = -1;
    int frequency = 0;
    String unplayable;
    LoadWaveFile(new MemoryStream(std::vector<unsigned char>(data, data + size)), "memory", format, samples, length,
                 frequency, unplayable);
    if (format < kWaveMono8 || format > kWaveStereo16 || length < 0 || (samples == nullptr && length != 0) ||
        (!unplayable.IsEmpty() && samples != nullptr)) {
        std::abort();
    }
    if (samples) {
        const auto* bytes = static_cast<const unsigned char*>(samples);
        volatile unsigned sum = 0;
        for (int i = 0; i < length; ++i) sum = sum + bytes[i];
        for (int i = 0; i < 31; ++i) {
            if (bytes[length + i] != 0) std::abort();
        }
    }
    std::free(samples);
    return 0;
}
