// The one door every completed change of an author passes through (a gesture on the time line, a
// dropped member, a transform drag, a value typed, a script saved, an Insert or a Delete): what
// follows any edit — redrawing, and later the modified mark and the edit history — hangs off it.
#pragma once

#include <cstdint>
#include <vector>

#include "TarnClass.h"

class Instance;

extern "C" {
// Call once per completed edit (at the button up of a drag, not per mouse move); `what` names the
// step for the user, for example "Move Instance". Edits that come as a series (a value typed key
// by key) pass the series' key from EditHistory::NewSeries, so that they make one step together.
TARN_EXPORT void NotifyProjectEdited(const char* what, uint64_t series = 0);
}

// The same for an edit that changed only the records of `instances` (their properties, key frames
// or frames) beside adding, removing or moving instances between tracks: the edit history then
// writes those alone again, so that the step costs what it changed on a project of any size. An
// edit that may change any other instance calls NotifyProjectEdited.
TARN_EXPORT void NotifyInstancesEdited(const char* what, const std::vector<Instance*>& instances, uint64_t series = 0);
