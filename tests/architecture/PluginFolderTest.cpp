#include <gtest/gtest.h>
#include <unistd.h>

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
