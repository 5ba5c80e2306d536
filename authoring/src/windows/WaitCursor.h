// The wait cursor shown over the application while a project is read or written, or a long
// command runs.
#pragma once

#include "TarnExport.h"

// The wait cursor over the application for the life of the object.
class TARN_EXPORT WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
