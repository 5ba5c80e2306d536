/*
 * Checks the configuration reader against small files written to the temp directory. The tests
 * cover lookup by exact key, the open or closed state around ReadKey, unnamed and missing files,
 * changing the file name while open, and tokens longer than one read. Each case writes a fresh
 * file through WriteConfig and builds a new ConfigReader on that path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ConfigReader.h"

namespace {

// The file name joins the process id and a per-process counter, so cases in one run and test
// processes running side by side never share a path. The files are not deleted afterwards.
String WriteConfig(const std::string& text)
{
    static int counter = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarn-config-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".cfg");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before any reader opens it.
    std::ofstream(path) << text;
    return path.c_str();
}

}  // namespace

TEST(ConfigReader, TokensAnswerOnlyTheirExactKey)
{
    // Each row gives the file text, the key asked for, whether ReadKey should find it and the
    // value expected afterwards. Together the rows show that tokens split on whitespace, that a
    // key is the text before the first '=', that spaces around '=' break the match, that case
    // matters, that an empty value counts as not found and that the first matching token wins.
    const struct {
        const char* file;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"Window=lib.so,Cls", "Window", true, "lib.so,Cls"},
        {"WindowSize=4", "Window", false, ""},
        {"Window==x", "Window", true, "=x"},
        {"Window = lib.so,Cls", "Window", false, ""},
        {"free text here\n\tWindow=a Window=b", "Window", true, "a"},
        {"window=a", "Window", false, ""},
        {"Window=", "Window", false, ""},
        {"Input=x Timer=y", "Timer", true, "y"},
    };
    for (const auto& c : cases) {
        ConfigReader reader(WriteConfig(c.file));
        // Every row that misses expects "" here, not "untouched", so a miss in a readable file
        // still clears the output.
        String value = "untouched";
        EXPECT_EQ(reader.ReadKey(c.key, value), c.found) << c.file;
        EXPECT_STREQ(value, c.value) << c.file;
    }
}

// On a closed reader, ReadKey opens and closes the file itself; on an open reader it leaves the
// file open. A second CloseFile returns false because nothing is open.
TEST(ConfigReader, ReadKeyKeepsTheOpenStateAsItWas)
{
    ConfigReader reader(WriteConfig("Timer=t"));
    String value;
    EXPECT_TRUE(reader.ReadKey("Timer", value));
    EXPECT_FALSE(reader.IsFileOpened());
    ASSERT_TRUE(reader.OpenFile());
    EXPECT_TRUE(reader.ReadKey("Timer", value));
    EXPECT_TRUE(reader.IsFileOpened());
    EXPECT_TRUE(reader.CloseFile());
    EXPECT_FALSE(reader.CloseFile());
}

TEST(ConfigReader, MissingFilesAndEmptyNamesFail)
{
    // With no file name, ReadKey fails before writing to value, unlike a miss in a readable file,
    // which clears it.
    ConfigReader unnamed;
    String value = "untouched";
    EXPECT_FALSE(unnamed.OpenFile());
    EXPECT_FALSE(unnamed.ReadKey("Window", value));
    EXPECT_STREQ(value, "untouched");
    ConfigReader missing("/nonexistent/platform.cfg");
    EXPECT_FALSE(missing.ReadKey("Window", value));
}

// Renaming a closed reader only records the new path. Renaming an open reader keeps it open on the
// new file, so the lookup reads "c".
TEST(ConfigReader, SetFileNameReopensOnlyWhenAFileWasOpen)
{
    ConfigReader reader(WriteConfig("Window=a"));
    reader.SetFileName(WriteConfig("Window=b"));
    EXPECT_FALSE(reader.IsFileOpened());
    ASSERT_TRUE(reader.OpenFile());
    reader.SetFileName(WriteConfig("Window=c"));
    EXPECT_TRUE(reader.IsFileOpened());
    String value;
    EXPECT_TRUE(reader.ReadKey("Window", value));
    EXPECT_STREQ(value, "c");
}

TEST(ConfigReader, OverlongTokensAreReadInPieces)
{
    // The 300-character token comes before the key, and no piece of it may be taken for a key, so
    // the lookup still reaches Window=z.
    ConfigReader reader(WriteConfig(std::string(300, 'a') + " Window=z"));
    String value;
    EXPECT_TRUE(reader.ReadKey("Window", value));
    EXPECT_STREQ(value, "z");
}
