/*
 * Holds one table entry, a name and a start/end pair, and converts it to and from bytes: a name
 * field of kNameBytes bytes, then the two values as little-endian 32-bit numbers.
 */
#include "MultiFileElement.h"

#include <cstring>

#include "LittleEndian.h"

MultiFileElement::MultiFileElement(const MultiFileElement& other) : BaseObject()
{
    *this = other;
}

// Copies only the name and range; the copy constructor builds a fresh BaseObject and then relies
// on this.
MultiFileElement& MultiFileElement::operator=(const MultiFileElement& other)
{
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_start = other.m_start;
    m_end = other.m_end;
    return *this;
}

bool MultiFileElement::Decode(const unsigned char* entry)
{
    // A name field with no zero byte is refused, so a decoded m_name ends in one.
    if (!std::memchr(entry, 0, kNameBytes)) return false;
    std::memcpy(m_name, entry, kNameBytes);
    m_start = LoadLE32(entry + kNameBytes);
    m_end = LoadLE32(entry + kNameBytes + 4);
    return true;
}

void MultiFileElement::Encode(unsigned char* entry) const
{
    std::memset(entry, 0, kNameBytes);
    std::memcpy(entry, m_name, std::strlen(m_name));
    StoreLE32(entry + kNameBytes, m_start);
    StoreLE32(entry + kNameBytes + 4, m_end);
}

bool MultiFileElement::SetName(const char* name)
{
    const size_t length = std::strlen(name);
    if (length >= static_cast<size_t>(kNameBytes)) return false;
    std::memset(m_name, 0, sizeof m_name);
    std::memcpy(m_name, name, length);
    return true;
}

void MultiFileElement::SetRange(uint32_t start, uint32_t end)
{
    m_start = start;
    m_end = end;
}
