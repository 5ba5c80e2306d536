// The classes this module offers to the plug-in manager, in the order they reach the redirectors;
// the module has no projector classes.
#include "PluginModule.h"

SOLVANE_AUTHORING_PLUGIN_LIST(
    "AtelierInterfaces\n"
    "MenuManagerStdImpl\n"
    "AcceleratorManagerStdImpl\n")
