// The one bounded formatter: every printf-style text of the system goes through it, so nothing
// overruns a buffer whatever the arguments.
#pragma once

#include <cstdarg>

#include "TarnExport.h"

class String;

// Size of the formatting buffer: a formatted text holds at most kFormatBufferSize - 1 characters.
inline constexpr int kFormatBufferSize = 1024;

// Formats into a 1024-byte buffer; output past 1023 characters is cut.
TARN_EXPORT String FormatV(const char* format, va_list args);
TARN_EXPORT String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
