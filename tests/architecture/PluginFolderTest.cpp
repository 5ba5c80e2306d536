#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PluginFolder.h"
#include "PluginManager.h"
#include "PluginTestSupport.h"

namespace {

std::vector<std::string> Names(const Array<String>& files)
{
    std::vector<std::string> names;
    for (int i = 0; i < files.GetSize(); ++i) names.push_back(files[i].c_str());
    return names;
}

// Writes down the steps of a folder load in the order they are announced.
class StepRecorder : public PluginFolderProgress {
  public:
    void LoadingModule(const String& fileName) override { steps.push_back(std::string("load ") + fileName.c_str()); }
    void InitialisingSingletons() override { steps.push_back("initialise"); }
    void RedirectingInterfaces() override { steps.push_back("redirect"); }

    std::vector<std::string> steps;
};

class PluginFolderLoading : public PluginManagerTest {};

}  // namespace

TEST(PluginFolder, ListsModulesByNameButEachAfterTheModulesItLinksAgainst)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("solvane-plugins-" + std::to_string(getpid()));
    fs::create_directories(folder / "Folder.so");
    // Borrower links against Donor; Zebra is a module that links against nothing in the folder.
    fs::copy_file(ModulePath("Borrower"), folder / "Borrower.so");
    fs::copy_file(ModulePath("Donor"), folder / "Donor.so");
    fs::copy_file(ModulePath("ListModule"), folder / "Zebra.so");
    std::ofstream(folder / "Broken.so") << "not a module";
    std::ofstream(folder / "Aardvark.so");
    std::ofstream(folder / "notes.txt") << "not a module either";
    std::ofstream(folder / ".so");

    EXPECT_EQ(Names(ListPluginFiles(folder.c_str())),
              (std::vector<std::string>{"Aardvark.so", "Broken.so", "Donor.so", "Borrower.so", "Zebra.so"}));
    fs::remove_all(folder);

    EXPECT_EQ(ListPluginFiles(folder.c_str()).GetSize(), 0);
}

TEST(PluginFolder, TellsFromTheFileWhichListsAModuleCanOffer)
{
    const std::string garbage =
        (std::filesystem::temp_directory_path() / ("garbage-" + std::to_string(getpid()))).string();
    std::ofstream(garbage) << "not a module";
    const struct {
        std::string path;
        int flags;
        bool offers;
    } cases[] = {
        {ModulePath("Donor"), kProjectorPluginList, true},
        {ModulePath("Donor"), kAuthoringPluginList, false},
        {ModulePath("ListModule"), kAuthoringPluginList, true},
        {ModulePath("ListModule"), kAuthoringPluginList | kProjectorPluginList, true},
        // Linking against a module with a list does not make the list this module's own.
        {ModulePath("Borrower"), kProjectorPluginList, false},
        {garbage, kProjectorPluginList, false},
        {"/nonexistent/module.so", kProjectorPluginList, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayOfferPluginList(c.path.c_str(), c.flags), c.offers) << c.path << " " << c.flags;
    std::filesystem::remove(garbage);
}

TEST_F(PluginFolderLoading, LoadsTheModulesOfferingTheListsInOrderThenInitialisesAndRedirects)
{
    namespace fs = std::filesystem;
    const fs::path app = fs::temp_directory_path() / ("solvane-app-" + std::to_string(getpid()));
    fs::create_directories(app / "Plugins");
    // Borrower offers no list of its own and Broken.so is no module: neither is loaded.
    fs::copy_file(ModulePath("Borrower"), app / "Plugins/Borrower.so");
    fs::copy_file(ModulePath("Donor"), app / "Plugins/Donor.so");
    fs::copy_file(ModulePath("ListModule"), app / "Plugins/Zebra.so");
    std::ofstream(app / "Plugins/Broken.so") << "not a module";

    StepRecorder progress;
    {
        const ScopedCurrentFolder current(app);
        EXPECT_EQ(LoadPluginFolder("Plugins/", kProjectorPluginList, &progress), 2);
    }
    EXPECT_EQ(progress.steps, (std::vector<std::string>{"load Donor.so", "load Zebra.so", "initialise", "redirect"}));
    EXPECT_FALSE(IsModuleLoaded((app / "Plugins/Borrower.so").string()));
    // Modules are recorded by the name they were loaded by, the folder as given.
    EXPECT_EQ(GetPluginManager().GetPluginModuleName(ClassNamed("DonorPart")), "Donor.so");
    EXPECT_EQ(GetPluginManager().GetPluginModuleName(ClassNamed("ListPart")), "Zebra.so");
    EXPECT_NE(std::find(Prints().begin(), Prints().end(), "Initialise ListSingleton\n"), Prints().end());
    // Only the projector lists were read.
    EXPECT_EQ(GetPluginManager().GetPluginModuleName(ClassNamed("ListAuthoring")), "");

    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    // An empty folder is the current one; its modules are loaded by their bare names. A program
    // that needs every list tries every file, so that a broken one is reported.
    {
        const ScopedCurrentFolder current(app / "Plugins");
        ForgetRecorded();
        EXPECT_EQ(LoadPluginFolder("", kEveryPluginList), 2);
    }
    EXPECT_NE(std::find(Prints().begin(), Prints().end(), "Loading plugin file Donor.so...\n"), Prints().end());
    EXPECT_NE(std::find_if(Errors().begin(), Errors().end(),
                           [](const std::string& error) { return error.starts_with("Broken.so is not a valid"); }),
              Errors().end());
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    fs::remove_all(app);
    EXPECT_EQ(LoadPluginFolder((app / "Plugins/").c_str(), kProjectorPluginList), 0);
}
