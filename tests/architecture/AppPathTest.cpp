/*
 * Checks that GetAppPath gives the folder holding the running executable, read from
 * /proc/self/exe, with its trailing separator and the argument appended unchanged, wherever the
 * current folder is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppPath.h"
#include "PluginTestSupport.h"

TEST(AppPath, IsTheProgramFolderWithItsSeparatorFollowedByTheArgument)
{
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(std::string(GetAppPath("")), folder);
    EXPECT_EQ(std::string(GetAppPath("Plugins/")), folder + "Plugins/");
    // A relative argument such as ../x is appended as is, not resolved.
    EXPECT_EQ(std::string(GetAppPath("../x")), folder + "../x");

    // The current folder does not matter.
    const ScopedCurrentFolder elsewhere(std::filesystem::temp_directory_path());
    EXPECT_EQ(std::string(GetAppPath("")), folder);
}
