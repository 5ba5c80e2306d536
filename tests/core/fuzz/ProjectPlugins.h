// Loads what the viewer loads to play a project, for the project fuzzing target and its seed
// writer: the default debugger, the model library, a quiet script error handler and a still timer,
// then every projector plug-in module of the app folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PluginFolder.h"
#include "PluginModule.h"
#include "QuietHost.h"
#include "Tarn.h"
#include "TimeLine.h"

// Aborts when the app folder (SOLVANE_APP_DIR) or its modules cannot be loaded.
inline void LoadProjectPlugins()
{
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
    const char* app = std::getenv("SOLVANE_APP_DIR");
    if (!app || !Tarn::LoadLibrary((std::string(app) + "/libQVObject.so").c_str())) std::abort();
    GetSharedObjects().AddObject(static_cast<SharedObject*>(new QuietScriptHandler));
    GetSharedObjects().AddObject(static_cast<SharedObject*>(new StillTimer));
    // Modules are named relative to the app folder, as projects record them.
    const std::filesystem::path current = std::filesystem::current_path();
    if (chdir(app) != 0 || LoadPluginFolder("Plugins/", kProjectorPluginList) == 0 || chdir(current.c_str()) != 0)
        std::abort();
}
