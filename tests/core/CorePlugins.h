// Loads the core module and the test plug-ins once for a test program, the way an application
// does: load, initialise, redirect; and unloads everything at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PluginManager.h"
#include "SharedObjects.h"
#include "Tarn.h"

class CorePlugins : public testing::Environment {
  public:
    void SetUp() override
    {
        Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
        const std::string app = std::getenv("SOLVANE_APP_DIR");
        ASSERT_TRUE(GetPluginManager().LoadPluginFile((app + "/Plugins/SolvaneCore.so").c_str(), 2));
        ASSERT_TRUE(GetPluginManager().LoadPluginFile(TEST_MODULE_DIR "/CoreTestPlugins.so", 2));
        GetPluginManager().InitialiseStaticPlugins();
        GetPluginManager().ProcessRedirectInterfaces();
    }
    void TearDown() override
    {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
};

// A new object of a registered class, asked for interface I.
template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}
