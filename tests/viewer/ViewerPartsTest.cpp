// The viewer's command line and the pace of its player timer.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "PlayerTimerStdImplForViewer.h"
#include "ViewerOptions.h"

namespace {

// A player that only keeps its frame.
class FramePlayer : public virtual SharedObject, public virtual Player {
  public:
    // Only the frame is real: SetFrame and GetCurrentFrame share m_frame, so a test can read back
    // what a timer tick wrote, while the rendering calls do nothing and no instance is ever
    // rendered.
    String GetSharedObjectName() override { return "Player"; }
    void SetFrame(int frame) override { m_frame = frame; }
    int GetCurrentFrame() override { return m_frame; }
    void ApplyViewTranslation() override {}
    void Render(bool) override {}
    Pointer<Instance> GetRenderedInstance(int) override { return Pointer<Instance>(); }
    // Answers by name for the two interfaces it derives from and null for any other; the
    // const_cast lets a const lookup hand out a usable pointer, and static_cast gives the address
    // of the right base part, which differs from this under virtual inheritance.
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<FramePlayer*>(this);
        if (std::string(name) == "SharedObject") return static_cast<SharedObject*>(self);
        if (std::string(name) == "Player") return static_cast<Player*>(self);
        return nullptr;
    }

    // Public so a test can put the player on any frame directly, without going through SetFrame.
    int m_frame = 1;
};

// Builds the argument vector the way main receives it, a program name followed by the arguments.
// The arguments are taken by value so that data() yields writable pointers that stay alive for the
// whole call, and argc counts the name too.
bool Parse(std::vector<std::string> arguments, ViewerOptions& options, std::string& error)
{
    std::vector<char*> argv = {const_cast<char*>("SolvaneViewer")};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return ParseViewerOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

}  // namespace

TEST(ViewerOptions, BatchRenderingTakesItsRangeSizeOutputAndClicks)
{
    ViewerOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "5-60", "--size", "640x480", "--output", "pics", "--click", "7:10,20", "demo.slv"},
                      options, error))
        << error;
    EXPECT_TRUE(options.batch);
    EXPECT_EQ(options.firstFrame, 5);
    EXPECT_EQ(options.lastFrame, 60);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.outputFolder, "pics");
    ASSERT_EQ(options.clicks.size(), 1u);
    EXPECT_EQ(options.clicks[0].picture, 7);
    EXPECT_EQ(options.clicks[0].x, 10);
    EXPECT_EQ(options.clicks[0].y, 20);
    EXPECT_EQ(options.project, "demo.slv");

    // A movie renders offscreen too, over the project's own frames unless a range is named.
    ViewerOptions movie;
    ASSERT_TRUE(Parse({"--movie", "clip.webm", "--fps", "30", "--quality", "40", "demo.slv"}, movie, error)) << error;
    EXPECT_TRUE(movie.batch);
    EXPECT_FALSE(movie.rangeGiven);
    EXPECT_EQ(movie.moviePath, "clip.webm");
    EXPECT_EQ(movie.framesPerSecond, 30);
    EXPECT_EQ(movie.quality, 40);
    // No --size was given, yet the movie gets 640 by 480, the same as the batch case above, while
    // the window below gets 800 wide.
    EXPECT_EQ(movie.width, 640);
    EXPECT_EQ(movie.height, 480);

    ViewerOptions window;
    // With no arguments at all, the viewer opens a window rather than rendering offscreen.
    ASSERT_TRUE(Parse({}, window, error));
    EXPECT_FALSE(window.batch);
    EXPECT_EQ(window.width, 800);
    EXPECT_TRUE(window.project.empty());  // the embedded project
}

TEST(ViewerOptions, RefusesWhatItCannotUse)
{
    // The refused lines cover sizes that are zero, incomplete, too large or negative; ranges that
    // start at 0, run backwards, are not numbers or overflow; options that need another one first
    // (a range or click without --output, --fps or --quality without --movie); and combinations
    // that exclude each other.
    const std::vector<std::vector<std::string>> refused = {
        {"--size", "0x10"},
        {"--size", "640"},
        {"--size", "99999x10"},
        {"--size", "12x-4"},
        {"--frames", "0-5"},
        {"--frames", "6-5"},
        {"--frames", "1-x"},
        {"--frames", "1-2"},
        {"--click", "1:2,3"},
        {"--frames", "1-2", "--output", "o", "--click", "1:2"},
        {"--frames"},
        {"--bogus"},
        {"a.slv", "b.slv"},
        {"--frames", "1-2", "--output", "o", "--fullscreen"},
        {"--frames", "1-99999999999", "--output", "o"},
        {"--movie", "m.mp4", "--frames", "1-2", "--output", "o"},
        {"--movie", "m.mp4", "--fullscreen"},
        {"--movie", "m.mp4", "--fps", "0"},
        {"--movie", "m.mp4", "--quality", "64"},
        {"--movie", ""},
        {"--fps", "30"},
        {"--frames", "1-2", "--output", "o", "--quality", "20"},
    };
    for (const auto& arguments : refused) {
        ViewerOptions options;
        std::string error;
        // No case is empty, so arguments[0] always exists and names the failing line.
        EXPECT_FALSE(Parse(arguments, options, error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlayerTimerForViewer, TicksOncePer16MillisecondsAndNeverInBursts)
{
    // No platform clock: Start counts from 0.
    Pointer<PlayerTimerStdImplForViewer> timer = new PlayerTimerStdImplForViewer;
    // A timer that has not been started never ticks, whatever the time.
    EXPECT_FALSE(timer->Tick(100));  // stopped
    timer->Start();
    // Ticks fall on multiples of 16 from Start. At 20 the next one is 12 away (32), and at 33 it
    // is 15 away (48). After the stall at 1000 the pace counts again from 1000, so the next tick
    // is at 1016 and there is no run of catch-up ticks.
    const struct {
        uint32_t now;
        bool ticks;
        uint32_t untilNext;
    } steps[] = {
        {15, false, 1},   {16, true, 16},   {20, false, 12}, {33, true, 15},  // on pace: 16, 32, ...
        {1000, true, 16},                                                     // a stall gives one frame, not sixty
        {1010, false, 6}, {1016, true, 16},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(timer->Tick(step.now), step.ticks) << step.now;
        EXPECT_EQ(timer->MillisecondsToNextTick(step.now), step.untilNext) << step.now;
    }
    // After Stop, no tick comes, and the wait reported is the full 16 ms.
    timer->Stop();
    EXPECT_FALSE(timer->Tick(5000));
    EXPECT_EQ(timer->MillisecondsToNextTick(5000), 16u);
}

TEST(PlayerTimerForViewer, PlaybackStaysOnTheLastFrameANumberHolds)
{
    Pointer<FramePlayer> player = new FramePlayer;
    // The player is among the shared objects while the timer ticks it, and is taken out again
    // before the test ends so that no later test finds it.
    GetSharedObjects().AddObject(player.Get());
    Pointer<PlayerTimerStdImplForViewer> timer = new PlayerTimerStdImplForViewer;
    timer->Start();
    // At INT_MAX the tick still reports true but leaves the frame where it is, so it never
    // overflows to a negative frame. From 7, one tick gives 8.
    player->m_frame = INT_MAX;  // where a script's goto may send the player
    EXPECT_TRUE(timer->Tick(16));
    EXPECT_EQ(player->m_frame, INT_MAX);
    player->m_frame = 7;
    EXPECT_TRUE(timer->Tick(32));
    EXPECT_EQ(player->m_frame, 8);
    GetSharedObjects().RemoveObject(player.Get());
}
