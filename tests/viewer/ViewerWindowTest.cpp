// The viewer plays the demo in a window on the X server and ends when Escape is pressed; a project
// it cannot play is reported before its window opens.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ViewerProcess.h"

TEST(ViewerWindow, PlaysTheDemoAndQuitsOnEscape)
{
    // Closing its display unloads Mesa's GLX driver and D-Bus keeps a buffer without a session bus:
    // both keep memory for the life of the process that a leak check would blame on the viewer.
    // The offscreen tests check the viewer's own memory.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // The time to the first frame is a line of the trace.
    setenv("TARN_TRACE", "1", 1);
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

// A damaged project is told in one box, before any window of the viewer exists.
TEST(ViewerWindow, ADamagedProjectIsReportedOnceBeforeAnyWindow)
{
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    unsetenv("TARN_TRACE");
    ScratchFolder scratch("viewer-damaged");
    const std::filesystem::path damaged = scratch.Path() / "damaged.slv";
    std::ofstream(damaged, std::ios::binary) << "QVMF this is not a project";
    RunningProgram viewer(VIEWER, {damaged.string()});
    // The X id of the top-level window titled exactly `title`, or empty (the message box sets a
    // name that xwininfo reads and xdotool's search does not).
    const auto find = [](const std::string& title) {
        const std::string command = "xwininfo -root -tree | awk '/\"" + title + "\": / {print $1; exit}'";
        std::string id;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, pipe)) id = line;
            pclose(pipe);
        }
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        return id;
    };
    int boxes = 0;
    bool window = false;
    // Each box is answered as it comes; after the first, a second would come within a few seconds.
    for (int attempt = 0; attempt < (boxes ? 20 : 120); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        window |= !find("Solvane Viewer - damaged.slv").empty();
        const std::string box = find("Tarn Error Out");
        if (box.empty()) continue;
        ++boxes;
        attempt = 0;
        std::system(("xdotool windowfocus --sync " + box + " key Return > /dev/null 2>&1").c_str());
        for (int wait = 0; wait < 40 && find("Tarn Error Out") == box; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(viewer.Wait(60), 1) << viewer.Output();
    EXPECT_EQ(boxes, 1) << viewer.Output();
    EXPECT_FALSE(window);
    EXPECT_NE(viewer.Output().find("unable to open the project"), std::string::npos) << viewer.Output();
}
