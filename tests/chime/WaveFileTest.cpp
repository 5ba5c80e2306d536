/*
 * Checks the wave reader LoadWaveFile four ways: against the system's sample sounds as soxi
 * describes them, against the test files sox made, against files written byte by byte with
 * WaveBytes, and against damaged or hostile layouts. Read makes one call and gathers what it
 * returns. ReadBytes feeds it from memory through a MemoryStream, and ReadDisk gives it only a
 * path. Per the tests, a reader that finds nothing usable leaves mono 16-bit at 22050 Hz with size
 * 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DiskFile.h"
#include "MemoryStream.h"
#include "WaveBytes.h"
#include "WaveFile.h"

namespace {

// What one LoadWaveFile call gave back. Size starts at -1, which no case expects, so a call that
// never sets it fails every size check.
struct Wave {
    int format = 0;
    int size = -1;
    int frequency = 0;
    Bytes samples;
    bool tailIsZero = true;  // the 31 bytes after the samples
    std::string unplayable;
};

// The tail check reads bytes size to size+30 of the returned buffer, so each call that returns
// data needs the reader to have allocated at least 31 bytes beyond the samples.
Wave Read(Pointer<QVFile> file, const char* path)
{
    Wave wave;
    void* data = nullptr;
    String unplayable;
    LoadWaveFile(file, path, wave.format, data, wave.size, wave.frequency, unplayable);
    wave.unplayable = unplayable.c_str();
    // With no buffer, samples stay empty and tailIsZero stays true.
    if (data) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        wave.samples.assign(bytes, bytes + wave.size);
        for (int i = 0; i < 31; ++i) wave.tailIsZero &= bytes[wave.size + i] == 0;
    }
    // The caller owns the buffer and frees it with std::free; freeing a null pointer does nothing.
    std::free(data);
    return wave;
}

Wave ReadBytes(const Bytes& bytes)
{
    return Read(new MemoryStream(bytes), "memory");
}

Wave ReadDisk(const std::string& path)
{
    // With no stream, the reader opens the path itself.
    return Read(nullptr, path.c_str());
}

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What sox itself says about a file: `soxi -OPTION`.
long Soxi(const char* option, const std::string& path)
{
    const std::string command = std::string("soxi ") + option + " '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // -1 stands for soxi failing to run or printing no number, which then fails the comparisons.
    long value = -1;
    if (pipe) {
        if (std::fscanf(pipe, "%ld", &value) != 1) value = -1;
        pclose(pipe);
    }
    return value;
}

std::string DataFile(const char* name)
{
    return std::string(CHIME_DATA_DIR "/") + name;
}

}  // namespace

TEST(WaveFiles, TheAlsaSamplesLoadWithTheFormatAndFrequencySoxReads)
{
    const std::filesystem::path folder = "/usr/share/sounds/alsa";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "alsa-utils is not installed";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") continue;
        ++files;
        const std::string path = entry.path().string();
        // The size check below treats soxi -s as frames: a mono 16-bit file of 1,000 frames should
        // give 1000 * 1 * 16 / 8 = 2,000 bytes.
        const long channels = Soxi("-c", path), bits = Soxi("-b", path);
        const Wave wave = ReadDisk(path);
        // Any width other than 8 bits is expected as a 16-bit format, and any channel count other
        // than 1 as stereo.
        EXPECT_EQ(wave.format,
                  channels == 1 ? (bits == 8 ? kWaveMono8 : kWaveMono16) : (bits == 8 ? kWaveStereo8 : kWaveStereo16))
            << path;
        EXPECT_EQ(wave.frequency, Soxi("-r", path)) << path;
        EXPECT_EQ(wave.size, Soxi("-s", path) * channels * bits / 8) << path;
    }
    // Keeps a folder holding no wave files from passing without checking anything.
    EXPECT_GT(files, 0);
}

TEST(WaveFiles, SoxFilesGiveTheirLayoutOrTheDefaults)
{
    const struct {
        const char* file;
        int format, frequency, size;
    } cases[] = {
        {"mono8.wav", kWaveMono8, 11025, 25},          // odd-sized data, followed by its pad byte
        {"stereo16.wav", kWaveStereo16, 44100, 1764},  // 441 frames of 4 bytes
        {"float.wav", kWaveMono16, 22050, 0},          // format tag 3: no samples
    };
    for (const auto& c : cases) {
        const std::string path = DataFile(c.file);
        const Wave wave = ReadDisk(path);
        EXPECT_EQ(wave.format, c.format) << c.file;
        EXPECT_EQ(wave.frequency, c.frequency) << c.file;
        ASSERT_EQ(wave.size, c.size) << c.file;
        // sox writes the 44-byte canonical header for PCM, so the samples start at byte 44.
        const Bytes file = FileBytes(path);
        // The float file has no samples to compare.
        if (c.size) {
            EXPECT_EQ(wave.samples, Bytes(file.begin() + 44, file.begin() + 44 + c.size)) << c.file;
        }
        EXPECT_TRUE(wave.tailIsZero) << c.file;
    }
}

TEST(WaveFiles, ChunksBetweenFormatAndDataAreSkippedPadBytesIncluded)
{
    // The sox file's own "fmt " and "data" chunks with a sampler chunk and an odd-sized note
    // between them.
    const Bytes sox = FileBytes(DataFile("mono8.wav"));
    // The canonical layout puts the "fmt " header at 12, its 16 fields at 20 to 36 and the "data"
    // header at 36 to 44; the rebuilt file below depends on these offsets.
    ASSERT_EQ(std::string(sox.begin() + 12, sox.begin() + 16), "fmt ");
    ASSERT_EQ(std::string(sox.begin() + 36, sox.begin() + 40), "data");
    const Bytes samples(sox.begin() + 44, sox.begin() + 44 + 25);
    // RiffBytes pads the 3-byte note to 4 bytes, so the reader must skip the pad byte to find
    // "data".
    const Bytes file = RiffBytes({{"fmt ", Bytes(sox.begin() + 20, sox.begin() + 36)},
                                  {"smpl", PatternBytes(36, 90)},
                                  {"note", {'o', 'd', 'd'}},
                                  {"data", samples}});
    const Wave wave = ReadBytes(file);
    EXPECT_EQ(wave.format, kWaveMono8);
    EXPECT_EQ(wave.frequency, 11025);
    EXPECT_EQ(wave.samples, samples);
}

TEST(WaveFiles, NothingToReadGivesTheDefaults)
{
    // Both an empty path and a missing file give the defaults.
    for (const char* path : {"", "/nonexistent/door.wav"}) {
        const Wave wave = ReadDisk(path);
        EXPECT_EQ(wave.format, kWaveMono16) << path;
        EXPECT_EQ(wave.frequency, 22050) << path;
        EXPECT_EQ(wave.size, 0) << path;
        EXPECT_TRUE(wave.samples.empty()) << path;
    }
}

// Damaged and hostile files: each reads only bytes the file holds, in whole blocks, never more
// than it has, and the walk over the chunks always ends.
TEST(WaveFiles, HostileFilesReadOnlyWhatIsThere)
{
    const Bytes stereo = FormatFields(1, 2, 8000, 4, 16);
    const Bytes samples = PatternBytes(64);
    const Bytes whole = RiffBytes({{"fmt ", stereo}, {"data", samples}});
    // Worked sizes. The whole file is 12 + 8 + 16 + 8 + 64 = 108 bytes, with samples from byte 44.
    // Cutting 10 bytes leaves 54 sample bytes, which rounds down to 52, thirteen blocks of 4.
    // Cutting at 41 lands inside the data header, so no samples are read. A RIFF size of 28 covers
    // only "WAVE" and the format chunk. Sixty-two bytes at block align 4 give 60, and a later
    // format changes only the reported layout, not how many bytes are read.
    const struct {
        const char* what;
        Bytes file;
        int format, frequency;
        size_t size;  // the first `size` bytes of `samples` are read
    } cases[] = {
        {"data before any format", RiffBytes({{"data", samples}, {"fmt ", stereo}}), kWaveStereo16, 8000, 0},
        {"block align 0", RiffBytes({{"fmt ", FormatFields(1, 2, 8000, 0, 16)}, {"data", samples}}), kWaveStereo16,
         8000, 0},
        {"data ending in part of a block, then a new format",
         RiffBytes({{"fmt ", stereo},
                    {"data", Bytes(samples.begin(), samples.begin() + 62)},
                    {"fmt ", FormatFields(1, 1, 11025, 1, 8)}}),
         kWaveMono8, 11025, 60},
        {"data size beyond the file", RiffBytes({{"fmt ", stereo}, {"data", samples, 0x7ffffff0}}), kWaveStereo16, 8000,
         64},
        {"data size 0xffffffff", RiffBytes({{"fmt ", stereo}, {"data", samples, 0xffffffff}}), kWaveStereo16, 8000, 64},
        {"format size 0xffffffff", RiffBytes({{"fmt ", stereo, 0xffffffff}, {"data", samples}}), kWaveStereo16, 8000,
         0},
        {"format shorter than its fields",
         RiffBytes({{"fmt ", Bytes(stereo.begin(), stereo.begin() + 8)}, {"data", samples}}), kWaveMono16, 22050, 0},
        {"file cut inside its header", Bytes(whole.begin(), whole.begin() + 10), kWaveMono16, 22050, 0},
        {"file cut inside a chunk header", Bytes(whole.begin(), whole.begin() + 41), kWaveStereo16, 8000, 0},
        {"file cut inside the samples", Bytes(whole.begin(), whole.end() - 10), kWaveStereo16, 8000, 52},
        {"RIFF size ending before the data", RiffBytes({{"fmt ", stereo}, {"data", samples}}, 4 + 8 + 16),
         kWaveStereo16, 8000, 0},
        {"RIFF size 0xffffffff", RiffBytes({{"fmt ", stereo}, {"data", samples}}, 0xffffffff), kWaveStereo16, 8000, 64},
        {"a later data chunk replaces an earlier one",
         RiffBytes({{"fmt ", stereo}, {"data", PatternBytes(8, 200)}, {"data", samples}}), kWaveStereo16, 8000, 64},
    };
    for (const auto& c : cases) {
        const Wave wave = ReadBytes(c.file);
        EXPECT_EQ(wave.format, c.format) << c.what;
        EXPECT_EQ(wave.frequency, c.frequency) << c.what;
        // Expected samples are always a prefix of the same 64 pattern bytes, so any read beyond
        // the file or a misplaced read shows as a mismatch.
        EXPECT_EQ(wave.samples, Bytes(samples.begin(), samples.begin() + c.size)) << c.what;
        EXPECT_EQ(wave.size, static_cast<int>(c.size)) << c.what;
    }
}

// Layouts the four sample formats cannot carry are not read as noise: no samples, and a word on
// what the file holds, which the member reports when its project opens.
TEST(WaveFiles, LayoutsTheFormatsCannotCarryGiveNoSamplesAndSayWhatTheyHold)
{
    // Ninety-six bytes is a whole number of blocks of 3, 4, 6 and 8, so any layout that is
    // accepted reads all of them.
    const Bytes samples = PatternBytes(96);
    const struct {
        Bytes format;
        const char* unplayable;
    } cases[] = {
        {FormatFields(1, 1, 48000, 3, 24), "24-bit samples"},
        {FormatFields(1, 2, 48000, 8, 32), "32-bit samples"},
        {FormatFields(1, 3, 48000, 6, 16), "3 channels"},
        {FormatFields(3, 1, 48000, 4, 32), "32-bit floating-point samples"},
        {FormatFields(0xFFFE, 2, 48000, 4, 16), "samples under an extensible format header"},
        {FormatFields(2, 1, 8000, 256, 4), "samples of format 2, which is not PCM"},
        {FormatFields(1, 2, 48000, 4, 16), ""},
        {FormatFields(1, 1, 8000, 1, 8), ""},
    };
    for (const auto& c : cases) {
        const Wave wave = ReadBytes(RiffBytes({{"fmt ", c.format}, {"data", samples}}));
        EXPECT_EQ(wave.unplayable, c.unplayable);
        // An empty word means playable, with all 96 bytes; any word means no samples at all.
        EXPECT_EQ(wave.size, *c.unplayable ? 0 : 96) << c.unplayable;
    }
}
