// A singleton whose class answers "StaticInstancePlugin" but was not declared a "BasePlugin".
#include "PluginModule.h"
#include "TracedPlugins.h"

class UnmarkedSingleton : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(UnmarkedSingleton)
};
TARN_REGISTER_SINGLE_INSTANCE_CLASS(UnmarkedSingleton, UnmarkedSingleton, StaticInstancePlugin);

SOLVANE_PROJECTOR_PLUGIN_LIST("UnmarkedSingleton\n")

static ModuleUnloadReport g_report{"UnmarkedModule"};
