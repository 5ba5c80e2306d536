// The host's part for the fuzzing targets of the core: a script error handler that drops every
// error (only how a run ends counts) and a "Player Timer" that never ticks (the targets tick by
// hand).
#pragma once

#include <string>

#include "Player.h"
#include "ScriptExceptionHandler.h"
#include "SharedObjects.h"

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
