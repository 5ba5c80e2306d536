// soundconvert: converts a sound file (WAVE of any sample width, float, extensible header or channel
// count; FLAC, Ogg Vorbis, Opus, MP3) into the plain wave file a Solvane sound member plays. The
// authoring program runs it when a sound is inserted into the cast list; authors and scripts can
// run it themselves.
#include <cstdio>
#include <string>
#include <vector>

#include "SoundConverter.h"
#include "ToolArguments.h"

namespace {

const char kUsage[] =
    "Usage: soundconvert [--quiet] IN OUT.wav\n"
    "Converts the sound file IN (WAVE of 8 to 32 bits, 32- or 64-bit float, extensible header,\n"
    "any channel count; FLAC, Ogg Vorbis, Opus, MP3) into the wave file OUT.wav that Solvane's\n"
    "sound members play: 16-bit PCM at IN's own rate, rounded without dither, mono kept mono and\n"
    "more than two channels mixed down to stereo. A WAVE of 8- or 16-bit PCM with one or two\n"
    "channels is copied byte for byte.\n"
    "\n"
    "  --quiet  print nothing on success\n"
    "  --help   print this help\n"
    "\n"
    "Exit status: 0 when OUT.wav was written, 1 when IN cannot be read as a sound or OUT.wav\n"
    "cannot be written (the reason goes to standard error), 2 on a usage error.\n";

}  // namespace

int main(int argc, char** argv)
{
    ToolArguments arguments;
    if (const std::optional<int> status = ReadToolArguments(argc, argv, "soundconvert", kUsage, {"--quiet"}, arguments))
        return *status;
    const bool quiet = arguments.Has("--quiet");
    const std::vector<const char*>& files = arguments.files;
    if (files.size() != 2) {
        std::fprintf(stderr, "soundconvert: %s\n%s",
                     files.size() < 2 ? "give an input and an output file" : "too many files", kUsage);
        return 2;
    }
    SoundConversion result;
    std::string error;
    if (!ConvertSoundFile(files[0], files[1], result, error)) {
        std::fprintf(stderr, "soundconvert: %s cannot be converted: %s\n", files[0], error.c_str());
        return 1;
    }
    if (!quiet) {
        std::printf("%s: %s, %d Hz, %lld frames%s\n", files[1], result.channels == 1 ? "mono" : "stereo",
                    result.frequency, static_cast<long long>(result.frames),
                    result.keptAsIs             ? " (copied as it is)"
                    : result.sourceChannels > 2 ? " (mixed down from more channels)"
                                                : "");
    }
    return 0;
}
