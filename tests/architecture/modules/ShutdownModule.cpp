// A small system: a shared hub that redirects and holds parts it created on request, a user that
// finds the hub through the shared-object registry, and a registered plug-in no list names.
#include "PluginManager.h"
#include "PluginModule.h"
#include "SharedObjects.h"
#include "TestObjectNames.h"
#include "TracedPlugins.h"

// Published under kShutdownHubName and registered as RedirectInterfaces, so ShutdownUser can find
// it by name and the redirect calls reach it.
class ShutdownHub : public TracedSingleton, public virtual SharedObject, public virtual RedirectInterfaces {
    TARN_SINGLE_INSTANCE_CLASS(ShutdownHub)
    String GetSharedObjectName() override { return kShutdownHubName; }
    void Initialise() override
    {
        TracedSingleton::Initialise();
        // Two parts are created on request and held in m_parts, so they stay alive until
        // Uninitialise empties the array.
        m_parts.Add(GetPluginManager().CreateDynamicPlugin("ShutdownPart"));
        m_parts.Add(GetPluginManager().CreateDynamicPlugin("ShutdownPart"));
    }
    void Uninitialise() override
    {
        TracedSingleton::Uninitialise();
        // Dropping the parts here, before the module is unloaded, lets the unload report count no
        // objects still alive.
        m_parts.SetSize(0);
    }
    void RedirectClass(const RTTIClass* cls) override { Trace(String("Redirect ") + cls->GetName()); }

    Array<Pointer<BasePlugin>> m_parts;
};

class ShutdownUser : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(ShutdownUser)
    ShutdownUser() { m_dependencies.Add("ShutdownHub"); }
    void Initialise() override
    {
        TracedSingleton::Initialise();
        // The lookup by display name succeeds because ShutdownHub is a dependency, and the test's
        // output shows it being initialised before this class.
        m_hub = GetSharedInterface<RedirectInterfaces>(kShutdownHubName);
        Trace(m_hub ? "Hub found" : "Hub missing");
    }
    void Uninitialise() override
    {
        TracedSingleton::Uninitialise();
        // Releasing the hub here means the user no longer holds a reference once it is
        // uninitialised.
        m_hub = nullptr;
    }

    Pointer<RedirectInterfaces> m_hub;
};

class ShutdownPart : public TracedPart {
    TARN_CLASS(ShutdownPart)
};
class ShutdownUnlisted : public TracedPart {
    TARN_CLASS(ShutdownUnlisted)
};

TARN_REGISTER_SINGLE_INSTANCE_CLASS(ShutdownHub, ShutdownHub, SharedObject, RedirectInterfaces, StaticInstancePlugin,
                                    BasePlugin);
TARN_REGISTER_SINGLE_INSTANCE_CLASS(ShutdownUser, ShutdownUser, StaticInstancePlugin, BasePlugin);
TARN_REGISTER_CLASS(ShutdownPart, ShutdownPart, BasePlugin);
// Registered as a plug-in but named by no list, so no redirect call ever passes this class.
TARN_REGISTER_CLASS(ShutdownUnlisted, ShutdownUnlisted, BasePlugin);

SOLVANE_PROJECTOR_PLUGIN_LIST("ShutdownUser\nShutdownHub\nShutdownPart\n")

static ModuleUnloadReport g_report{"ShutdownModule"};
