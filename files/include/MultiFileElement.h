// MultiFileElement: one 80-byte directory entry of a project container, kept in memory.
#pragma once

#include <cstdint>

#include "TarnObject.h"

// One directory entry: the element's name and the absolute offsets of its first and last byte.
class TARN_EXPORT MultiFileElement : public virtual BaseObject {
  public:
    static constexpr int kNameBytes = 72;   // a name holds at most kNameBytes - 1 characters
    static constexpr int kEntryBytes = 80;  // name, start, end

    MultiFileElement() = default;
    MultiFileElement(const MultiFileElement& other);
    MultiFileElement& operator=(const MultiFileElement& other);

    // From the stored bytes of an entry; false when the name has no terminator.
    bool Decode(const unsigned char* entry);
    // The stored bytes of the entry; the bytes after the name's terminator are zero.
    void Encode(unsigned char* entry) const;

    // False, leaving the name unchanged, when `name` does not fit.
    bool SetName(const char* name);
    const char* GetName() const { return m_name; }
    void SetRange(uint32_t start, uint32_t end);
    uint32_t GetStart() const { return m_start; }
    uint32_t GetEnd() const { return m_end; }
    // end - start + 1, in 64 bits so that no directory entry can wrap it.
    int64_t GetSize() const { return static_cast<int64_t>(m_end) - m_start + 1; }

  private:
    char m_name[kNameBytes] = {};
    uint32_t m_start = 0;
    uint32_t m_end = 0;
};
