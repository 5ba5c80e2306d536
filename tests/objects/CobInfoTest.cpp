/*
 * Builds small COB files with CobWriter in a temporary folder and runs the cobinfo tool on them as
 * a child process. Each test then checks the tool's exit status and searches its captured output.
 * The expected statuses are 0 for a file that loads or for help, 1 for a file that does not load,
 * and 2 for missing or unknown arguments.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CobFixtures.h"
#include "PictureFixtures.h"

namespace {

// Result of one run: the exit code, or -1 when the tool could not be started or did not exit
// normally, and everything it wrote.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs cobinfo from the app folder with `arguments` (paths this test made itself).
ToolRun CobInfo(const std::string& arguments)
{
    // The tool is looked up under SOLVANE_APP_DIR when that is set, and otherwise under a folder
    // named app relative to the working directory.
    const char* appDir = std::getenv("SOLVANE_APP_DIR");
    const std::string program = std::string(appDir ? appDir : "app") + "/tools/cobinfo";
    ToolRun run;
    // The command runs through the shell, and 2>&1 folds error messages into the captured text so
    // the failure tests can search them.
    FILE* pipe = popen((program + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class CobInfoTool : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const char* name) const { return m_folder + "/" + name; }

    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const std::string m_folder =
        (std::filesystem::temp_directory_path() / ("cobinfo-test-" + std::to_string(getpid()))).string();
};

}  // namespace

TEST_F(CobInfoTool, ReportsTheTreeTotalsAndTheBoxAsDrawn)
{
    CobWriter writer;
    CobObjectFields group;
    group.id = 1;
    group.name = "Body \"A\"";
    group.center = {2, 0, 0};
    writer.AddGroup(group);
    writer.AddPolygonObject(Cube(2, 1, {5, 0, 0}));
    writer.AddEnd();
    ASSERT_TRUE(writer.Save(Path("model.cob")));

    const ToolRun json = CobInfo("--json " + Path("model.cob"));
    EXPECT_EQ(json.status, 0) << json.output;
    // The group's name holds quotes, so the JSON must escape each one with a backslash.
    EXPECT_NE(json.output.find("\"name\": \"Body \\\"A\\\"\""), std::string::npos) << json.output;
    // The totals count the group and the cube as two objects, and the eight vertices and twelve
    // triangles are the sum over the whole tree.
    EXPECT_NE(json.output.find("\"totals\": {\"objects\": 2, \"vertices\": 8, \"triangles\": 12, \"materials\": 0}"),
              std::string::npos)
        << json.output;
    EXPECT_NE(json.output.find("\"bounds\": {\"min\": [4, -1, -1], \"max\": [6, 1, 1]}"), std::string::npos)
        << json.output;

    const ToolRun text = CobInfo(Path("model.cob"));
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.output.find("bounds: (4, -1, -1) to (6, 1, 1)"), std::string::npos) << text.output;
}

TEST_F(CobInfoTool, FailsClearlyOnFilesThatDoNotLoadAndOnBadArguments)
{
    CobWriter writer;  // a header and nothing else
    // A file that stops before its END chunk must give status 1, and both the loader's message and
    // the tool's own line must name its path.
    ASSERT_TRUE(writer.Save(Path("cut.cob")));
    const ToolRun cut = CobInfo(Path("cut.cob"));
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.output.find("COB file error: EOF reached before END chunk " + Path("cut.cob")), std::string::npos);
    EXPECT_NE(cut.output.find("cobinfo: " + Path("cut.cob") + " does not load"), std::string::npos);

    EXPECT_EQ(CobInfo("--help").status, 0);
    EXPECT_EQ(CobInfo("").status, 2);
    EXPECT_EQ(CobInfo("--frobnicate x.cob").status, 2);
}

TEST_F(CobInfoTool, ListsTheTexturesTheMaterialsNameWithTheirPictures)
{
    CobWriter writer;
    writer.AddPolygonObject(Cube(1));
    // Materials 0 and 2 both name quarters.png, which is carried by the single image chunk with id
    // 20; lost.jpg has no picture in the file.
    for (const auto& [number, texture] : {std::pair{0, "quarters.png"}, {1, "lost.jpg"}, {2, "quarters.png"}}) {
        CobMaterial material;
        material.id = 10 + number;
        material.parentId = 1;
        material.number = int16_t(number);
        material.texture = texture;
        writer.AddMaterial(material);
    }
    writer.AddImage(20, "quarters.png", EncodePNG(2, 2, kQuarters));
    writer.AddEnd();
    ASSERT_TRUE(writer.Save(Path("textured.cob")));

    const ToolRun text = CobInfo(Path("textured.cob"));
    EXPECT_EQ(text.status, 0) << text.output;
    // The JSON array closes after two entries, so the repeated name is listed once, and a picture
    // the file lacks shows as not drawn or as null sizes.
    EXPECT_NE(text.output.find("  texture quarters.png: 2 x 2 pixels\n  texture lost.jpg: not drawn"),
              std::string::npos)
        << text.output;
    const ToolRun json = CobInfo("--json " + Path("textured.cob"));
    EXPECT_NE(json.output.find("\"textures\": [{\"name\": \"quarters.png\", \"width\": 2, \"height\": 2}, "
                               "{\"name\": \"lost.jpg\", \"width\": null, \"height\": null}]"),
              std::string::npos)
        << json.output;
}
