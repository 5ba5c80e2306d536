// Writes the seed corpus of the wave reader's fuzzing target into the folder named: small files
// of each sample layout, chunks out of order and padded, and a stated size past the end.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../WaveBytes.h"

namespace {

void Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s FOLDER\nWrites the seed corpus of the wave reader's fuzzing target.\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Write(folder, "mono8.wav", RiffBytes({{"fmt ", FormatFields(1, 1, 11025, 1, 8)}, {"data", PatternBytes(9)}}));
    Write(folder, "stereo16.wav", RiffBytes({{"fmt ", FormatFields(1, 2, 44100, 4, 16)}, {"data", PatternBytes(16)}}));
    Write(
        folder, "data-first.wav",
        RiffBytes({{"LIST", PatternBytes(3)}, {"data", PatternBytes(8)}, {"fmt ", FormatFields(1, 1, 22050, 2, 16)}}));
    Write(folder, "overlong.wav",
          RiffBytes({{"fmt ", FormatFields(1, 2, 8000, 2, 8)}, {"data", PatternBytes(6), 1000}}, 5000));
    Write(folder, "float.wav", RiffBytes({{"fmt ", FormatFields(3, 1, 44100, 4, 32)}, {"data", PatternBytes(8)}}));
    return 0;
}
