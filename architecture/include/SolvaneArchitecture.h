// The plug-in architecture: everything beyond the framework lives in plug-in modules, and this
// library loads them, initialises their singletons and lets modules find one another's objects.
//
//   PluginInterfaces.h      BasePlugin, StaticInstancePlugin, RedirectInterfaces
//   PluginModule.h          what a plug-in module exports (its class lists)
//   PluginManager.h         the one PluginManager and the module records
//   DependencyExceptions.h  failures of initialising singletons in order
//   PluginFolder.h          the plug-in files of a folder in load order
//   ElfNeeded.h             the libraries a module links against, read from its file
//   SharedObjects.h         singletons published by display name, and GetSharedInterface
//   ScriptErrorException.h  a script error with its line
//   AppPath.h               paths relative to the program's folder
#pragma once

#include "AppPath.h"
#include "DependencyExceptions.h"
#include "ElfNeeded.h"
#include "PluginFolder.h"
#include "PluginInterfaces.h"
#include "PluginManager.h"
#include "PluginModule.h"
#include "ScriptErrorException.h"
#include "SharedObjects.h"
