// A module whose list names only a class that is no plug-in.
#include "PluginModule.h"
#include "TracedPlugins.h"

class IrrelevantThing : public TracedObject {
    TARN_CLASS(IrrelevantThing)
};
TARN_REGISTER_CLASS(IrrelevantThing, IrrelevantThing);

SOLVANE_PROJECTOR_PLUGIN_LIST("IrrelevantThing\n")
