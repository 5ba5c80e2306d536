#include "SoundConverter.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "LittleEndian.h"

namespace {

constexpr unsigned kPcmTag = 1;
// The sound member hands its samples to the sound library with an int size, and a project
// element must hold them: a conversion that would give more is refused.
constexpr int64_t kMaxDataBytes = int64_t(1) << 30;
// A file read for conversion: twice that, room for 32-bit samples becoming 16-bit ones.
constexpr int64_t kMaxInputBytes = kMaxDataBytes * 2;
// Rates beyond this are no sound a person hears; they would only overflow the member's frequency.
constexpr int kMaxFrequency = 768000;
// Samples decoded at a time, whatever the channel count (a file may state up to 1,024 channels).
constexpr sf_count_t kBlockSamples = 32768;
const double kHalfPower = std::sqrt(0.5);

// The parts of a RIFF WAVE file that decide whether the sound member plays it as it is.
struct RiffWave {
    int formats = 0;  // "fmt " chunks
    int datas = 0;    // "data" chunks
    bool formatBeforeData = false;
    // The member's reader ends its walk where the RIFF size says the file ends; a "data" chunk
    // behind that is not read.
    bool dataWithinRiffSize = false;
    unsigned tag = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
    uint32_t frequency = 0, dataSize = 0;
};

bool IsRiffWave(const std::vector<unsigned char>& file)
{
    return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 &&
           std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

// Walks the chunks of a RIFF WAVE file; an empty answer, or why its samples cannot all be read.
// A chunk after the samples that is cut off (a tag list, a cue list) costs nothing and is let go.
std::string WalkRiffWave(const std::vector<unsigned char>& file, RiffWave& wave)
{
    // What the RIFF size leaves for chunks, counted down as the member's reader counts it.
    int64_t remaining = ((static_cast<int64_t>(LoadLE32(file.data() + 4)) + 1) & ~int64_t(1)) - 4;
    size_t position = 12;
    while (position + 8 <= file.size()) {
        const unsigned char* header = file.data() + position;
        const uint32_t size = LoadLE32(header + 4);
        const size_t body = position + 8;
        const size_t there = file.size() - body;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16) return "its \"fmt \" chunk is shorter than the format it must hold";
            if (there < 16) return "it is cut off inside its \"fmt \" chunk";
            const unsigned char* fields = file.data() + body;
            ++wave.formats;
            wave.tag = LoadLE16(fields);
            wave.channels = LoadLE16(fields + 2);
            wave.frequency = LoadLE32(fields + 4);
            wave.blockAlign = LoadLE16(fields + 12);
            wave.bitsPerSample = LoadLE16(fields + 14);
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (size > there) {
                return "it is cut off: its \"data\" chunk should hold " + std::to_string(size) +
                       " bytes of sound, the file holds " + std::to_string(there) + " of them";
            }
            wave.formatBeforeData = wave.formats > 0;
            wave.dataWithinRiffSize = remaining != 0;
            ++wave.datas;
            wave.dataSize = size;
        }
        if (size > there) break;
        if (remaining != 0) remaining -= 8 + ((static_cast<int64_t>(size) + 1) & ~int64_t(1));
        position = body + size + (size & 1);
    }
    if (wave.formats == 0) return "it has no \"fmt \" chunk saying how its sound is stored";
    if (wave.datas == 0) return "it has no \"data\" chunk, or it is cut off before it";
    return std::string();
}

// Whether the sound member reads these samples as they are: its reader knows 8 and 16 bits, mono
// and stereo, of a plain PCM header. Anything unusual about the chunks (a second format or a
// second block of samples, a RIFF size that ends before them) is left to the decoder, which
// writes the sound anew in the plain layout.
bool PlaysAsIs(const RiffWave& wave)
{
    return wave.formats == 1 && wave.datas == 1 && wave.formatBeforeData && wave.dataWithinRiffSize &&
           wave.tag == kPcmTag && (wave.channels == 1 || wave.channels == 2) &&
           (wave.bitsPerSample == 8 || wave.bitsPerSample == 16) &&
           wave.blockAlign == wave.channels * wave.bitsPerSample / 8;
}

// libsndfile reads the file from memory through these.
struct MemoryInput {
    const std::vector<unsigned char>* bytes;
    sf_count_t position = 0;
};

sf_count_t InputLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryInput*>(user)->bytes->size());
}

sf_count_t InputSeek(sf_count_t offset, int whence, void* user)
{
    auto* input = static_cast<MemoryInput*>(user);
    const sf_count_t size = InputLength(user);
    sf_count_t base = whence == SEEK_CUR ? input->position : whence == SEEK_END ? size : 0;
    if (offset > size || offset < -size) return -1;
    const sf_count_t position = base + offset;
    if (position < 0 || position > size) return -1;
    input->position = position;
    return position;
}

sf_count_t InputRead(void* target, sf_count_t count, void* user)
{
    auto* input = static_cast<MemoryInput*>(user);
    const sf_count_t left = InputLength(user) - input->position;
    const sf_count_t taken = std::max<sf_count_t>(0, std::min(count, left));
    if (taken > 0) std::memcpy(target, input->bytes->data() + input->position, static_cast<size_t>(taken));
    input->position += taken;
    return taken;
}

sf_count_t InputWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t InputTell(void* user)
{
    return static_cast<MemoryInput*>(user)->position;
}

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// How much of one channel goes to the left and to the right of a stereo mix-down: front sides
// whole, the centre and the surrounds at -3 dB (the usual ITU coefficients), the low-frequency
// effects left out.
struct MixShare {
    double left, right;
};

MixShare ShareOf(int position)
{
    switch (position) {
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT:
            return {1.0, 0.0};
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT:
            return {0.0, 1.0};
        case SF_CHANNEL_MAP_MONO:
        case SF_CHANNEL_MAP_CENTER:
        case SF_CHANNEL_MAP_FRONT_CENTER:
            return {kHalfPower, kHalfPower};
        case SF_CHANNEL_MAP_REAR_LEFT:
        case SF_CHANNEL_MAP_SIDE_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
        case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
        case SF_CHANNEL_MAP_TOP_REAR_LEFT:
            return {kHalfPower, 0.0};
        case SF_CHANNEL_MAP_REAR_RIGHT:
        case SF_CHANNEL_MAP_SIDE_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
        case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
        case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
            return {0.0, kHalfPower};
        case SF_CHANNEL_MAP_LFE:
            return {0.0, 0.0};
        default:  // the centres behind and above, and channels of no known place: half to each side
            return {0.5, 0.5};
    }
}

// Where each channel sits when the file does not say: the order of the wave format's speaker
// mask, or the Vorbis order (centre second) for Ogg files.
std::vector<int> DefaultPositions(int channels, bool vorbisOrder)
{
    using P = std::vector<int>;
    P positions;
    if (vorbisOrder) {
        switch (channels) {
            case 3:
                positions = {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_RIGHT};
                break;
            case 4:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_REAR_LEFT,
                              SF_CHANNEL_MAP_REAR_RIGHT};
                break;
            case 5:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_FRONT_RIGHT,
                              SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT};
                break;
            case 6:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_FRONT_RIGHT,
                              SF_CHANNEL_MAP_REAR_LEFT,  SF_CHANNEL_MAP_REAR_RIGHT,   SF_CHANNEL_MAP_LFE};
                break;
            case 7:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_FRONT_RIGHT,
                              SF_CHANNEL_MAP_SIDE_LEFT,  SF_CHANNEL_MAP_SIDE_RIGHT,   SF_CHANNEL_MAP_REAR_CENTER,
                              SF_CHANNEL_MAP_LFE};
                break;
            case 8:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_FRONT_RIGHT,
                              SF_CHANNEL_MAP_SIDE_LEFT,  SF_CHANNEL_MAP_SIDE_RIGHT,   SF_CHANNEL_MAP_REAR_LEFT,
                              SF_CHANNEL_MAP_REAR_RIGHT, SF_CHANNEL_MAP_LFE};
                break;
            default:
                break;
        }
    } else {
        // The speaker mask's bits in order: front left, right, centre, LFE, back left, right, ...
        static const int kMaskOrder[] = {SF_CHANNEL_MAP_FRONT_LEFT,
                                         SF_CHANNEL_MAP_FRONT_RIGHT,
                                         SF_CHANNEL_MAP_FRONT_CENTER,
                                         SF_CHANNEL_MAP_LFE,
                                         SF_CHANNEL_MAP_REAR_LEFT,
                                         SF_CHANNEL_MAP_REAR_RIGHT,
                                         SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER,
                                         SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER,
                                         SF_CHANNEL_MAP_REAR_CENTER,
                                         SF_CHANNEL_MAP_SIDE_LEFT,
                                         SF_CHANNEL_MAP_SIDE_RIGHT};
        switch (channels) {
            case 4:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_REAR_LEFT,
                              SF_CHANNEL_MAP_REAR_RIGHT};
                break;
            case 5:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                              SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT};
                break;
            case 7:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                              SF_CHANNEL_MAP_LFE,        SF_CHANNEL_MAP_REAR_CENTER, SF_CHANNEL_MAP_SIDE_LEFT,
                              SF_CHANNEL_MAP_SIDE_RIGHT};
                break;
            case 8:
                positions = P{SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                              SF_CHANNEL_MAP_LFE,        SF_CHANNEL_MAP_REAR_LEFT,   SF_CHANNEL_MAP_REAR_RIGHT,
                              SF_CHANNEL_MAP_SIDE_LEFT,  SF_CHANNEL_MAP_SIDE_RIGHT};
                break;
            default:
                for (int i = 0; i < channels && i < static_cast<int>(std::size(kMaskOrder)); ++i)
                    positions.push_back(kMaskOrder[i]);
                break;
        }
    }
    positions.resize(static_cast<size_t>(channels), SF_CHANNEL_MAP_INVALID);
    return positions;
}

// The mix-down of `channels` channels to stereo, scaled so that a full-scale signal on every
// channel at once still fits: the mix never clips.
std::vector<MixShare> StereoMix(SNDFILE* file, const SF_INFO& info)
{
    std::vector<int> positions(static_cast<size_t>(info.channels));
    if (!sf_command(file, SFC_GET_CHANNEL_MAP_INFO, positions.data(),
                    static_cast<int>(positions.size() * sizeof(int)))) {
        positions = DefaultPositions(info.channels, (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG);
    }
    std::vector<MixShare> mix;
    double left = 0.0, right = 0.0;
    for (int position : positions) {
        mix.push_back(ShareOf(position));
        left += mix.back().left;
        right += mix.back().right;
    }
    const double scale = std::max({left, right, 1.0});
    for (MixShare& share : mix) {
        share.left /= scale;
        share.right /= scale;
    }
    return mix;
}

// A sample of full scale 1.0 as 16 bits, rounded to the nearest step, halves away from the floor
// like other converters do, and held at the ends of the range. A float sample that is no number
// at all is silence.
int16_t Sample16(double value)
{
    if (std::isnan(value)) return 0;
    const double scaled = std::floor(value * 32768.0 + 0.5);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

// The 44-byte header of a plain 16-bit PCM wave file followed by room for `dataBytes`.
std::vector<unsigned char> WaveHeader(int channels, int frequency, uint32_t dataBytes)
{
    std::vector<unsigned char> wave(44);
    const unsigned blockAlign = static_cast<unsigned>(channels) * 2;
    std::memcpy(&wave[0], "RIFF", 4);
    StoreLE32(&wave[4], 36 + dataBytes + (dataBytes & 1));
    std::memcpy(&wave[8], "WAVEfmt ", 8);
    StoreLE32(&wave[16], 16);
    StoreLE16(&wave[20], kPcmTag);
    StoreLE16(&wave[22], static_cast<uint16_t>(channels));
    StoreLE32(&wave[24], static_cast<uint32_t>(frequency));
    StoreLE32(&wave[28], static_cast<uint32_t>(frequency) * blockAlign);
    StoreLE16(&wave[32], static_cast<uint16_t>(blockAlign));
    StoreLE16(&wave[34], 16);
    std::memcpy(&wave[36], "data", 4);
    StoreLE32(&wave[40], dataBytes);
    return wave;
}

std::string FrequencyProblem(int64_t frequency)
{
    if (frequency > 0 && frequency <= kMaxFrequency) return std::string();
    return "its rate of " + std::to_string(frequency) + " samples per second cannot be played";
}

bool Decode(const std::vector<unsigned char>& input, std::vector<unsigned char>& wave, SoundConversion& result,
            std::string& error)
{
    MemoryInput memory{&input};
    SF_VIRTUAL_IO io{InputLength, InputSeek, InputRead, InputWrite, InputTell};
    SF_INFO info{};
    const SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) {
        error = sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1) {
        error = "it holds no channel of sound";
        return false;
    }
    error = FrequencyProblem(info.samplerate);
    if (!error.empty()) return false;
    const int channels = std::min(info.channels, 2);
    const std::vector<MixShare> mix = info.channels > 2 ? StereoMix(file.get(), info) : std::vector<MixShare>();
    // Integer samples come at full scale 1.0 exactly; float samples as they are.
    sf_command(file.get(), SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    wave = WaveHeader(channels, info.samplerate, 0);
    const sf_count_t blockFrames = std::max<sf_count_t>(1, kBlockSamples / info.channels);
    std::vector<double> block(static_cast<size_t>(blockFrames) * static_cast<size_t>(info.channels));
    int64_t frames = 0;
    for (;;) {
        const sf_count_t read = sf_readf_double(file.get(), block.data(), blockFrames);
        if (read <= 0) break;
        if ((frames + read) * channels * 2 > kMaxDataBytes) {
            wave.clear();
            error = "it is too long: its sound would take more than " + std::to_string(kMaxDataBytes >> 20) +
                    " MiB as 16-bit samples";
            return false;
        }
        const size_t start = wave.size();
        wave.resize(start + static_cast<size_t>(read) * channels * 2);
        unsigned char* target = wave.data() + start;
        for (sf_count_t frame = 0; frame < read; ++frame) {
            const double* samples = block.data() + frame * info.channels;
            int16_t out[2];
            if (info.channels <= 2) {
                for (int c = 0; c < channels; ++c) out[c] = Sample16(samples[c]);
            } else {
                double left = 0.0, right = 0.0;
                for (int c = 0; c < info.channels; ++c) {
                    left += samples[c] * mix[c].left;
                    right += samples[c] * mix[c].right;
                }
                out[0] = Sample16(left);
                out[1] = Sample16(right);
            }
            for (int c = 0; c < channels; ++c, target += 2) StoreLE16(target, static_cast<uint16_t>(out[c]));
        }
        frames += read;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        wave.clear();
        error = sf_strerror(file.get());
        return false;
    }
    if (frames == 0) {
        wave.clear();
        error = "it holds no sound";
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    const std::vector<unsigned char> header = WaveHeader(channels, info.samplerate, dataBytes);
    std::copy(header.begin(), header.end(), wave.begin());
    result.channels = channels;
    result.frequency = info.samplerate;
    result.frames = frames;
    result.sourceChannels = info.channels;
    return true;
}

}  // namespace

bool ConvertSound(const std::vector<unsigned char>& input, std::vector<unsigned char>& wave, SoundConversion& result,
                  std::string& error)
{
    wave.clear();
    result = SoundConversion();
    if (input.empty()) {
        error = "the file is empty";
        return false;
    }
    if (IsRiffWave(input)) {
        // The decoder is lenient with a wave file cut short; a damaged file is refused here.
        RiffWave riff;
        error = WalkRiffWave(input, riff);
        if (!error.empty()) return false;
        if (PlaysAsIs(riff)) {
            error = FrequencyProblem(riff.frequency);
            if (!error.empty()) return false;
            const int64_t frames = riff.dataSize / riff.blockAlign;
            if (frames == 0) {
                error = "it holds no sound";
                return false;
            }
            wave = input;
            result.keptAsIs = true;
            result.channels = result.sourceChannels = static_cast<int>(riff.channels);
            result.frequency = static_cast<int>(riff.frequency);
            result.frames = frames;
            return true;
        }
    }
    return Decode(input, wave, result, error);
}

bool ConvertSoundFile(const std::string& inputPath, const std::string& outputPath, SoundConversion& result,
                      std::string& error)
{
    std::ifstream in(inputPath, std::ios::binary);
    if (!in) {
        error = "it cannot be opened: " + std::string(std::strerror(errno));
        return false;
    }
    // The whole file is read into memory; a file larger than any sound a member holds is not.
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(inputPath, sizeError);
    if (!sizeError && size > static_cast<uintmax_t>(kMaxInputBytes)) {
        error = "it is too large: " + std::to_string(size >> 20) + " MiB, where a sound is read up to " +
                std::to_string(kMaxInputBytes >> 20) + " MiB";
        return false;
    }
    const std::vector<unsigned char> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "it cannot be read";
        return false;
    }
    std::vector<unsigned char> wave;
    if (!ConvertSound(input, wave, result, error)) return false;
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    out.close();
    if (!out) {
        std::remove(outputPath.c_str());
        error = "the converted sound cannot be written to " + outputPath;
        return false;
    }
    return true;
}
