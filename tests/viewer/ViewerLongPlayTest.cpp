// The viewer plays the demo for 20,000 frames offscreen without its memory growing: nothing that a
// frame allocates may stay behind. Run only with SOLVANE_LONG_TESTS=ON (several minutes under the
// sanitizers).
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "ViewerProcess.h"

namespace {

constexpr int kEarlyFrame = 1000;
constexpr int kLastFrame = 20000;

// Resident memory of process `pid` in kB, 0 when it cannot be read.
long ResidentKilobytes(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// The number of a picture file "frame-NNNN.png", or 0.
int PictureNumber(const char* name)
{
    int number = 0;
    char rest = 0;
    return std::sscanf(name, "frame-%d.pn%c", &number, &rest) == 2 && rest == 'g' ? number : 0;
}

}  // namespace

TEST(ViewerLongPlay, ResidentMemoryStaysFlatOverTwentyThousandFrames)
{
    ScratchFolder pictures("long-play");
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, pictures.Path().c_str(), IN_CLOSE_WRITE), 0);

    // One picture more than measured, so that the last measurement is taken while still playing.
    RunningProgram viewer(VIEWER, {"--frames", "1-" + std::to_string(kLastFrame + 1), "--output",
                                   pictures.Path().string(), std::string(APP_DIR) + "/demo.slv"});
    long early = 0, last = 0;
    int seen = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    while (last == 0) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 120 * 1000) <= 0) break;  // two minutes without a picture: stuck or ended
        const ssize_t size = read(watch, buffer, sizeof buffer);
        if (size <= 0) break;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const int number = event->len ? PictureNumber(event->name) : 0;
            if (number == 0) continue;
            ++seen;
            if (number == kEarlyFrame) early = ResidentKilobytes(viewer.Pid());
            if (number == kLastFrame) last = ResidentKilobytes(viewer.Pid());
            // The pictures themselves are not needed: they would fill the disk.
            std::filesystem::remove(pictures.Path() / event->name);
        }
    }
    close(watch);
    ASSERT_EQ(viewer.Wait(300), 0) << viewer.Output();
    ASSERT_GT(early, 0) << "no picture " << kEarlyFrame << "; pictures seen: " << seen;
    ASSERT_GT(last, 0) << "no picture " << kLastFrame << "; pictures seen: " << seen;
    std::cout << "Resident memory after frame " << kEarlyFrame << ": " << early << " kB, after frame " << kLastFrame
              << ": " << last << " kB (" << (last - early) * 100.0 / early << "%)\n";
    EXPECT_LE(last, early + early / 20) << "resident memory grew by more than 5%";
}
