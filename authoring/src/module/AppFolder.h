// The app folder of the running authoring environment, where its tools live.
#pragma once

#include <string>

// The app folder, ending in "/": the one whose Plugins folder this module was loaded from, so the
// tools, the viewer and the plug-ins are those of the running authoring environment.
std::string AppFolder();
