// TimeLineCommands: the Edit menu's work on the time line's selection — copying the selected
// instances with everything they own, deleting them (or the selected key frames), pasting copied
// instances at a frame and track, duplicating. Each changes the project only; the caller makes it
// one step of the edit history.
#pragma once

#include "project/ClipRecord.h"

class TimeLineWindow;

// The selected instances, their tracks counted from the first selected track; with `members`, the
// cast members they use with their data. False when nothing is selected or a member's data could
// not be read.
bool CopySelection(ClipContents& clip, bool members);

// Removes the selected key frames when `window` has any selected (each one's change folded into
// the next key frame, so that the animation after it stays), or else the selected instances. The
// name of the step, or null when nothing was selected.
const char* DeleteSelection(TimeLineWindow* window);

// Puts the clip's instances on the time line with the first of them at `frame`, in the first
// tracks from `track` on where every one of them is free, keeping their frames and tracks apart;
// adds the members they need that the cast list lacks, and selects what was pasted. False with
// `why` when nothing was pasted.
bool PasteClip(const ClipContents& clip, int frame, int track, String& why);

// Copies the selected instances and pastes them just after the last of their bars, in their own
// tracks when those are free. False with `why` when nothing was duplicated.
bool DuplicateSelection(String& why);

// The track of the primary selected instance, else 1.
int SelectedTrack();
