// The lexical rules of the script language, shared by the compiler and its interpreters: blanks
// are spaces and tabs, double quotes switch between inside and outside a literal (there is no
// escape), numbers are digits with at most one point, keywords ignore the case of ASCII letters.
// Exported for the script editor, which checks a script the way the compiler reads it.
#pragma once

#include <cstddef>
#include <vector>

#include "TarnExport.h"
#include "TarnString.h"

// The longest text a script value may hold (16 MB). Scripts can double a text in a loop; beyond
// this bound an expression is a script error instead of a run out of memory.
inline constexpr int kMaxScriptTextLength = 16 * 1024 * 1024;

TARN_EXPORT bool IsScriptBlank(char c);
// The text without the spaces and tabs that lie outside double quotes; the quotes stay.
TARN_EXPORT String RemoveBlanksOutsideQuotes(const char* text);
// Index of the first character of `characters` that lies outside double quotes, or -1.
TARN_EXPORT int FindOutsideQuotes(const char* text, const char* characters);
// Indices of every character of `characters` that lies outside double quotes, in order.
TARN_EXPORT std::vector<int> FindAllOutsideQuotes(const char* text, const char* characters);
// Not empty, only the digits 0-9 and at most one '.': no sign, no exponent, no blanks.
TARN_EXPORT bool IsScriptNumber(const char* text);
// A double quote, then text, and the next double quote is the last character. The literal's
// value (the text between the quotes) is stored in `value` when given.
TARN_EXPORT bool IsStringLiteral(const char* text, String* value = nullptr);
// Whether `text` starts with `prefix`, ignoring the case of ASCII letters.
TARN_EXPORT bool StartsWithNoCase(const char* text, const char* prefix);
// Whether the first `length` characters of a and b are equal ignoring the case of ASCII letters.
TARN_EXPORT bool EqualsNoCase(const char* a, const char* b, size_t length);
// The characters [start, end) of `text`.
TARN_EXPORT String TextRange(const char* text, int start, int end);
