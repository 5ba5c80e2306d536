// File > Export Movie... after the project is saved: the viewer's movie mode renders the saved
// project in a process of its own, with a progress dialog whose Cancel stops it.
#pragma once

#include <QSize>

#include <string>

#include "TarnExport.h"

// Asks for the movie's file, type, frames, size and rate (by default the frames the project's
// instances span, `viewSize` (the camera view's; empty for 640 by 480) and the player's 60
// frames a second), renders it with the frame count shown, and tells the result: the movie's
// path in the status bar, or one message that says what failed. A cancelled or failed export
// leaves no file.
TARN_EXPORT void ExportMovie(const std::string& projectPath, const QSize& viewSize);
