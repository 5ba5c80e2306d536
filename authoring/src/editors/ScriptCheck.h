// ScriptCheck: reads a script the way the compiler will run it, without running a statement, so
// that the script editor can point at a line that cannot work as soon as the script is saved
// instead of at play time. It knows the language's blocks and declarations and the shapes of the
// core's statements (assignment, "goto"); names are not resolved, since variables are global and
// instances come and go. What it can say of names is an advice: an "Instance.Property" the project
// does not know as the script is saved.
#pragma once

#include <string>
#include <vector>

#include "TarnArray.h"
#include "TarnExport.h"
#include "TarnString.h"

struct ScriptProblem {
    int line = 0;    // 1-based; 0 when the script reads well
    String message;  // worded as the compiler words the same fault
};

// `lines` as the compiler's Compile makes them (blanks trimmed, empty lines kept).
TARN_EXPORT ScriptProblem CheckScript(const Array<String>& lines);

// The names of the project as it is: its instances' names, and the property names its instances
// and their key frames answer.
struct ScriptNames {
    std::vector<std::string> instances;
    std::vector<std::string> properties;
};

// The first "Instance.Property" of `lines` whose instance or property `names` lacks (compared as
// the compiler compares them: blanks left out, letter case ignored), or line 0. An instance may
// still appear on the time line before the script runs: this is advice, never a refusal.
TARN_EXPORT ScriptProblem AdviseOnNames(const Array<String>& lines, const ScriptNames& names);
