// The contract of a plug-in module: a shared library that exports, with C linkage, one or both of
// the list functions below. Each returns the names of the module's plug-in classes, every name
// followed by one line feed; text after the last line feed is ignored.
//
// In one source file of the module:
//
//     SOLVANE_PROJECTOR_PLUGIN_LIST("TextCM\n" "TextInstance\n")
//     SOLVANE_AUTHORING_PLUGIN_LIST("InsertTextHandler\n")
//
// The projector list names what is needed to play a project (the authoring tool and standalone
// viewers load it); the authoring list what only the authoring tool needs.
#pragma once

#include "TarnExport.h"

inline constexpr const char* kProjectorPluginListFunction = "GetProjectorPluginList";
inline constexpr const char* kAuthoringPluginListFunction = "GetAuthoringPluginList";

using PluginListFunction = const char* (*)();

#define SOLVANE_PROJECTOR_PLUGIN_LIST(text)                     \
    extern "C" TARN_EXPORT const char* GetProjectorPluginList() \
    {                                                           \
        return text;                                            \
    }
#define SOLVANE_AUTHORING_PLUGIN_LIST(text)                     \
    extern "C" TARN_EXPORT const char* GetAuthoringPluginList() \
    {                                                           \
        return text;                                            \
    }
