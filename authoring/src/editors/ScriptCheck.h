// ScriptCheck: reads a script the way the compiler will run it, without running a statement, so
// that the script editor can point at a line that cannot work as soon as the script is saved
// instead of at play time. It knows the language's blocks and declarations and the shapes of the
// core's statements (assignment, "goto"); names are not resolved, since variables are global and
// instances come and go.
#pragma once

#include "TarnArray.h"
#include "TarnExport.h"
#include "TarnString.h"

struct ScriptProblem {
    int line = 0;    // 1-based; 0 when the script reads well
    String message;  // worded as the compiler words the same fault
};

// `lines` as the compiler's Compile makes them (blanks trimmed, empty lines kept).
TARN_EXPORT ScriptProblem CheckScript(const Array<String>& lines);
