// Exceptions of the system: created with new, thrown as pointers, reported by the catcher with
// GetDescription() and then deleted (ExceptionGuard does the deleting).
#pragma once

#include <memory>

#include "TarnClass.h"

class TARN_EXPORT Exception : public RTTI {
    TARN_CLASS(Exception)
  public:
    Exception() = default;
    // Formats the description printf-style; at most 1023 characters are kept.
    explicit Exception(const char* format, ...) __attribute__((format(printf, 2, 3)));
    String GetDescription() const { return m_description; }

  protected:
    void SetDescription(const String& description) { m_description = description; }

  private:
    String m_description;
};

class TARN_EXPORT ClassNotFoundException : public Exception {
    TARN_CLASS(ClassNotFoundException)
  public:
    ClassNotFoundException();
    explicit ClassNotFoundException(const String& className);
};

// Owns a caught exception pointer for the rest of the catch block.
using ExceptionGuard = std::unique_ptr<Exception>;
