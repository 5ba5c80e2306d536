#include <gtest/gtest.h>

#include "InkwellPlugins.h"

// Holders are chosen when an instance is made, so colour and alpha reach only the model instances
// made after the text module came in.
TEST(LateLoading, OnlyModelInstancesMadeAfterTheModuleGetColourAndAlpha)
{
    UseDefaultDebugger();
    ASSERT_NO_FATAL_FAILURE(LoadPluginModules({AppPluginPath("SolvaneCore.so")}, kProjectorPluginList));
    Pointer<Instance> before = NewInstance("Instance3D");

    // Every redirector sees every module again, so the core's own classes are listed twice from
    // here on; that doubles the core's holders of later instances but changes nothing asked here.
    ASSERT_NO_FATAL_FAILURE(LoadPluginModules({AppPluginPath("Inkwell.so")}, kProjectorPluginList));
    Pointer<Instance> after = NewInstance("Instance3D");

    for (const char* name : {"Red", "AccumAlpha"}) {
        EXPECT_EQ(Value(after, name), "1.000000") << name;
        EXPECT_EQ(Value(before, name), "<none>") << name;
    }
    before = nullptr;
    after = nullptr;
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
}
