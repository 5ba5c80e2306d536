// A textured model imported from a glTF file plays with its picture in the viewer and in a
// generated viewer, from a project that carries the picture itself: the model files are gone
// before the project is played, opened and saved again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kApp = APP_DIR;
const std::string kViewer = VIEWER;
const std::string kStage = MODEL_STAGE;
const std::string kBox = "/usr/share/assimp/models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb";

// Pixels of a clear colour: a white box under a white light is grey however it is lit, the
// picture of the textured box is green and blue.
int ColouredPixels(const Picture& picture)
{
    int count = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const int r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
        if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++count;
    }
    return count;
}

Picture FirstFrame(const std::string& program, const fs::path& folder, std::vector<std::string> project)
{
    std::vector<std::string> arguments = {"--frames", "1-1", "--size", "320x240", "--output", folder.string()};
    arguments.insert(arguments.end(), project.begin(), project.end());
    const ProcessResult result = RunProgram(program, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
    Picture picture;
    EXPECT_TRUE(ReadPicture(folder / "frame-0001.png", picture));
    return picture;
}

}  // namespace

TEST(TexturedProject, ThePictureTravelsInTheProjectToTheViewerAndAGeneratedViewer)
{
    if (!fs::exists(kBox)) GTEST_SKIP() << "assimp-testmodels is not installed";
    ScratchFolder scratch("textured-project");
    const fs::path model = scratch.Path() / "BoxTextured.glb", cob = scratch.Path() / "BoxTextured.cob";
    const fs::path project = scratch.Path() / "textured.slv", resaved = scratch.Path() / "resaved.slv";
    fs::copy_file(kBox, model);
    const ProcessResult converted =
        RunProgram((kApp / "tools/modelconvert").string(), {"--quiet", model.string(), cob.string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    fs::remove(model);
    const ProcessResult staged = RunProgram(kStage, {kApp.string(), cob.string(), project.string(), "3"});
    ASSERT_EQ(staged.exitCode, 0) << staged.output;
    fs::remove(cob);

    const Picture played = FirstFrame(kViewer, scratch.Path() / "played", {project.string()});
    EXPECT_GT(ColouredPixels(played), 2000);

    // Opened and saved again, the project still carries the picture.
    const ProcessResult again = RunProgram(kStage, {kApp.string(), "--resave", project.string(), resaved.string()});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(ReadBytes(resaved), ReadBytes(project));

    // A generated viewer carries the project in its own file, and plays it the same.
    const fs::path script = scratch.Path() / "Viewer.rc", archive = scratch.Path() / "Viewer.res";
    {
        FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "IDR_PROJECT SLV \"%s\"\n", resaved.c_str());
        std::fclose(file);
    }
    const ProcessResult compiled = RunProgram((kApp / "tools/rc").string(), {"-o", archive.string(), script.string()});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const fs::path program = kApp / ("textured viewer " + std::to_string(getpid()));
    const ProcessResult linked =
        RunProgram((kApp / "tools/link").string(), {"-o", program.string(), kViewer, archive.string()});
    ASSERT_EQ(linked.exitCode, 0) << linked.output;
    const Picture generated = FirstFrame(program.string(), scratch.Path() / "generated", {});
    fs::remove(program);
    EXPECT_EQ(generated.rgb, played.rgb);
}
