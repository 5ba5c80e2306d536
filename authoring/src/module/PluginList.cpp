// The classes this module offers to the plug-in manager, in the order they reach the redirectors
// (and so the order of input handlers in every window); the module has no projector classes.
#include "PluginModule.h"

SOLVANE_AUTHORING_PLUGIN_LIST(
    "DeleteHandler\n"
    "AuthoringScriptExceptionHandler\n"
    "MDIChildUpdater\n"
    "ControlMenuHandler\n"
    "AddKeyFrameHandler\n"
    "KeyFrameEasingHandler\n"
    "MoveInstances\n"
    "ScrubFrames\n"
    "CastMemberToInstance\n"
    "AtelierInterfaces\n"
    "EditHistory\n"
    "TimeLineSelection\n"
    "SelectInViewHandler\n"
    "TransformObjectHandler\n"
    "TransformViewHandler\n"
    "FileMenuHandler\n"
    "EditMenuHandler\n"
    "InsertMenuHandler\n"
    "ViewMenuHandler\n"
    "HelpMenuHandler\n"
    "MenuManagerStdImpl\n"
    "AcceleratorManagerStdImpl\n"
    "ModelImportCM\n"
    "SoundImportCM\n")
