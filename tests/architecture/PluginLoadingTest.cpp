/*
 * Tests PluginManager::LoadPluginFile on test modules. It checks which plug-in lists are read for
 * each flag and the messages and errors recorded class by class. It checks when the module is
 * unloaded again and whether the call then fails or succeeds, and how files that cannot be loaded
 * are reported. IsModuleLoaded shows after each call whether the module stayed loaded.
 */
#include <fstream>

#include "PluginModule.h"
#include "PluginTestSupport.h"

namespace {

class PluginLoading : public PluginManagerTest {};

// Both flags together ask for the authoring list and the projector list.
const int kBothLists = kAuthoringPluginList | kProjectorPluginList;

}  // namespace

TEST_F(PluginLoading, ReadsTheAuthoringListThenTheProjectorListAndGoesOnPastBadNames)
{
    // Programs load a bare file name from the plug-in folder they made current.
    const ScopedCurrentFolder folder(TEST_MODULE_DIR);
    // The bare name resolves only because the module folder was made current, and that bare name
    // is what gets recorded.
    ASSERT_TRUE(GetPluginManager().LoadPluginFile("ListModule.so", kBothLists));

    // The authoring list is read before the projector list. ListSingleton is created as soon as it
    // is read, before it is registered. NoSuchClass and the empty name are tried and reported
    // without ending the list. ListNotAPlugin is tried but neither registered nor reported.
    EXPECT_EQ(Prints(), (Lines{
                            "Loading plugin file ListModule.so...\n",
                            "Trying plugin class ListAuthoring...\n",
                            "Registering plugin class ListAuthoring...\n",
                            "Trying plugin class ListSingleton...\n",
                            "Creating static instance plugin ListSingleton...\n",
                            "Registering plugin class ListSingleton...\n",
                            "Trying plugin class NoSuchClass...\n",
                            "Trying plugin class ...\n",
                            "Trying plugin class ListNotAPlugin...\n",
                            "Trying plugin class ListPart...\n",
                            "Registering plugin class ListPart...\n",
                            "Loaded plugins from ListModule.so\n",
                        }));
    // Only unknown class names are errors, including the empty name.
    EXPECT_EQ(Errors(), (Lines{"Class not found: NoSuchClass", "Class not found: "}));

    PluginManager& manager = GetPluginManager();
    EXPECT_EQ(manager.GetPluginModuleName(ClassNamed("ListAuthoring")), "ListModule.so");
    EXPECT_EQ(manager.GetPluginModuleName(ClassNamed("ListPart")), "ListModule.so");
    // Registered, but named by no list (the last name lacks its line feed) or no plug-in.
    EXPECT_EQ(manager.GetPluginModuleName(ClassNamed("ListTail")), "");
    EXPECT_EQ(manager.GetPluginModuleName(ClassNamed("ListNotAPlugin")), "");
}

TEST_F(PluginLoading, ReadsOnlyTheListsAskedFor)
{
    const struct {
        int flags;
        bool authoringRead;
        bool projectorRead;
    } cases[] = {
        {kAuthoringPluginList, true, false},
        {kProjectorPluginList, false, true},
        {kBothLists, true, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(GetPluginManager().LoadPluginFile(ModulePath("ListModule").c_str(), c.flags)) << c.flags;
        PluginManager& manager = GetPluginManager();
        // A non-empty module name shows the class was registered from that list.
        EXPECT_EQ(!manager.GetPluginModuleName(ClassNamed("ListAuthoring")).IsEmpty(), c.authoringRead) << c.flags;
        EXPECT_EQ(!manager.GetPluginModuleName(ClassNamed("ListPart")).IsEmpty(), c.projectorRead) << c.flags;
        // Unloading between cases keeps one case's registrations from satisfying the next case's
        // checks.
        manager.UnloadAllPlugins();
    }
}

TEST_F(PluginLoading, AModuleWithoutTheRequestedListsIsUnloadedAndFails)
{
    // Borrower has no lists of its own but links against Donor, which has a projector list: the
    // loader would hand out Donor's list when asked by name, and Donor's classes would come twice.
    const struct {
        const char* module;
        int flags;
    } cases[] = {
        {"ListModule", 0},
        {"Borrower", kBothLists},
        {"Borrower", kProjectorPluginList},
    };
    // Flags of 0 ask for no list, so even ListModule fails; Borrower owns no list, so it fails
    // with either flag set.
    for (const auto& c : cases) {
        ForgetRecorded();
        const std::string path = ModulePath(c.module);
        EXPECT_FALSE(GetPluginManager().LoadPluginFile(path.c_str(), c.flags)) << c.module;
        EXPECT_EQ(Prints().front(), "Loading plugin file " + path + "...\n");
        // The failure is reported as a notice, and no error is recorded.
        EXPECT_EQ(Notices(), (Lines{path + " does not contain the necessary Solvane plugin lists!\n"}));
        EXPECT_TRUE(Errors().empty());
        EXPECT_FALSE(IsModuleLoaded(path)) << c.module;
        // Donor, which Borrower links against, is not left loaded either.
        EXPECT_FALSE(IsModuleLoaded(ModulePath("Donor"))) << c.module;
    }
}

TEST_F(PluginLoading, AModuleWithNoPluginClassIsUnloadedButSucceeds)
{
    const std::string path = ModulePath("IrrelevantModule");
    // The call succeeds although the module is unloaded, since none of its classes were needed.
    EXPECT_TRUE(GetPluginManager().LoadPluginFile(path.c_str(), kBothLists));
    EXPECT_EQ(Notices(), (Lines{path + " does not contain relevant plugins!\n"}));
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(IsModuleLoaded(path));
}

TEST_F(PluginLoading, AModuleStaysLoadedWhileASingletonItCreatedLives)
{
    // The singleton's class forgot to answer "BasePlugin", so no class is recorded; unloading the
    // module would leave the singleton without its code.
    const std::string path = ModulePath("UnmarkedModule");
    EXPECT_TRUE(GetPluginManager().LoadPluginFile(path.c_str(), kBothLists));
    // Loading ends normally, and the module stays loaded because of the singleton it created.
    EXPECT_EQ(Prints().back(), "Loaded plugins from " + path + "\n");
    EXPECT_TRUE(IsModuleLoaded(path));

    GetPluginManager().InitialiseStaticPlugins();
    EXPECT_EQ(Prints().back(), "Initialise UnmarkedSingleton\n");
    GetPluginManager().UnloadAllPlugins();
    // The module's own unload message counts no objects alive, so the singleton was released
    // before its code went away.
    EXPECT_EQ(Prints().back(), "UnmarkedModule unloaded with 0 objects alive\n");
    EXPECT_FALSE(IsModuleLoaded(path));
}

TEST_F(PluginLoading, AFileThatCannotBeLoadedIsReportedAndFails)
{
    // The process id in the name keeps simultaneous test runs from sharing the file.
    const std::filesystem::path notAModule =
        std::filesystem::temp_directory_path() / ("solvane-not-a-module-" + std::to_string(getpid()) + ".so");
    std::ofstream(notAModule) << "plain text";
    // A missing file and a file that is not a module get the same error text.
    for (const std::string& path : {std::string("/nonexistent/Missing.so"), notAModule.string()}) {
        ForgetRecorded();
        EXPECT_FALSE(GetPluginManager().LoadPluginFile(path.c_str(), kBothLists));
        EXPECT_EQ(Errors(), (Lines{path + " is not a valid DLL file!\n Either that, or it depends on another plugin "
                                          "that is not available.\n"}));
        // The loader's own reason follows, shown whether or not anyone reads the trace.
        ASSERT_EQ(Notices().size(), 1u);
        // Only the path is checked, since the rest of the notice is the loader's own wording.
        EXPECT_NE(Notices()[0].find(path), std::string::npos) << Notices()[0];
    }
    std::filesystem::remove(notAModule);
}
