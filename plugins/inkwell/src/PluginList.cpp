// The classes this module offers to the plug-in manager. KeyFrameText is in neither list: only a
// TextInstance creates one.
#include "PluginModule.h"

SOLVANE_PROJECTOR_PLUGIN_LIST(
    "AlphaProperties\n"
    "InkwellInterfaces\n"
    "TextProperties\n"
    "TextInstance\n"
    "TextCM\n"
    "ColorProperties\n")
SOLVANE_AUTHORING_PLUGIN_LIST("InsertTextHandler\n")
