// A script error and the line it happened on, carried from the script machinery to whoever shows
// it. Thrown as a pointer, deleted by the catcher; not registered (GetClass answers Exception).
#pragma once

#include <cstdint>

#include "TarnException.h"

class TARN_EXPORT ScriptErrorException : public Exception {
  public:
    // The description reads "Script Error!", "Line: <n>", an empty line, then the message, each
    // line ended by a line feed.
    ScriptErrorException(const String& message, int lineNumber);
    int GetLineNumber() const { return m_lineNumber; }
    // The message alone, without heading and line.
    const String& GetMessage() const { return m_message; }

  private:
    String m_message;
    int32_t m_lineNumber;
};
