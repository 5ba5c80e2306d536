// The plug-in modules of a folder in the order programs load them.
#pragma once

#include "TarnArray.h"
#include "TarnString.h"

// The file names (without folder) of the regular files ending in ".so" in `folder`, ordered by
// name byte for byte, except that a module comes after every module of the same folder that it
// links against, so the classes it builds on are registered and initialised first. Modules that
// link against each other in a circle keep their name order. A missing folder gives no names.
TARN_EXPORT Array<String> ListPluginFiles(const String& folder);
