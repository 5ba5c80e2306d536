// String: an owned, NUL-terminated 8-bit string compared byte-wise. Every copy has a buffer of its
// own of exactly length + 1 bytes.
#pragma once

#include "TarnExport.h"

class TARN_EXPORT String {
  public:
    String();
    String(const String& other);
    String(const char* text);  // null gives the empty string
    String(char c);
    String(int value);  // "%d" text
    virtual ~String();

    // Assigning returns a copy of the new value, not a reference.
    String operator=(const String& other);

    operator const char*() const { return m_buffer; }
    const char* c_str() const { return m_buffer; }
    int Length() const;
    bool IsEmpty() const { return m_buffer[0] == 0; }

    // Remove spaces (code 32 only) from one end.
    void TrimLeft();
    void TrimRight();

    // Byte-wise comparison: negative, 0 or positive as the unsigned byte values decide.
    int Compare(const char* other) const;
    // ASCII case-insensitive equality, for names the system compares without regard to case.
    bool EqualsNoCase(const char* other) const;

  private:
    void Assign(const char* text, int length);

    char* m_buffer;
};

TARN_EXPORT String operator+(const String& a, const String& b);

// The text with every byte outside printable ASCII (and the backslash) written as \xNN, for
// showing bytes read from a file in a message without control characters or broken encodings.
TARN_EXPORT String PrintableText(const char* text);

inline bool operator==(const String& a, const String& b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(const String& a, const char* b)
{
    return a.Compare(b) == 0;
}
inline bool operator!=(const String& a, const String& b)
{
    return a.Compare(b) != 0;
}
inline bool operator!=(const String& a, const char* b)
{
    return a.Compare(b) != 0;
}
inline bool operator<(const String& a, const String& b)
{
    return a.Compare(b) < 0;
}
