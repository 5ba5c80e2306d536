#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "InkwellPlugins.h"

// Holders are chosen when an instance is made, so colour and alpha reach only the model instances
// made after the text module came in.
TEST(LateLoading, OnlyModelInstancesMadeAfterTheModuleGetColourAndAlpha)
{
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
    const std::string plugins = std::string(std::getenv("SOLVANE_APP_DIR")) + "/Plugins/";
    ASSERT_TRUE(GetPluginManager().LoadPluginFile((plugins + "SolvaneCore.so").c_str(), kProjectorPluginList));
    GetPluginManager().InitialiseStaticPlugins();
    GetPluginManager().ProcessRedirectInterfaces();
    Pointer<Instance> before = NewInstance("Instance3D");

    ASSERT_TRUE(GetPluginManager().LoadPluginFile((plugins + "Inkwell.so").c_str(), kProjectorPluginList));
    GetPluginManager().InitialiseStaticPlugins();
    // Every redirector sees every module again, so the core's own classes are listed twice from
    // here on; that doubles the core's holders of later instances but changes nothing asked here.
    GetPluginManager().ProcessRedirectInterfaces();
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
