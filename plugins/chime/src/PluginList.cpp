// The classes this module offers to projects; it has none that only the authoring tool needs.
#include "PluginModule.h"

SOLVANE_PROJECTOR_PLUGIN_LIST("OpenALContextManager\nSoundProperties\nWaveCM\n")
