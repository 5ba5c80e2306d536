/*
 * Builds every String through Assign, which allocates a fresh buffer of length + 1 and copies into
 * it. Each changing operation assigns the new text first and deletes the old buffer afterwards,
 * because the source text may lie inside that old buffer.
 */
#include "TarnString.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

String::String()
{
    Assign("", 0);
}

String::String(const String& other)
{
    Assign(other.m_buffer, static_cast<int>(std::strlen(other.m_buffer)));
}

String::String(const char* text)
{
    if (!text) text = "";
    Assign(text, static_cast<int>(std::strlen(text)));
}

String::String(char c)
{
    const char text[2] = {c, 0};
    Assign(text, 1);
}

String::String(int value)
{
    char text[16];
    // Sixteen bytes hold any 32-bit int: -2147483648 is 11 characters plus the NUL.
    const int length = std::snprintf(text, sizeof text, "%d", value);
    Assign(text, length);
}

String::~String()
{
    delete[] m_buffer;
}

String String::operator=(const String& other)
{
    // Buffers are never shared, so equal pointers mean self-assignment, which needs no copy.
    if (other.m_buffer != m_buffer) {
        char* old = m_buffer;
        Assign(other.m_buffer, static_cast<int>(std::strlen(other.m_buffer)));
        delete[] old;
    }
    return *this;
}

void String::Assign(const char* text, int length)
{
    m_buffer = new char[length + 1];
    std::memcpy(m_buffer, text, length);
    m_buffer[length] = 0;
}

int String::Length() const
{
    return static_cast<int>(std::strlen(m_buffer));
}

void String::TrimLeft()
{
    const char* start = m_buffer;
    while (*start == ' ') ++start;
    if (start == m_buffer) return;
    char* old = m_buffer;
    Assign(start, static_cast<int>(std::strlen(start)));
    delete[] old;
}

void String::TrimRight()
{
    int length = Length();
    const int original = length;
    while (length > 0 && m_buffer[length - 1] == ' ') --length;
    if (length == original) return;
    char* old = m_buffer;
    Assign(old, length);
    delete[] old;
}

int String::Compare(const char* other) const
{
    if (!other) other = "";
    return std::strcmp(m_buffer, other);
}

bool String::EqualsNoCase(const char* other) const
{
    if (!other) other = "";
    const char* a = m_buffer;
    // The loop stops at the shorter string's end, and the strings are equal only if both end
    // together, so "Ab" against "abc" is false.
    for (; *a && *other; ++a, ++other) {
        char x = *a, y = *other;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *other;
}

String operator+(const String& a, const String& b)
{
    const int la = a.Length(), lb = b.Length();
    char* text = new char[la + lb + 1];
    std::memcpy(text, a.c_str(), la);
    // Copying lb + 1 bytes brings b's terminating NUL along.
    std::memcpy(text + la, b.c_str(), lb + 1);
    String result(text);
    delete[] text;
    return result;
}

String PrintableText(const char* text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char* p = text ? text : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A tab (0x09) becomes \x09 and a backslash becomes \x5C, so every escape in the result
        // reads one way only.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            shown += "\\x";
            shown += kDigits[c >> 4];
            shown += kDigits[c & 15];
        }
    }
    return String(shown.c_str());
}
