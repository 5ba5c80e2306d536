// The name a new instance gets, so that the property editor, the time line and scripts can tell
// it from the others at once: its cast member's name, numbered from 2 when taken. The number
// follows the name without a blank: a script reads "Cube 2.Red" as "Cube2.Red", blanks removed.
#pragma once

#include "TarnExport.h"
#include "TarnString.h"

class TimeLine;

// `memberName` without its blanks when no instance on the time line is named so, else the first
// free of "memberName2", "memberName3", ... (compared without regard to case, as scripts do).
TARN_EXPORT String NewInstanceName(TimeLine* timeLine, const String& memberName);
