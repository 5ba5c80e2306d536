// The debugger: every module reports progress through Print, failures the user must know of but
// that need no answer (a plug-in left out, no sound device) through Notice, and errors the user must
// see through ErrorOut. DefaultDebugger writes Print to the debug channel (standard error only when
// TARN_TRACE=1 is set), Notice and ErrorOut to standard error always; a UI program may also route
// ErrorOut to a real modal box through SetModalNotice.
#pragma once

#include "TarnClass.h"

class TARN_EXPORT Debugger : public virtual BaseObject {
    TARN_INTERFACE(Debugger)
  public:
    virtual void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void Notice(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void ErrorOut(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Shows one modal notice and returns when the user has closed it.
using ModalNoticeFunction = void (*)(const char* title, const char* text);

class TARN_EXPORT DefaultDebugger : public virtual Debugger {
    TARN_CLASS(DefaultDebugger)
  public:
    void Print(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void Notice(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void ErrorOut(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    // The title of every error notice.
    static constexpr const char* kErrorTitle = "Tarn Error Out";
    // Replace the modal notice shown by ErrorOut (null: standard error only).
    static void SetModalNotice(ModalNoticeFunction notice);
};
