// MemoryFile: a read-only byte stream over bytes held in memory, with the read and seek results
// of a stdio stream. Lets tests and the fuzzing target feed a reader without touching the disk.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "QVFile.h"

class MemoryFile : public virtual QVFile {
  public:
    explicit MemoryFile(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    bool OpenFile(String, String) override
    {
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
        const size_t available = m_position < long(m_bytes.size()) ? m_bytes.size() - size_t(m_position) : 0;
        const size_t items = std::min<size_t>(count, available / size);
        const size_t bytes = std::min(size_t(size) * count, available);  // a partial item is consumed too
        if (bytes) std::memcpy(buffer, m_bytes.data() + m_position, bytes);
        m_position += long(bytes);
        return unsigned(items);
    }
    unsigned WriteData(const void*, unsigned, unsigned) override { return 0; }
    unsigned GetFileSize() override { return unsigned(m_bytes.size()); }
    bool EndOfFile() override { return m_position >= long(m_bytes.size()); }
    // Like fseek: anywhere at or after the start, also past the end.
    bool Seek(long offset, int origin) override
    {
        const long base = origin == 0 ? 0 : origin == 1 ? m_position : long(m_bytes.size());
        if (!m_open || (offset < 0 && base + offset < 0)) return false;
        m_position = base + offset;
        return true;
    }
    long GetPosition() override { return m_position; }

  private:
    std::vector<unsigned char> m_bytes;
    long m_position = 0;
    bool m_open = false;
};
