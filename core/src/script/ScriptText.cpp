/*
 * Helpers for reading script lines: blanks are only spaces and tabs, and the quote-aware scans
 * flip their quoted state at every double quote, with no escape for a quote inside text.
 */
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
        // The state flips before the test, so the quotes themselves are kept: a = "x y" becomes
        // a="x y".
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

bool IsScriptNumber(const char* text)
{
    if (!*text) return false;
    int points = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            // Only a second point rejects the text, so "." and "3." both count as numbers.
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
    // The second quote must end the text, so "a"b is no literal; the value omits both quotes.
    if (!closing || closing[1] != 0) return false;
    if (value) *value = TextRange(text, 1, static_cast<int>(closing - text));
    return true;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    // Checking the length first keeps TextRange inside the text.
    return std::strlen(text) >= length && String(TextRange(text, 0, static_cast<int>(length))).EqualsNoCase(prefix);
}

String TextRange(const char* text, int start, int end)
{
    if (end <= start) return String();
    return String(std::string(text + start, text + end).c_str());
}
