// P and Q depend on each other; Free depends on nothing and comes last.
#include "PluginModule.h"
#include "TracedPlugins.h"

// Each dependency names the other class itself rather than an interface, so the two classes close
// the cycle directly between them.
class CycleP : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(CycleP)
    CycleP() { m_dependencies.Add("CycleQ"); }
};
class CycleQ : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(CycleQ)
    CycleQ() { m_dependencies.Add("CycleP"); }
};
class CycleFree : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(CycleFree)
};

// Each class is registered under both StaticInstancePlugin and BasePlugin, like the listed
// singletons of the other test modules.
TARN_REGISTER_SINGLE_INSTANCE_CLASS(CycleP, CycleP, StaticInstancePlugin, BasePlugin);
TARN_REGISTER_SINGLE_INSTANCE_CLASS(CycleQ, CycleQ, StaticInstancePlugin, BasePlugin);
TARN_REGISTER_SINGLE_INSTANCE_CLASS(CycleFree, CycleFree, StaticInstancePlugin, BasePlugin);

SOLVANE_PROJECTOR_PLUGIN_LIST("CycleP\nCycleQ\nCycleFree\n")
