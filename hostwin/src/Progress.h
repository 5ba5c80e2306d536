// Progress lines of the viewer platforms, written through the framework debugger's Print, and their
// failures, written through its Notice so the user sees them whether or not tracing is on.
#pragma once

#include "Tarn.h"
#include "TarnFormat.h"

inline void Progress(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void Progress(const char* format, ...)
{
    CTPointer<Debugger> debugger = Tarn::GetDebugger();
    if (!debugger) return;
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    debugger->Print("%s", text.c_str());
}

inline void Failure(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void Failure(const char* format, ...)
{
    CTPointer<Debugger> debugger = Tarn::GetDebugger();
    if (!debugger) return;
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    debugger->Notice("%s", text.c_str());
}
