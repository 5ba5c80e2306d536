#include "ScriptText.h"

#include <cstring>
#include <string>

bool IsScriptBlank(char c)
{
    return c == ' ' || c == '\t';
}

String RemoveBlanksOutsideQuotes(const char* text)
{
    std::string kept;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        if (quoted || !IsScriptBlank(*p)) kept += *p;
    }
    return String(kept.c_str());
}

int FindOutsideQuotes(const char* text, const char* characters)
{
    bool quoted = false;
    for (int i = 0; text[i]; ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && std::strchr(characters, text[i])) {
            return i;
        }
    }
    return -1;
}

std::vector<int> FindAllOutsideQuotes(const char* text, const char* characters)
{
    std::vector<int> found;
    bool quoted = false;
    for (int i = 0; text[i]; ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && std::strchr(characters, text[i])) {
            found.push_back(i);
        }
    }
    return found;
}

bool IsScriptNumber(const char* text)
{
    if (!*text) return false;
    int points = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            if (++points > 1) return false;
        } else if (*p < '0' || *p > '9') {
            return false;
        }
    }
    return true;
}

bool IsStringLiteral(const char* text, String* value)
{
    if (text[0] != '"') return false;
    const char* closing = std::strchr(text + 1, '"');
    if (!closing || closing[1] != 0) return false;
    if (value) *value = TextRange(text, 1, static_cast<int>(closing - text));
    return true;
}

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        if (LowerAscii(*text) != LowerAscii(*prefix)) return false;  // also at the end of text
    }
    return true;
}

bool EqualsNoCase(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

String TextRange(const char* text, int start, int end)
{
    if (end <= start) return String();
    return String(std::string(text + start, text + end).c_str());
}
