// The one door every completed change of an author passes through (a gesture on the time line, a
// dropped member, a transform drag, a value typed, a script saved, an Insert or a Delete): what
// follows any edit — redrawing, and later the modified mark and the edit history — hangs off it.
#pragma once

#include <cstdint>

#include "TarnClass.h"

extern "C" {
// Call once per completed edit (at the button up of a drag, not per mouse move); `what` names the
// step for the user, for example "Move Instance". Edits that come as a series (a value typed key
// by key) pass the series' key from EditHistory::NewSeries, so that they make one step together.
TARN_EXPORT void NotifyProjectEdited(const char* what, uint64_t series = 0);
}
