/*
 * Formats each message once with FormatV. Print puts the resulting text into the splash's debugger
 * line, while Notice and ErrorOut hand it, already formatted, to the wrapped debugger when there
 * is one.
 */
#include "SplashDebugger.h"

#include <cstdarg>
#include <cstring>

#include "SplashWnd.h"
#include "TarnFormat.h"

void SplashDebugger::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    SplashWnd::SetDebuggerLine(QString::fromUtf8(text.c_str()));
}

void SplashDebugger::Notice(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    if (m_pWrapped) m_pWrapped->Notice("%s", text.c_str());
}

void SplashDebugger::ErrorOut(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    // Passed on as text: a "%" in it is shown, not formatted again.
    if (m_pWrapped) m_pWrapped->ErrorOut("%s", text.c_str());
}

void* SplashDebugger::FindInterface(const char* name) const
{
    // Only the Debugger interface is answered here; any other name gets null.
    if (std::strcmp(name, Debugger::kInterfaceName) == 0)
        return static_cast<Debugger*>(const_cast<SplashDebugger*>(this));
    return nullptr;
}
