// Sounds of every layout and format converted into the wave files a sound member plays: a table of
// files of 1,001 frames of tones made by sox and by small writers here, each compared with sox's
// own 16-bit decode (or, where sox has no decoder, with libsndfile's), damaged files, and the
// soundconvert tool.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MemoryStream.h"
#include "SoundConverter.h"
#include "WaveBytes.h"
#include "WaveFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 1001;

std::string Output(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int end = pclose(pipe);
    status = WIFEXITED(end) ? WEXITSTATUS(end) : -1;
    return output;
}

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What a sound member plays of a wave file: its reader's format, frequency and samples, as 16-bit
// values (8-bit samples widened the way sox widens them).
struct Played {
    int channels = 0;
    int frequency = 0;
    std::vector<int> samples;
};

Played Play(const Bytes& wave)
{
    int format = 0, size = 0, frequency = 0;
    void* data = nullptr;
    String unplayable;
    LoadWaveFile(new MemoryStream(wave), "memory", format, data, size, frequency, unplayable);
    EXPECT_TRUE(unplayable.IsEmpty()) << unplayable.c_str();
    Played played;
    played.channels = format == kWaveMono8 || format == kWaveMono16 ? 1 : 2;
    played.frequency = frequency;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (format == kWaveMono8 || format == kWaveStereo8) {
        for (int i = 0; i < size; ++i) played.samples.push_back((bytes[i] - 128) * 256);
    } else {
        for (int i = 0; i + 1 < size; i += 2) played.samples.push_back(static_cast<int16_t>(LoadLE16(bytes + i)));
    }
    std::free(data);
    return played;
}

// sox's own decode of a file: 16-bit signed samples, rounded, without dither.
std::vector<int> SoxDecode(const std::string& path)
{
    int status = -1;
    const std::string raw = Output("sox -D '" + path + "' -b 16 -e signed-integer -t raw - 2>/dev/null", status);
    EXPECT_EQ(status, 0) << path;
    std::vector<int> samples;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        samples.push_back(static_cast<int16_t>(LoadLE16(reinterpret_cast<const unsigned char*>(raw.data()) + i)));
    return samples;
}

// libsndfile's own 16-bit decode, for the formats sox cannot read here.
std::vector<int> DecoderDecode(const std::string& path, int& channels)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_TRUE(file) << path << ": " << sf_strerror(nullptr);
    std::vector<int> samples;
    if (!file) return samples;
    channels = info.channels;
    std::vector<short> block(4096 * static_cast<size_t>(info.channels));
    sf_count_t read;
    while ((read = sf_readf_short(file, block.data(), 4096)) > 0)
        samples.insert(samples.end(), block.begin(), block.begin() + read * info.channels);
    sf_close(file);
    return samples;
}

// Stereo from the channels of a wave file's speaker order, with the ITU coefficients (centre and
// surrounds at -3 dB, LFE left out), scaled so that nothing clips.
std::vector<int> MixedDown(const std::vector<int>& samples, int channels)
{
    const double k = std::sqrt(0.5);
    std::vector<double> left, right;
    if (channels == 3) {
        left = {1, 0, k};  // front left, right, centre
        right = {0, 1, k};
    } else {
        left = {1, 0, k, 0, k, 0};  // front left, right, centre, LFE, back left, right
        right = {0, 1, k, 0, 0, k};
    }
    const double scale = 1 + k * (channels == 3 ? 1 : 2);
    std::vector<int> mixed;
    for (size_t frame = 0; frame + channels <= samples.size(); frame += channels) {
        double l = 0, r = 0;
        for (int c = 0; c < channels; ++c) {
            l += samples[frame + c] * left[c];
            r += samples[frame + c] * right[c];
        }
        mixed.push_back(static_cast<int>(std::lround(l / scale)));
        mixed.push_back(static_cast<int>(std::lround(r / scale)));
    }
    return mixed;
}

int LargestDifference(const std::vector<int>& a, const std::vector<int>& b)
{
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// A WAVE_FORMAT_EXTENSIBLE file of a tone, which sox writes only above 16 bits or 2 channels.
Bytes ExtensibleWave(uint16_t channels, uint32_t rate, uint16_t bits, bool isFloat)
{
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    Bytes format = FormatFields(0xFFFE, channels, rate, blockAlign, bits);
    // The size of the extension, the valid bits, the speaker mask (centre, or front left and
    // right), and the sub-format's GUID: PCM (1) or float (3).
    const unsigned char mask = channels == 1 ? 4 : 3;
    const unsigned char subFormat = isFloat ? 3 : 1;
    const unsigned char extension[24] = {22,   0,    static_cast<unsigned char>(bits),
                                         0,    mask, 0,
                                         0,    0,    subFormat,
                                         0,    0,    0,
                                         0,    0,    0x10,
                                         0,    0x80, 0,
                                         0,    0xaa, 0,
                                         0x38, 0x9b, 0x71};
    format.insert(format.end(), std::begin(extension), std::end(extension));
    Bytes samples;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int c = 0; c < channels; ++c) {
            const double value = 0.5 * std::sin(2 * M_PI * (440.0 + 220 * c) * frame / rate);
            samples.resize(samples.size() + bits / 8);
            unsigned char* at = &samples[samples.size() - bits / 8];
            if (isFloat) {
                const float f = static_cast<float>(value);
                uint32_t word;
                std::memcpy(&word, &f, 4);
                StoreLE32(at, word);
            } else {
                StoreLE16(at, static_cast<uint16_t>(std::lround(value * 32767)));
            }
        }
    }
    return RiffBytes({{"fmt ", format}, {"data", samples}});
}

// A tone written by libsndfile in one of the formats sox cannot write here (MP3, Opus).
bool WriteWithDecoder(const std::string& path, int format, int channels, int rate)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> samples;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * frame / rate)));
    }
    sf_writef_float(file, samples.data(), kFrames);
    sf_close(file);
    return true;
}

class SoundConverter : public testing::Test {
  protected:
    void SetUp() override { fs::create_directories(m_folder); }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    // A file of 1,001 frames at `rate` made by sox: `layout` is what goes before the file name, and
    // each channel carries a tone of its own.
    std::string Sox(const std::string& name, int rate, int channels, const std::string& layout)
    {
        std::string tones;
        for (int c = 0; c < channels; ++c) tones += " sine " + std::to_string(440 + 110 * c);
        const std::string shape = "-r " + std::to_string(rate) + " -c " + std::to_string(channels);
        int status = -1;
        Output("sox " + shape + " -n " + shape + " " + layout + " '" + Path(name) + "' synth " +
                   std::to_string(kFrames) + "s" + tones + " gain -6 2>&1",
               status);
        EXPECT_EQ(status, 0) << name;
        return Path(name);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    const std::string m_folder =
        (fs::temp_directory_path() / ("soundconvert-test-" + std::to_string(getpid()))).string();
};

}  // namespace

// Every row: after conversion the member plays the file's rate, mono as mono, stereo (or a mix-down
// of more channels) as stereo, and samples within one step of the peer's 16-bit decode; what the
// member played already is kept byte for byte.
TEST_F(SoundConverter, EveryLayoutPlaysAsThePeerDecodesIt)
{
    struct Row {
        std::string name;
        std::string path;
        int channels;  // of the file
        int frequency;
        bool keptAsIs;
    };
    const std::vector<Row> rows = {
        {"8-bit mono", Sox("mono8.wav", 11025, 1, "-b 8"), 1, 11025, true},
        {"16-bit mono", Sox("mono16.wav", 22050, 1, "-b 16"), 1, 22050, true},
        {"16-bit stereo", Sox("stereo16.wav", 44100, 2, "-b 16"), 2, 44100, true},
        {"24-bit mono (extensible)", Sox("mono24.wav", 48000, 1, "-b 24"), 1, 48000, false},
        {"32-bit stereo (extensible)", Sox("stereo32.wav", 96000, 2, "-b 32"), 2, 96000, false},
        {"32-bit float mono", Sox("float32.wav", 44100, 1, "-b 32 -e floating-point"), 1, 44100, false},
        {"64-bit float stereo", Sox("float64.wav", 8000, 2, "-b 64 -e floating-point"), 2, 8000, false},
        {"16-bit 3 channels (extensible)", Sox("three16.wav", 44100, 3, "-b 16"), 3, 44100, false},
        {"24-bit 5.1 (extensible)", Sox("six24.wav", 48000, 6, "-b 24"), 6, 48000, false},
        {"24-bit mono, plain header", Sox("plain24.wav", 48000, 1, "-b 24 -t wavpcm"), 1, 48000, false},
        {"32-bit stereo, plain header", Sox("plain32.wav", 44100, 2, "-b 32 -t wavpcm"), 2, 44100, false},
        {"16-bit 3 channels, plain header", Sox("plain3.wav", 22050, 3, "-b 16 -t wavpcm"), 3, 22050, false},
        {"16-bit stereo, extensible", Write("ext16.wav", ExtensibleWave(2, 44100, 16, false)), 2, 44100, false},
        {"32-bit float mono, extensible", Write("extfloat.wav", ExtensibleWave(1, 32000, 32, true)), 1, 32000, false},
        {"FLAC 16-bit stereo", Sox("stereo.flac", 44100, 2, "-b 16"), 2, 44100, false},
        {"FLAC 24-bit mono", Sox("mono24.flac", 48000, 1, "-b 24"), 1, 48000, false},
        {"Ogg Vorbis stereo", Sox("stereo.ogg", 44100, 2, ""), 2, 44100, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes wave;
        SoundConversion result;
        std::string error;
        ASSERT_TRUE(ConvertSound(FileBytes(row.path), wave, result, error)) << error;
        EXPECT_EQ(result.keptAsIs, row.keptAsIs);
        if (row.keptAsIs) {
            EXPECT_EQ(wave, FileBytes(row.path));
        }
        const Played played = Play(wave);
        EXPECT_EQ(played.channels, std::min(row.channels, 2));
        EXPECT_EQ(played.frequency, row.frequency);
        std::vector<int> expected = SoxDecode(row.path);
        if (row.channels > 2) expected = MixedDown(expected, row.channels);
        ASSERT_EQ(played.samples.size(), expected.size());
        EXPECT_EQ(played.samples.size(), static_cast<size_t>(kFrames * played.channels));
        EXPECT_LE(LargestDifference(played.samples, expected), 1);
    }
}

// MP3 and Opus, which sox cannot read here, written by libsndfile itself: the member plays the
// decoder's own 16-bit output within a step, at the file's rate and channel count.
TEST_F(SoundConverter, MpegAndOpusPlayAsTheDecoderReadsThem)
{
    const struct {
        const char* name;
        int format, channels, rate;
    } rows[] = {
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100},
        {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 1, 48000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!WriteWithDecoder(Path(row.name), row.format, row.channels, row.rate)) {
            GTEST_SKIP() << "this libsndfile cannot write " << row.name;
        }
        Bytes wave;
        SoundConversion result;
        std::string error;
        ASSERT_TRUE(ConvertSound(FileBytes(Path(row.name)), wave, result, error)) << error;
        const Played played = Play(wave);
        EXPECT_EQ(played.channels, row.channels);
        EXPECT_EQ(played.frequency, row.rate);
        int channels = 0;
        const std::vector<int> expected = DecoderDecode(Path(row.name), channels);
        EXPECT_EQ(played.samples.size(), expected.size());
        EXPECT_GE(played.samples.size(), static_cast<size_t>(kFrames * row.channels));
        EXPECT_LE(LargestDifference(played.samples, expected), 1);
    }
}

// Float samples beyond full scale are held at its ends, and one that is no number is silence.
TEST_F(SoundConverter, FloatSamplesOutOfRangeAreHeldAndNoNumberIsSilence)
{
    const float values[] = {std::nanf(""), INFINITY, -INFINITY, 2.0f, -2.0f, 0.5f, -1.0f};
    const int expected[] = {0, 32767, -32768, 32767, -32768, 16384, -32768};
    Bytes samples(sizeof values);
    for (size_t i = 0; i < std::size(values); ++i) {
        uint32_t word;
        std::memcpy(&word, &values[i], 4);
        StoreLE32(&samples[4 * i], word);
    }
    Bytes wave;
    SoundConversion result;
    std::string error;
    ASSERT_TRUE(
        ConvertSound(RiffBytes({{"fmt ", FormatFields(3, 1, 8000, 4, 32)}, {"data", samples}}), wave, result, error))
        << error;
    EXPECT_EQ(Play(wave).samples, std::vector<int>(std::begin(expected), std::end(expected)));
}

// A wave file whose chunks the member's reader would take differently from a plain reading (a
// second format after the samples, a second block of samples, a RIFF size ending before them) is
// never kept as it is: what is stored plays whole, as the converter said.
TEST_F(SoundConverter, UnusualChunkLayoutsAreWrittenAnew)
{
    const Bytes mono8 = FormatFields(1, 1, 8000, 1, 8);
    const Bytes stereo16 = FormatFields(1, 2, 8000, 4, 16);
    const Bytes samples = PatternBytes(64);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"a second format after the samples", RiffBytes({{"fmt ", stereo16}, {"data", samples}, {"fmt ", mono8}})},
        {"two blocks of samples", RiffBytes({{"fmt ", stereo16}, {"data", samples}, {"data", PatternBytes(8)}})},
        {"a RIFF size ending before the samples", RiffBytes({{"fmt ", stereo16}, {"data", samples}}, 4 + 8 + 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes wave;
        SoundConversion result;
        std::string error;
        if (!ConvertSound(c.file, wave, result, error)) continue;  // refused with a reason is fine too
        EXPECT_FALSE(result.keptAsIs);
        const Played played = Play(wave);
        EXPECT_EQ(played.channels, result.channels);
        EXPECT_EQ(played.frequency, result.frequency);
        EXPECT_EQ(played.samples.size(), static_cast<size_t>(result.frames * result.channels));
    }
}

// What cannot be read as a sound is refused with the reason, and gives nothing.
TEST_F(SoundConverter, DamagedAndFakeFilesAreRefusedWithTheirReason)
{
    const Bytes stereo16 = FileBytes(Sox("whole16.wav", 44100, 2, "-b 16"));
    const Bytes mono24 = FileBytes(Sox("whole24.wav", 48000, 1, "-b 24"));
    const Bytes flac = FileBytes(Sox("whole.flac", 44100, 1, "-b 16"));
    const struct {
        const char* what;
        Bytes file;
        const char* reason;  // a part of the reason; empty: the decoder's own words
    } cases[] = {
        {"11 bytes of text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}, ""},
        {"a 16-bit wave cut after 100 bytes", Bytes(stereo16.begin(), stereo16.begin() + 100), "it is cut off"},
        {"a 24-bit wave cut after 100 bytes", Bytes(mono24.begin(), mono24.begin() + 100), "it is cut off"},
        {"a wave cut inside its header", Bytes(stereo16.begin(), stereo16.begin() + 30), "cut off"},
        {"an empty file", Bytes(), "the file is empty"},
        {"a wave without samples", RiffBytes({{"fmt ", FormatFields(1, 1, 8000, 2, 16)}}), "no \"data\" chunk"},
        {"a wave with no sound in its samples", RiffBytes({{"fmt ", FormatFields(1, 1, 8000, 2, 16)}, {"data", {}}}),
         "holds no sound"},
        {"a rate of 0", RiffBytes({{"fmt ", FormatFields(1, 1, 0, 2, 16)}, {"data", PatternBytes(64)}}), "rate of 0"},
        {"a FLAC header alone", Bytes(flac.begin(), flac.begin() + 42), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes wave{1, 2, 3};
        SoundConversion result;
        std::string error;
        EXPECT_FALSE(ConvertSound(c.file, wave, result, error));
        EXPECT_TRUE(wave.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(SoundConverter, TheToolWritesTheWaveFileOrSaysWhyNot)
{
    const std::string tool = std::string(std::getenv("SOLVANE_APP_DIR")) + "/tools/soundconvert";
    int status = -1;
    const std::string flac = Sox("tone.flac", 48000, 2, "-b 24");
    const std::string said = Output(tool + " '" + flac + "' '" + Path("tone.wav") + "' 2>&1", status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("stereo, 48000 Hz, 1001 frames"), std::string::npos) << said;
    EXPECT_EQ(Play(FileBytes(Path("tone.wav"))).samples.size(), 2002u);

    const std::string fake = Write("fake.wav", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    const std::string refused = Output(tool + " --quiet '" + fake + "' '" + Path("fake-out.wav") + "' 2>&1", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(refused.rfind("soundconvert: " + fake + " cannot be converted: ", 0), 0u) << refused;
    EXPECT_FALSE(fs::exists(Path("fake-out.wav")));

    for (const char* arguments : {"", "one", "a b c", "--loud a b"}) {
        Output(tool + " " + arguments + " 2>/dev/null", status);
        EXPECT_EQ(status, 2) << arguments;
    }
    EXPECT_NE(Output(tool + " --help", status).find("Usage: soundconvert"), std::string::npos);
    EXPECT_EQ(status, 0);
}
