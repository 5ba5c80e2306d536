// The plug-in modules of a folder in the order programs load them.
#pragma once

#include "TarnArray.h"
#include "TarnString.h"

// The file names (without folder) of the regular files ending in ".so" in `folder`, ordered by
// name byte for byte, except that a module comes after every module of the same folder that it
// links against, so the classes it builds on are registered and initialised first. Modules that
// link against each other in a circle keep their name order. A missing folder gives no names.
TARN_EXPORT Array<String> ListPluginFiles(const String& folder);

// Whether the module file at `path` can export one of the plug-in lists `listFlags` asks for
// (bits as for LoadPluginFile), judged from its file without loading it. Programs that need only
// some lists skip the other modules: loading one runs its start-up code and pulls in everything it
// links against (the authoring module brings the whole user-interface toolkit) only to unload it.
TARN_EXPORT bool MayOfferPluginList(const String& path, int listFlags);
