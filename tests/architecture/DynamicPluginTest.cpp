/*
 * Tests plug-in classes created on demand from a loaded module. CreateDynamicPlugin refuses
 * singleton, unknown and non-plugin classes, each with its own expected error text. For a
 * registered class it returns a fresh object on each call and publishes it among the shared
 * objects. A module's recorded name is the text after the first separator of the path given to
 * LoadPluginFile.
 */
#include "PluginTestSupport.h"
#include "modules/TestObjectNames.h"

namespace {

class DynamicPlugins : public PluginManagerTest {};

}  // namespace

TEST_F(DynamicPlugins, OnlyRegisteredNonSingletonPluginClassesAreCreated)
{
    ASSERT_TRUE(GetPluginManager().LoadPluginFile(ModulePath("DynamicModule").c_str(), kProjectorPluginList));
    const struct {
        const char* className;
        const char* error;  // empty: none
    } refused[] = {
        {"DynSingleton",
         "Unable to create dynamic plugin. Class DynSingleton implements StaticInstancePlugin interface\n"},
        {"NoSuchDynClass", "Class not found: NoSuchDynClass"},
        {"DynNotAPlugin", ""},
    };
    for (const auto& c : refused) {
        // Clears the recorded output so Errors holds only what this class produced.
        ForgetRecorded();
        EXPECT_TRUE(GetPluginManager().CreateDynamicPlugin(c.className).IsNull()) << c.className;
        // An empty expected text means nothing may be reported; otherwise exactly that one line.
        EXPECT_EQ(Errors(), *c.error ? Lines{c.error} : Lines{}) << c.className;
    }

    ForgetRecorded();
    {
        const Pointer<BasePlugin> part = GetPluginManager().CreateDynamicPlugin("DynPart");
        ASSERT_FALSE(part.IsNull());
        EXPECT_TRUE(Errors().empty());
        // A new object every time, and published as soon as it is created.
        EXPECT_NE(GetPluginManager().CreateDynamicPlugin("DynPart"), part);
        // The object published under kDynPartName is the first one, part, although a second was
        // created after it.
        const Pointer<SharedObject> published = GetSharedObjects().GetObject(kDynPartName);
        EXPECT_EQ(InterfaceOf<BasePlugin>(published), part.Get());
    }
    // Emptying the pool first drops the published objects, so the module's unload message finds
    // none alive.
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    EXPECT_EQ(Prints().back(), "DynamicModule unloaded with 0 objects alive\n");
}

TEST_F(DynamicPlugins, TheModuleNameIsTheTextAfterTheFirstSeparatorOfTheNameLoadedBy)
{
    const ScopedCurrentFolder folder(std::filesystem::path(TEST_MODULE_DIR).parent_path());
    ASSERT_TRUE(GetPluginManager().LoadPluginFile("modules/DynamicModule.so", kProjectorPluginList));
    ASSERT_TRUE(GetPluginManager().LoadPluginFile("./modules/ListModule.so", kProjectorPluginList));
    // DynamicModule was loaded as modules/DynamicModule.so, so after the first separator comes
    // DynamicModule.so; ./modules/ListModule.so gives modules/ListModule.so.
    EXPECT_EQ(GetPluginManager().GetPluginModuleName(ClassNamed("DynPart")), "DynamicModule.so");
    EXPECT_EQ(GetPluginManager().GetPluginModuleName(ClassNamed("ListPart")), "modules/ListModule.so");
    // A class that is no plug-in has no module name recorded.
    EXPECT_EQ(GetPluginManager().GetPluginModuleName(ClassNamed("DynNotAPlugin")), "");
}
