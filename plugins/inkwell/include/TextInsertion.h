// Inserting a text into the scene: what the Insert menu's Text command does.
#pragma once

#include "Instance.h"

// The frames a new text lives after the current frame (21 frames in all).
inline constexpr int kInsertedTextExtraFrames = 20;

// Puts a new text ("Text" at (-1, 2, 1)) on the first track free from the player's current frame
// for 21 frames, then sets the player to that frame again so the text shows at once. Returns the
// new instance, or null when the "Player" or "Time Line" is not published or the text classes
// cannot be created.
TARN_EXPORT Pointer<Instance> InsertText();
