// The classes this module offers to the plug-in manager, in the order it creates and offers them.
#include "PluginModule.h"

SOLVANE_PROJECTOR_PLUGIN_LIST(
    "InstanceStdProperties\n"
    "DummyCM\n"
    "PlayerStdImpl\n"
    "ProjectStdImpl\n"
    "SolvaneCoreInterfaces\n"
    "Light\n"
    "LightProperties\n"
    "Instance3D\n"
    "TransformationProperties\n"
    "CastMember3D\n"
    "LightCM\n"
    "TimeLineStdImpl\n"
    "CastListStdImpl\n")
