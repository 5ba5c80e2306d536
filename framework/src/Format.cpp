/*
 * Formats printf-style text with vsnprintf into a fixed stack buffer. A null format or an encoding
 * error gives the empty string.
 */
#include "TarnFormat.h"

#include <cstdio>

#include "TarnString.h"

String FormatV(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    if (!format) return String();
    if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = 0;
    return String(buffer);
}

String Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    String text = FormatV(format, args);
    va_end(args);
    return text;
}
