// Loads the core module and the test plug-ins once for a test program, the way an application
// does: load, initialise, redirect; and unloads everything at the end.
#pragma once

#include "PluginEnvironment.h"

class CorePlugins : public PluginEnvironment {
  public:
    CorePlugins() : PluginEnvironment({AppPluginPath("SolvaneCore.so"), TEST_MODULE_DIR "/CoreTestPlugins.so"}) {}
};

// A new object of a registered class, asked for interface I.
template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}
