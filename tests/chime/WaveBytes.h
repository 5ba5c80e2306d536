// A small writer of RIFF WAVE files for tests: chunks in any order, with any stated sizes, so a
// fixture shows exactly the damage it is about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LittleEndian.h"

using Bytes = std::vector<unsigned char>;

struct WaveChunk {
    std::string id;     // four characters
    Bytes bytes;        // what follows the chunk header
    int64_t size = -1;  // the stated size; -1 states the true one
};

// The first 16 bytes of a "fmt " chunk.
inline Bytes FormatFields(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits)
{
    Bytes fields(16);
    StoreLE16(&fields[0], tag);
    StoreLE16(&fields[2], channels);
    StoreLE32(&fields[4], rate);
    StoreLE32(&fields[8], rate * blockAlign);
    StoreLE16(&fields[12], blockAlign);
    StoreLE16(&fields[14], bits);
    return fields;
}

// "RIFF", the size (the true one unless `riffSize` says otherwise), "WAVE", then every chunk
// followed by a pad byte when its length is odd.
inline Bytes RiffBytes(const std::vector<WaveChunk>& chunks, int64_t riffSize = -1)
{
    Bytes file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const WaveChunk& chunk : chunks) {
        file.insert(file.end(), chunk.id.begin(), chunk.id.end());
        file.resize(file.size() + 4);
        StoreLE32(&file[file.size() - 4], static_cast<uint32_t>(chunk.size >= 0 ? chunk.size : chunk.bytes.size()));
        file.insert(file.end(), chunk.bytes.begin(), chunk.bytes.end());
        if (chunk.bytes.size() % 2) file.push_back(0);
    }
    StoreLE32(&file[4], static_cast<uint32_t>(riffSize >= 0 ? riffSize : static_cast<int64_t>(file.size()) - 8));
    return file;
}

// `count` sample bytes that differ from their neighbours, to tell which bytes were read.
inline Bytes PatternBytes(size_t count, unsigned char seed = 1)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
    return bytes;
}
