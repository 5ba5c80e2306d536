// Plug-ins for the test modules that report what happens to them through the debugger, so a test
// reads the order of events from the recorded lines.
#pragma once

#include "PluginInterfaces.h"
#include "Tarn.h"
#include "TarnFormat.h"

inline void Trace(const String& line)
{
    const CTPointer<Debugger> debugger = Tarn::GetDebugger();
    if (debugger) debugger->Print("%s\n", line.c_str());
}

// Objects of this module alive right now; every module has its own count (symbols are hidden).
inline int g_liveObjects = 0;

class TracedObject : public virtual BaseObject {
  public:
    TracedObject() { ++g_liveObjects; }
    ~TracedObject() override { --g_liveObjects; }
};

// Tells, as its module is unloaded, how many of the module's objects are still alive.
struct ModuleUnloadReport {
    const char* m_moduleName;
    ~ModuleUnloadReport() { Trace(Format("%s unloaded with %d objects alive", m_moduleName, g_liveObjects)); }
};

// A singleton that traces its initialisation and depends on the names it is given.
class TracedSingleton : public virtual StaticInstancePlugin, public TracedObject {
  public:
    void Initialise() override { Trace(String("Initialise ") + GetClass()->GetName()); }
    void Uninitialise() override { Trace(String("Uninitialise ") + GetClass()->GetName()); }
    Array<String> GetDependencies() override { return m_dependencies; }

  protected:
    Array<String> m_dependencies;
};

// An ordinary plug-in class.
class TracedPart : public virtual BasePlugin, public TracedObject {};
