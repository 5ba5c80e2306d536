// Classes for creating plug-ins on request: a singleton, a shared part, and a class that is no
// plug-in at all.
#include "PluginModule.h"
#include "SharedObjects.h"
#include "TestObjectNames.h"
#include "TracedPlugins.h"

class DynSingleton : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(DynSingleton)
};
class DynPart : public TracedPart, public virtual SharedObject {
    TARN_CLASS(DynPart)
    String GetSharedObjectName() override { return kDynPartName; }
};
class DynNotAPlugin : public TracedObject {
    TARN_CLASS(DynNotAPlugin)
};

TARN_REGISTER_SINGLE_INSTANCE_CLASS(DynSingleton, DynSingleton, StaticInstancePlugin, BasePlugin);
TARN_REGISTER_CLASS(DynPart, DynPart, SharedObject, BasePlugin);
TARN_REGISTER_CLASS(DynNotAPlugin, DynNotAPlugin);

SOLVANE_PROJECTOR_PLUGIN_LIST("DynSingleton\nDynPart\n")

static ModuleUnloadReport g_report{"DynamicModule"};
