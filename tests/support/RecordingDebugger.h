// A debugger for tests: keeps every Print, Notice and ErrorOut text so tests can read the exact messages.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "Tarn.h"
#include "TarnFormat.h"

// Each Print, Notice or ErrorOut call appends one formatted message to its own vector, in call
// order, and tests read the vectors directly or through ScopedRecordingDebugger.
class RecordingDebugger : public virtual Debugger {
  public:
    void Print(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        // The formatted text is copied into a std::string, so the stored message does not depend
        // on the formatter's result outliving this call.
        m_prints.push_back(FormatV(format, args).c_str());
        va_end(args);
    }
    void Notice(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        m_notices.push_back(FormatV(format, args).c_str());
        va_end(args);
    }
    void ErrorOut(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        m_errors.push_back(FormatV(format, args).c_str());
        va_end(args);
    }
    // Only the name "Debugger" is answered, with this object seen as a Debugger; any other name
    // gives null.
    void* FindInterface(const char* name) const override
    {
        return std::string(name) == "Debugger" ? static_cast<Debugger*>(const_cast<RecordingDebugger*>(this)) : nullptr;
    }

    std::vector<std::string> m_prints;
    std::vector<std::string> m_notices;
    std::vector<std::string> m_errors;
};

// Installs a fresh RecordingDebugger for the lifetime of a test and restores the previous one.
class ScopedRecordingDebugger {
  public:
    ScopedRecordingDebugger() : m_previous(Tarn::GetDebugger()), m_debugger(new RecordingDebugger)
    {
        Tarn::SetDebugger(Pointer<Debugger>(m_debugger.Get()));
    }
    // The destructor body runs before members are destroyed, so m_debugger is still held while the
    // previous debugger is put back.
    ~ScopedRecordingDebugger() { Tarn::SetDebugger(m_previous); }
    RecordingDebugger* operator->() const { return m_debugger.Get(); }
    const std::vector<std::string>& Prints() const { return m_debugger->m_prints; }
    const std::vector<std::string>& Notices() const { return m_debugger->m_notices; }
    const std::vector<std::string>& Errors() const { return m_debugger->m_errors; }

  private:
    // Declared before m_debugger, so it is initialised first and captures the old debugger before
    // the constructor body installs the new one.
    Pointer<Debugger> m_previous;
    Pointer<RecordingDebugger> m_debugger;
};
