// Loads what the viewer loads to play a project, for the project fuzzing target and its seed
// writer: the default debugger, the model library, a quiet script error handler and a still timer,
// then every projector plug-in module of the app folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Player.h"
#include "PluginFolder.h"
#include "PluginModule.h"
#include "ScriptExceptionHandler.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

// Script errors are dropped: only how the run ends counts.
class QuietScriptHandler : public virtual SharedObject, public virtual ScriptExceptionHandler {
  public:
    String GetSharedObjectName() override { return kScriptExceptionHandlerName; }
    void HandleException(Pointer<HasProperties>, String, String, int) override {}
    void HandleException(Pointer<PropertyHolderScript>, String, String, int) override {}
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<QuietScriptHandler*>(this);
        if (std::string(name) == "SharedObject") return static_cast<SharedObject*>(self);
        if (std::string(name) == "ScriptExceptionHandler") return static_cast<ScriptExceptionHandler*>(self);
        return nullptr;
    }
};

// A "Player Timer" that never ticks.
class StillTimer : public virtual SharedObject, public virtual PlayerTimer {
  public:
    String GetSharedObjectName() override { return kPlayerTimerName; }
    void Start() override { m_running = true; }
    void Stop() override { m_running = false; }
    bool IsRunning() override { return m_running; }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<StillTimer*>(this);
        if (std::string(name) == "SharedObject") return static_cast<SharedObject*>(self);
        if (std::string(name) == "PlayerTimer") return static_cast<PlayerTimer*>(self);
        return nullptr;
    }

  private:
    bool m_running = false;
};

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
