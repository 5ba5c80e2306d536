#include "TarnException.h"

#include <cstdarg>

#include "TarnFormat.h"

TARN_REGISTER_CLASS_ANSWERING_NOTHING(Exception);
TARN_REGISTER_CLASS_ANSWERING_NOTHING(ClassNotFoundException);

Exception::Exception(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_description = FormatV(format, args);
    va_end(args);
}

ClassNotFoundException::ClassNotFoundException()
{
    SetDescription("Class not found: Classname unspecified");
}

ClassNotFoundException::ClassNotFoundException(const String& className)
{
    // Names come from files too: their bytes are shown, never sent raw to the screen.
    SetDescription(String("Class not found: ") + PrintableText(className));
}
