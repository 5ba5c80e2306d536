#include "ScriptErrorException.h"

// Built by concatenation rather than formatting, so a long message is never cut.
ScriptErrorException::ScriptErrorException(const String& message, int lineNumber)
    : m_message(message), m_lineNumber(lineNumber)
{
    SetDescription(String("Script Error!\nLine: ") + String(lineNumber) + "\n\n" + message + "\n");
}
