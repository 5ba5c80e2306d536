// The sound module loaded at run time, as the programs load it, in a program that ends through
// exit() with its plug-ins still loaded, as one does when its X server goes away: the exit handlers
// destroy the module's statics before the plug-in manager's, whose sound library and the objects
// holding sound names then go without touching what the module let go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PluginEnvironment.h"

namespace {

// Made before the module is loaded, so it goes after the module's statics at exit.
Pointer<BasePlugin> g_soundHolder;

}  // namespace

TEST(ExitWithTheSoundModuleLoaded, EndsWithoutTouchingWhatTheModuleLetGo)
{
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            UseDefaultDebugger();
            LoadPluginModules({AppPluginPath("SolvaneCore.so"), AppPluginPath("Chime.so")}, kProjectorPluginList);
            g_soundHolder = GetPluginManager().CreateDynamicPlugin("SoundProperties");
            std::exit(g_soundHolder ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}
