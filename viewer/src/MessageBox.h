// The viewer's modal error box, shown by the debugger's ErrorOut while the viewer has a window.
#pragma once

// Shows `text` under `title` and returns when the user has closed the box; where no box can be
// shown (no display), it returns at once: standard error has the text already.
void ShowErrorBox(const char* title, const char* text);
