#include <cstdarg>
#include <cstdio>

#include "TarnDebugger.h"
#include "TarnFormat.h"

TARN_REGISTER_CLASS(DefaultDebugger, Debugger, DefaultDebugger);

namespace {
ModalNoticeFunction g_modalNotice = nullptr;
}

void DefaultDebugger::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    DebugOutput(text);
}

void DefaultDebugger::Notice(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    std::fputs(text.c_str(), stderr);
    if (text.Length() == 0 || text[text.Length() - 1] != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

void DefaultDebugger::ErrorOut(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const String text = FormatV(format, args);
    va_end(args);
    // Standard error always carries the error, so it is seen even where no notice can be shown and
    // whether or not the debug channel is listened to.
    std::fprintf(stderr, "%s: %s", kErrorTitle, text.c_str());
    if (text.Length() == 0 || text[text.Length() - 1] != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
    if (g_modalNotice) g_modalNotice(kErrorTitle, text);
}

void DefaultDebugger::SetModalNotice(ModalNoticeFunction notice)
{
    g_modalNotice = notice;
}
