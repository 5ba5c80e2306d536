// A plug-in module that another module links against.
#include "PluginModule.h"
#include "TracedPlugins.h"

class DonorPart : public TracedPart {
    TARN_CLASS(DonorPart)
};
TARN_REGISTER_CLASS(DonorPart, DonorPart, BasePlugin);

SOLVANE_PROJECTOR_PLUGIN_LIST("DonorPart\n")
