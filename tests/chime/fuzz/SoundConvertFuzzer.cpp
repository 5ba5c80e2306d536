// The fuzzing target of the sound converter: any bytes are read as a sound file of any format the
// decoder knows, which must come back without a crash, a leak or undefined behaviour, either
// refused with a reason or as a wave file the sound member plays whole: mono or stereo samples
// that its reader takes without a word.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "MemoryStream.h"
#include "SoundConverter.h"
#include "WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> wave;
    SoundConversion result;
    std::string error;
    if (!ConvertSound(std::vector<unsigned char>(data, data + size), wave, result, error)) {
        if (error.empty() || !wave.empty()) std::abort();
        return 0;
    }
    if (result.channels < 1 || result.channels > 2 || result.frames < 1) std::abort();
    int format = 0, length = 0, frequency = 0;
    void* samples = nullptr;
    String unplayable;
    LoadWaveFile(new MemoryStream(wave), "memory", format, samples, length, frequency, unplayable);
    const bool stereo = format == kWaveStereo8 || format == kWaveStereo16;
    if (!unplayable.IsEmpty() || !samples || frequency != result.frequency || stereo != (result.channels == 2)) {
        std::abort();
    }
    std::free(samples);
    return 0;
}
