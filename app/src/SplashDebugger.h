// SplashDebugger: the debugger in force while the plug-ins load. Progress lines go to the splash;
// notices and errors still reach the user through the debugger that was current before.
#pragma once

#include "TarnDebugger.h"

class SplashDebugger : public virtual Debugger {
  public:
    explicit SplashDebugger(Pointer<Debugger> wrapped) : m_pWrapped(wrapped) {}

    void Print(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void Notice(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void ErrorOut(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void* FindInterface(const char* name) const override;

  private:
    Pointer<Debugger> m_pWrapped;
};
