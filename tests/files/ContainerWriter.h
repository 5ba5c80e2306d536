// Builds container files byte by byte for the tests, including ones no correct writer would make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileTestSupport.h"

struct ContainerEntry {
    std::string name;  // stored in 72 bytes, zero-filled; a 72-character name has no terminator
    uint32_t start;
    uint32_t end;
};

inline void AppendLE32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// The magic, `count` (which may disagree with the entries), the entries, then `data`.
inline Bytes ContainerBytes(int32_t count, const std::vector<ContainerEntry>& entries, const Bytes& data)
{
    Bytes bytes = BytesOf("QVMF");
    AppendLE32(bytes, static_cast<uint32_t>(count));
    for (const ContainerEntry& entry : entries) {
        Bytes name(72, 0);
        std::copy(entry.name.begin(), entry.name.begin() + std::min<size_t>(entry.name.size(), 72), name.begin());
        bytes.insert(bytes.end(), name.begin(), name.end());
        AppendLE32(bytes, entry.start);
        AppendLE32(bytes, entry.end);
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}
