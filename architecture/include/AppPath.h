// Paths relative to the folder of the running program, which stays the same wherever the app
// folder is copied to.
#pragma once

#include "TarnString.h"

// The program's folder, ending in "/", followed directly by `relativePath` (nothing is added or
// normalised): GetAppPath("Plugins/") is the plug-in folder.
TARN_EXPORT String GetAppPath(const String& relativePath);
