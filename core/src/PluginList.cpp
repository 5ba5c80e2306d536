// The classes this module offers to the plug-in manager, in the order it creates and offers them.
#include "PluginModule.h"

SOLVANE_PROJECTOR_PLUGIN_LIST(
    "AssignmentInterpreter\n"
    "ArithmeticEvaluator\n"
    "InstanceStdProperties\n"
    "MouseScriptEventHandler\n"
    "GoToInterpreter\n"
    "ScriptCompilerStdImpl\n"
    "DummyCM\n"
    "PlayerStdImpl\n"
    "ProjectStdImpl\n"
    "SolvaneCoreInterfaces\n"
    "FrameScript\n"
    "ExitFrameScript\n"
    "Instance3DScript\n"
    "TimeLineStdImpl\n"
    "CastListStdImpl\n")
