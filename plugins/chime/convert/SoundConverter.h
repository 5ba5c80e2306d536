// SoundConverter: turns a sound file of the formats authors have (WAVE of any PCM width, float or
// extensible header and any channel count; FLAC, Ogg Vorbis, Opus, MP3) into the wave file a sound
// member stores and plays: 8- or 16-bit PCM with a plain header, mono or stereo. Only the
// authoring program converts, on import; projects and viewers keep reading plain wave files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a conversion found and gave.
struct SoundConversion {
    bool keptAsIs = false;   // the file already was a wave file the sound member plays: kept byte for byte
    int channels = 0;        // of the sound given: 1 or 2
    int frequency = 0;       // samples per second, the file's own
    int64_t frames = 0;      // sample frames given
    int sourceChannels = 0;  // of the file read; above 2 they were mixed down to stereo
};

// Reads the sound file `input` and gives in `wave` the wave file a sound member plays. A plain
// PCM wave file of 8 or 16 bits with one or two channels is kept as it is; anything else is
// decoded and written as 16-bit PCM, rounded without dither, with mono kept mono and more than two
// channels mixed down to stereo. False with `error` set to why the file cannot be used (the
// decoder's own reason where it gives one); `wave` is then empty.
bool ConvertSound(const std::vector<unsigned char>& input, std::vector<unsigned char>& wave, SoundConversion& result,
                  std::string& error);

// ConvertSound from the file at `inputPath` to the file at `outputPath`; nothing is left at
// `outputPath` when the sound or the output cannot be written.
bool ConvertSoundFile(const std::string& inputPath, const std::string& outputPath, SoundConversion& result,
                      std::string& error);
