// The viewer renders the demo project offscreen into pictures, with the timer and the scripts
// running as in playback.
#include <gtest/gtest.h>

#include <filesystem>

#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kViewer = VIEWER;
const std::string kDemo = std::string(APP_DIR) + "/demo.slv";

fs::path PicturePath(const fs::path& folder, int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", number);
    return folder / name;
}

Picture Load(const fs::path& folder, int number)
{
    Picture picture;
    EXPECT_TRUE(ReadPicture(PicturePath(folder, number), picture)) << PicturePath(folder, number);
    return picture;
}

// Renders pictures `range` of the demo into `folder` with the extra arguments.
void Render(const fs::path& folder, const std::string& range, std::vector<std::string> extra = {})
{
    std::vector<std::string> arguments = {"--frames", range, "--output", folder.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back(kDemo);
    const ProcessResult result = RunProgram(kViewer, arguments);
    ASSERT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace

TEST(ViewerBatch, RendersTheDemoFramesWithMotionAndTheSameBytesEveryTime)
{
    ScratchFolder first("batch-a"), second("batch-b");
    Render(first.Path(), "1-60");
    Render(second.Path(), "1-60");
    for (int number = 1; number <= 60; ++number) {
        ASSERT_TRUE(fs::exists(PicturePath(first.Path(), number))) << number;
        EXPECT_EQ(ReadBytes(PicturePath(first.Path(), number)), ReadBytes(PicturePath(second.Path(), number)))
            << "picture " << number << " differs between two runs";
    }
    EXPECT_FALSE(fs::exists(PicturePath(first.Path(), 61)));

    const Picture start = Load(first.Path(), 1), quarter = Load(first.Path(), 15), middle = Load(first.Path(), 30);
    ASSERT_EQ(start.width, 320);
    ASSERT_EQ(start.height, 240);
    // The models cover a good part of the stage, and they move from picture to picture.
    EXPECT_GT(start.LitPixels(), 320 * 240 / 50);
    EXPECT_GT(start.DifferentPixels(quarter), 320 * 240 / 100);
    EXPECT_GT(quarter.DifferentPixels(middle), 320 * 240 / 100);
}

TEST(ViewerBatch, TheExitFrameScriptLoopsBackToTheFirstFrame)
{
    // Picture 61 is drawn after leaving frame 60, whose frame script says "goto 1".
    ScratchFolder folder("loop");
    Render(folder.Path(), "1-61");
    EXPECT_EQ(Load(folder.Path(), 61).DifferentPixels(Load(folder.Path(), 1)), 0);
    EXPECT_GT(Load(folder.Path(), 60).DifferentPixels(Load(folder.Path(), 1)), 0);
}

TEST(ViewerBatch, AClickOnTheCubeRunsItsMouseDownScriptAndAClickBesideItDoesNothing)
{
    ScratchFolder plain("plain"), onCube("on-cube"), beside("beside");
    Render(plain.Path(), "1-12");
    // At picture 5 the cube is left of the centre on the stage's middle line.
    Render(onCube.Path(), "1-12", {"--click", "5:116,120"});
    Render(beside.Path(), "1-12", {"--click", "5:4,4"});
    for (int number = 1; number <= 12; ++number) {
        EXPECT_EQ(ReadBytes(PicturePath(beside.Path(), number)), ReadBytes(PicturePath(plain.Path(), number)))
            << "picture " << number;
    }
    // The click comes while picture 5 is shown: the grown cube appears from picture 6 on.
    EXPECT_EQ(Load(onCube.Path(), 5).DifferentPixels(Load(plain.Path(), 5)), 0);
    const Picture grown = Load(onCube.Path(), 8), normal = Load(plain.Path(), 8);
    EXPECT_GT(grown.LitPixels(), normal.LitPixels() + 500);
}

TEST(ViewerBatch, PlaysFromTheFirstFrameOfTheRange)
{
    // Before frame 10 no frame script has changed the scene, so frame 8 looks the same however
    // playback reached it.
    ScratchFolder whole("whole"), tail("tail");
    Render(whole.Path(), "1-8");
    Render(tail.Path(), "8-8");
    EXPECT_EQ(Load(tail.Path(), 8).DifferentPixels(Load(whole.Path(), 8)), 0);
}
