// The RIFF WAVE reader of the sound plug-in: finds the sample format, the frequency and the PCM
// samples of a wave file, whatever else the file holds, and never trusts a size it states.
#pragma once

#include "QVFile.h"

// The sound library's format codes for the four PCM layouts a wave member can hand over.
enum WaveSampleFormat {
    kWaveMono8 = 0x1100,
    kWaveMono16 = 0x1101,
    kWaveStereo8 = 0x1102,
    kWaveStereo16 = 0x1103,
};

// Reads the file named `path` through `file` (a new DiskFile when null). Before anything is read
// the results are the defaults: 16-bit mono, no data, size 0, 22050 Hz; they stay so for an empty
// path, a file that cannot be opened, or one without PCM ("fmt " format tag 1). `data` receives
// `size` sample bytes that were really read from the file (whole blocks only), followed by 31 zero
// bytes; the caller releases it with std::free. Samples of a layout the four formats cannot carry
// (24 or 32 bits, float, an extensible header, more than two channels) are not read: `unplayable`
// then says what the file holds ("24-bit samples"), and is empty otherwise.
TARN_EXPORT void LoadWaveFile(Pointer<QVFile> file, const String& path, int& format, void*& data, int& size,
                              int& frequency, String& unplayable);
