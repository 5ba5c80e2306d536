// Record fields: 32-bit integers and floats stored little-endian through a byte stream, and the
// guard every reader of a count in a file uses, since files come from anywhere.
#pragma once

#include <cstdint>
#include <cstring>

#include "LittleEndian.h"
#include "QVFile.h"
#include "TarnException.h"

inline void WriteInt32(QVFile* file, int32_t value)
{
    unsigned char bytes[4];
    StoreLE32(bytes, static_cast<uint32_t>(value));
    file->WriteData(bytes, 4, 1);
}

// Reads one field into `value`; false (and `value` untouched) on a short read.
inline bool ReadInt32(QVFile* file, int32_t& value)
{
    unsigned char bytes[4];
    if (file->ReadData(bytes, 4, 1) != 1) return false;
    value = static_cast<int32_t>(LoadLE32(bytes));
    return true;
}

// The field's value, or 0 past the end of the stream.
inline int32_t ReadInt32(QVFile* file)
{
    int32_t value = 0;
    ReadInt32(file, value);
    return value;
}

inline void WriteFloat32(QVFile* file, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    unsigned char bytes[4];
    StoreLE32(bytes, bits);
    file->WriteData(bytes, 4, 1);
}

// The field's value, or `fallback` past the end of the stream.
inline float ReadFloat32(QVFile* file, float fallback = 0.0f)
{
    unsigned char bytes[4];
    if (file->ReadData(bytes, 4, 1) != 1) return fallback;
    const uint32_t bits = LoadLE32(bytes);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Reads a count of records that each take at least `minimumRecordBytes` bytes. A count that is
// negative or could not fit in the rest of the stream throws an Exception*, so that a damaged
// file never makes a reader allocate or loop in proportion to a number it made up.
inline int32_t ReadRecordCount(QVFile* file, unsigned minimumRecordBytes)
{
    int32_t count = 0;
    if (!ReadInt32(file, count)) throw new Exception("the record ends before its count");
    const long position = file->GetPosition();
    const long size = static_cast<long>(file->GetFileSize());
    const long remaining = position >= 0 && size > position ? size - position : 0;
    if (count < 0 || static_cast<long>(count) * static_cast<long>(minimumRecordBytes) > remaining) {
        throw new Exception("a count of %d cannot fit in the %ld bytes that follow it", count, remaining);
    }
    return count;
}
