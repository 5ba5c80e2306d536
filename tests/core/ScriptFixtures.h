// Fixtures of the script tests: the shared objects a hosting application publishes for scripts (a
// player timer, the script exception handler), a scene view that picks from a table of regions,
// and a way to run a script and see the error it raised.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "CorePlugins.h"
#include "InputEvents.h"
#include "Player.h"
#include "SceneView.h"
#include "ScriptCompiler.h"
#include "ScriptErrorException.h"
#include "ScriptExceptionHandler.h"
#include "SharedObjects.h"
#include "TimeLine.h"

// The "Player Timer" of a host, ticked by hand.
class ManualTimer : public virtual SharedObject, public virtual PlayerTimer {
  public:
    String GetSharedObjectName() override { return kPlayerTimerName; }
    void Start() override
    {
        m_running = true;
        ++m_starts;
    }
    void Stop() override { m_running = false; }
    bool IsRunning() override { return m_running; }
    // One tick of playback: the player moves on by one frame.
    void Tick()
    {
        if (!m_running) return;
        Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
        player->SetFrame(player->GetCurrentFrame() + 1);
    }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<ManualTimer*>(this);
        if (std::string(name) == "SharedObject") return static_cast<SharedObject*>(self);
        if (std::string(name) == "PlayerTimer") return static_cast<PlayerTimer*>(self);
        return nullptr;
    }

    bool m_running = false;
    int m_starts = 0;
};

// The "StdScriptExceptionHandler" of a host: remembers every report.
class RecordingScriptHandler : public virtual SharedObject, public virtual ScriptExceptionHandler {
  public:
    struct Report {
        RTTI* owner;  // the instance or the holder
        bool fromHolder;
        std::string scriptName;
        std::string message;
        int line;
    };
    String GetSharedObjectName() override { return kScriptExceptionHandlerName; }
    void HandleException(Pointer<HasProperties> owner, String scriptName, String message, int line) override
    {
        m_reports.push_back({owner.Get(), false, scriptName.c_str(), message.c_str(), line});
    }
    void HandleException(Pointer<PropertyHolderScript> holder, String scriptName, String message, int line) override
    {
        m_reports.push_back({holder.Get(), true, scriptName.c_str(), message.c_str(), line});
    }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<RecordingScriptHandler*>(this);
        if (std::string(name) == "SharedObject") return static_cast<SharedObject*>(self);
        if (std::string(name) == "ScriptExceptionHandler") return static_cast<ScriptExceptionHandler*>(self);
        return nullptr;
    }

    std::vector<Report> m_reports;
};

// The error a script raised: its message (the description without the "Script Error!" heading)
// and line; an empty message when it ran through.
struct ScriptOutcome {
    std::string message;
    int line = 0;
};

inline Pointer<ScriptCompiler> GetCompiler()
{
    return GetSharedInterface<ScriptCompiler>(kScriptCompilerName);
}

inline ScriptOutcome ExecuteLines(Array<String>& lines)
{
    try {
        GetCompiler()->Execute(lines, 1);
    } catch (ScriptErrorException* e) {
        const std::unique_ptr<ScriptErrorException> error(e);
        const std::string description = error->GetDescription().c_str();
        const size_t body = description.find("\n\n");
        return {description.substr(body + 2, description.size() - body - 3), error->GetLineNumber()};
    }
    return {};
}

inline ScriptOutcome RunScript(const std::string& text)
{
    Array<String> lines;
    GetCompiler()->Compile(text.c_str(), lines);
    return ExecuteLines(lines);
}

// A script variable's value, or "<undeclared>".
inline std::string Variable(const char* name)
{
    String value = "<undeclared>";
    InterfaceOf<PropertyHolder>(GetCompiler())->GetPropertyValue(name, value);
    return value.c_str();
}

inline std::string Property(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

// A test instance on the time line, named, with the mouse-script holder of 3D instances.
inline Pointer<Instance> AddScriptedInstance(const char* name, int track, int start, int stop)
{
    Pointer<Instance> instance = Create<Instance>("TestInstance");
    instance->InitialiseProperties();
    instance->GetPropertyHolders().Add(Create<PropertyHolder>("Instance3DScript"));
    instance->SetPropertyValue("InstanceName", name);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, track, start, stop);
    return instance;
}

// Publishes the host's objects for one test, empties the time line afterwards and stops playback.
class ScriptHost : public testing::Test {
  protected:
    void SetUp() override
    {
        GetSharedObjects().AddObject(static_cast<SharedObject*>(m_timer.Get()));
        GetSharedObjects().AddObject(static_cast<SharedObject*>(m_handler.Get()));
        GetSharedInterface<Player>(kPlayerName)->SetFrame(1);
    }
    void TearDown() override
    {
        GetSharedObjects().RemoveObject(static_cast<SharedObject*>(m_timer.Get()));
        GetSharedObjects().RemoveObject(static_cast<SharedObject*>(m_handler.Get()));
        InterfaceOf<OwnsFile>(GetSharedInterface<TimeLine>(kTimeLineName))->ResetContents();
    }

    Pointer<ManualTimer> m_timer = new ManualTimer;
    Pointer<RecordingScriptHandler> m_handler = new RecordingScriptHandler;
};
