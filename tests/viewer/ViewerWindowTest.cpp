// The viewer plays the demo in a window on the X server and ends when Escape is pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ViewerProcess.h"

TEST(ViewerWindow, PlaysTheDemoAndQuitsOnEscape)
{
    // Closing its display unloads Mesa's GLX driver and D-Bus keeps a buffer without a session bus:
    // both keep memory for the life of the process that a leak check would blame on the viewer.
    // The offscreen tests check the viewer's own memory.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    RunningProgram viewer(VIEWER, {std::string(APP_DIR) + "/demo.slv"});
    // Give it time to start and to play for a while (there is no window manager: the window is
    // given the keyboard focus directly).
    bool shown = false;
    for (int attempt = 0; attempt < 120 && !shown; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        shown = std::system("xdotool search --name '^Solvane Viewer - demo.slv$' > /dev/null 2>&1") == 0;
    }
    ASSERT_TRUE(shown) << viewer.Output();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(std::system("xdotool search --name '^Solvane Viewer - demo.slv$' windowfocus --sync key Escape"), 0);
    EXPECT_EQ(viewer.Wait(60), 0) << viewer.Output();
    const std::string output = viewer.Output();
    EXPECT_NE(output.find("First frame drawn"), std::string::npos) << output;
    EXPECT_EQ(output.find("Tarn Error Out"), std::string::npos) << output;
}
