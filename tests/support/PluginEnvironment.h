// The plug-in modules a test program runs on, loaded once for the program the way an application
// loads its folder (load each module, initialise the singletons, redirect the interfaces) and
// unloaded at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "PluginManager.h"
#include "SharedObjects.h"
#include "Tarn.h"

// The path of the module `fileName` in the plug-in folder of the built app folder.
inline std::string AppPluginPath(const char* fileName)
{
    return std::string(std::getenv("SOLVANE_APP_DIR")) + "/Plugins/" + fileName;
}

// Puts the default debugger in place, as every program does first.
inline void UseDefaultDebugger()
{
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
}

// Loads each module of `paths` in order with `listFlags`, then initialises and redirects; a
// module that does not load fails the test.
inline void LoadPluginModules(const std::vector<std::string>& paths, int listFlags)
{
    for (const std::string& path : paths)
        ASSERT_TRUE(GetPluginManager().LoadPluginFile(path.c_str(), listFlags)) << path;
    GetPluginManager().InitialiseStaticPlugins();
    GetPluginManager().ProcessRedirectInterfaces();
}

class PluginEnvironment : public testing::Environment {
  public:
    PluginEnvironment(std::initializer_list<std::string> paths, int listFlags = kProjectorPluginList)
        : m_paths(paths), m_listFlags(listFlags)
    {
    }

    void SetUp() override
    {
        UseDefaultDebugger();
        LoadPluginModules(m_paths, m_listFlags);
    }
    void TearDown() override
    {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }

  private:
    std::vector<std::string> m_paths;
    int m_listFlags;
};
