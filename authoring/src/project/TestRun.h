// A test run: playing in the authoring program tries the project out without changing what the
// author made. Play keeps the authored state; scripts change instances while the run lasts; the
// run ends (and the project is as authored again) at Stop, at Rewind, and before any File command
// saves, replaces or generates from the project.
#pragma once

#include "TarnExport.h"

// Keeps the state the project has now, unless a run is already under way: one that a failing
// script paused keeps the state of its start. Play calls it before it changes anything.
TARN_EXPORT void BeginTestRun();
// Stops the player timer and, when a run is under way, puts the project back as authored and
// redraws it at the current frame.
TARN_EXPORT void EndTestRun();
// True from BeginTestRun to EndTestRun, also while a failing script holds playback stopped.
TARN_EXPORT bool IsTestRunUnderWay();
// Forgets the kept state without restoring it (the library is being unloaded).
TARN_EXPORT void DiscardTestRun();
