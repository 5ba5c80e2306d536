// The bytes of persisted fields, for tests that write records and containers by hand: 32-bit
// little-endian integers and strings with their 16-bit length.
#pragma once

#include <cstdint>
#include <string>

#include "LittleEndian.h"

inline std::string Int32(int32_t value)
{
    std::string bytes(4, '\0');
    StoreLE32(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<uint32_t>(value));
    return bytes;
}

inline std::string Str(const std::string& text)
{
    std::string bytes(2, '\0');
    StoreLE16(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<uint16_t>(text.size()));
    return bytes + text;
}
