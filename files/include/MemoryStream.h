// MemoryStream: a byte stream over a growing buffer in memory, read and written like a file with
// the read and seek results of a stdio stream, so a record can be kept in memory by the same code
// that writes it into a project file, and tests and fuzzing targets feed a reader without a disk.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "QVFile.h"

class MemoryStream : public virtual QVFile {
  public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<unsigned char>& GetBytes() const { return m_bytes; }

    // Any name opens the buffer; "w" empties it first.
    bool OpenFile(String, String mode) override
    {
        if (std::strchr(mode.c_str(), 'w')) m_bytes.clear();
        m_open = true;
        m_position = 0;
        return true;
    }
    bool CloseFile() override
    {
        const bool wasOpen = m_open;
        m_open = false;
        return wasOpen;
    }
    bool IsFileOpened() override { return m_open; }
    unsigned ReadData(void* buffer, unsigned size, unsigned count) override
    {
        if (!m_open || size == 0) return 0;
        const size_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        const size_t items = std::min<size_t>(count, available / size);
        const size_t bytes = std::min(size_t(size) * count, available);  // a partial item is consumed too
        if (bytes) std::memcpy(buffer, m_bytes.data() + m_position, bytes);
        m_position += bytes;
        return unsigned(items);
    }
    unsigned WriteData(const void* buffer, unsigned size, unsigned count) override
    {
        if (!m_open) return 0;
        const size_t bytes = size_t(size) * count;
        if (m_bytes.size() < m_position + bytes) m_bytes.resize(m_position + bytes);
        if (bytes) std::memcpy(m_bytes.data() + m_position, buffer, bytes);
        m_position += bytes;
        return count;
    }
    unsigned GetFileSize() override { return unsigned(m_bytes.size()); }
    bool EndOfFile() override { return m_position >= m_bytes.size(); }
    // Like fseek: anywhere at or after the start, also past the end.
    bool Seek(long offset, int origin) override
    {
        const long base = origin == 0 ? 0 : origin == 1 ? long(m_position) : long(m_bytes.size());
        if (!m_open || base + offset < 0) return false;
        m_position = size_t(base + offset);
        return true;
    }
    long GetPosition() override { return long(m_position); }

  private:
    std::vector<unsigned char> m_bytes;
    size_t m_position = 0;
    bool m_open = false;
};
