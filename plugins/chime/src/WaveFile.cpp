#include "WaveFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "DiskFile.h"
#include "LittleEndian.h"
#include "TarnFormat.h"

namespace {

// Zero bytes after the samples, so that code reading a little past the end finds silence.
constexpr int kTailBytes = 31;
constexpr unsigned kPcmTag = 1;
constexpr unsigned kFloatTag = 3;
constexpr unsigned kExtensibleTag = 0xFFFE;

struct WaveFormat {
    unsigned tag = 0;  // 0 until a "fmt " chunk was read
    unsigned blockAlign = 0;
    unsigned channels = 0;
    unsigned bitsPerSample = 0;
};

// What a format holds that the four sample formats cannot carry, or empty when they can. The
// samples of such a format are not read: taken as 16-bit stereo they would only be noise.
String UnplayableLayout(const WaveFormat& wave)
{
    if (wave.tag == kExtensibleTag) return "samples under an extensible format header";
    if (wave.tag == kFloatTag) return Format("%u-bit floating-point samples", wave.bitsPerSample);
    if (wave.tag != kPcmTag) return Format("samples of format %u, which is not PCM", wave.tag);
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) return Format("%u-bit samples", wave.bitsPerSample);
    if (wave.channels > 2) return Format("%u channels", wave.channels);
    return String();
}

int SampleFormat(unsigned channels, unsigned bitsPerSample)
{
    if (channels == 1) return bitsPerSample == 8 ? kWaveMono8 : kWaveMono16;
    return bitsPerSample == 8 ? kWaveStereo8 : kWaveStereo16;
}

// The bytes from the current position to the end of the stream.
int64_t BytesLeft(QVFile* file)
{
    const long position = file->GetPosition();
    const int64_t size = file->GetFileSize();
    return position >= 0 && size > position ? size - position : 0;
}

// Reads the whole blocks of a "data" chunk of `chunkSize` bytes that the stream really holds.
// A size that claims more than the file has, or a chunk that ends in part of a block, gives only
// what could be read: the sound library is never handed bytes that did not come from the file.
void ReadSamples(QVFile* file, uint32_t chunkSize, unsigned blockAlign, void*& data, int& size)
{
    std::free(data);  // a later "data" chunk replaces an earlier one
    data = nullptr;
    size = 0;
    int64_t wanted = chunkSize;
    if (wanted > BytesLeft(file)) wanted = BytesLeft(file);
    if (wanted > INT_MAX - kTailBytes) wanted = INT_MAX - kTailBytes;
    const unsigned blocks = static_cast<unsigned>(wanted / blockAlign);
    if (blocks == 0) return;
    auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(blocks) * blockAlign + kTailBytes));
    if (!bytes) return;
    const unsigned read = file->ReadData(bytes, blockAlign, blocks);
    size = static_cast<int>(read * blockAlign);
    std::memset(bytes + size, 0, kTailBytes);
    data = bytes;
}

}  // namespace

void LoadWaveFile(Pointer<QVFile> file, const String& path, int& format, void*& data, int& size, int& frequency,
                  String& unplayable)
{
    unplayable = String();
    if (!file) file = new DiskFile;
    format = kWaveMono16;
    data = nullptr;
    size = 0;
    frequency = 22050;
    if (path.IsEmpty()) return;
    if (!file->OpenFile(path, "rb")) {
        file->CloseFile();
        return;
    }
    unsigned char header[12];
    if (file->ReadData(header, 12, 1) == 1) {
        // The RIFF size counts the form type too. A wrong size only ends the walk early or lets it
        // run to the end of the file; it never makes it read more than the file holds.
        int64_t remaining = ((static_cast<int64_t>(LoadLE32(header + 4)) + 1) & ~int64_t(1)) - 4;
        WaveFormat wave;
        while (remaining != 0) {
            unsigned char chunk[8];
            if (file->ReadData(chunk, 1, 8) != 8) break;  // the file ends here
            const uint32_t chunkSize = LoadLE32(chunk + 4);
            const long chunkStart = file->GetPosition();
            if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 16) {
                unsigned char fields[16];
                if (file->ReadData(fields, 16, 1) != 1) break;
                wave.tag = LoadLE16(fields);
                wave.blockAlign = LoadLE16(fields + 12);
                wave.channels = LoadLE16(fields + 2);
                wave.bitsPerSample = LoadLE16(fields + 14);
                if (wave.tag == kPcmTag) {
                    format = SampleFormat(wave.channels, wave.bitsPerSample);
                    frequency = static_cast<int>(LoadLE32(fields + 4));
                }
            } else if (std::memcmp(chunk, "data", 4) == 0 && wave.tag != 0) {
                unplayable = UnplayableLayout(wave);
                if (unplayable.IsEmpty() && wave.blockAlign > 0) {
                    ReadSamples(file, chunkSize, wave.blockAlign, data, size);
                } else if (data) {
                    std::free(data);  // a later "data" chunk replaces an earlier one
                    data = nullptr;
                    size = 0;
                }
            }
            // Every chunk is left at its stated end plus the pad byte of an odd size, whatever was
            // read of it, so the next chunk header is found where the file says it is.
            const int64_t evenSize = (static_cast<int64_t>(chunkSize) + 1) & ~int64_t(1);
            if (!file->Seek(static_cast<long>(chunkStart + evenSize), 0)) break;
            remaining -= 8 + evenSize;
        }
    }
    file->CloseFile();
}
