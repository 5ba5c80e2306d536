// Redrawing the time line window's grid, as it is redrawn on every frame change while the project
// plays: the large project (LargeProject.h: 20,000 instances over 400 tracks and 60,000 frames),
// in a window the size of a large screen, at the start, in the middle and near the end, and in the
// middle zoomed out to a pixel a frame. The redraw has to stay well inside one 16 ms tick; the line
// at the end gives its CPU time at each place.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "LargeProject.h"
#include "PluginManager.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "timeline/TimeLineFrame.h"

namespace {

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("solvane-bench-" + std::to_string(getpid()));

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU seconds and redraws at each place (first frame, first row, pixels a frame), for the line at
// the end.
std::map<std::tuple<int, int, int>, std::pair<double, int64_t>> g_redraws;

QApplication* MakeApplication()
{
    // No screen is needed to draw into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "TimeLineRedrawBench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

struct Setup {
    Setup() : application(MakeApplication())
    {
        Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
        GetPluginManager().LoadPluginFile(SOLVANE_APP_DIR "/Plugins/SolvaneCore.so", 2);
        GetPluginManager().InitialiseStaticPlugins();
        GetPluginManager().ProcessRedirectInterfaces();
        BuildLargeProject(LargeProjectShape(), kFolder, "");
        const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        timeLine->SetSelectedInstance(timeLine->GetInstances(3, 0, -1)[0]);
    }
    ~Setup()
    {
        // The time line's instances go with the core module, before the application.
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        std::filesystem::remove_all(kFolder);
    }
    std::unique_ptr<QApplication> application;
};

std::unique_ptr<Setup> g_setup;

Setup& GetSetup()
{
    if (!g_setup) g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// Arguments: the first frame and row shown, and the width of a frame in pixels.
void RedrawTimeLine(benchmark::State& state)
{
    GetSetup();
    TimeLineFrame frame;
    frame.resize(1920, 1080);
    frame.show();
    QApplication::processEvents();
    frame.SetSelection(12, 3, 40, 3);
    const int firstFrame = static_cast<int>(state.range(0)), firstRow = static_cast<int>(state.range(1));
    const int cellWidth = static_cast<int>(state.range(2));
    frame.SetCellWidth(cellWidth, TimeLineFrame::kRowHeaderWidth);
    frame.OnHScroll(TimeLineFrame::kThumbTrack, TimeLineFrame::kScrollRest + firstFrame - 1);
    frame.OnVScroll(TimeLineFrame::kThumbTrack, TimeLineFrame::kScrollRest + firstRow - 1);
    auto& [seconds, redraws] = g_redraws[{firstFrame, firstRow, cellWidth}];
    for (auto _ : state) {
        const double start = ThreadSeconds();
        frame.RedrawVirtualDC();
        benchmark::DoNotOptimize(frame.GetPicture().constBits());
        seconds += ThreadSeconds() - start;
        ++redraws;
    }
    state.counters["cells"] = double(frame.GetClientArea()->width() / cellWidth) *
                              (frame.GetClientArea()->height() / TimeLineFrame::kRowHeight);
}
BENCHMARK(RedrawTimeLine)
    ->Args({1, 1, TimeLineFrame::kCellWidth})
    ->Args({30001, 181, TimeLineFrame::kCellWidth})
    ->Args({59901, 351, TimeLineFrame::kCellWidth})
    ->Args({30001, 181, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!g_redraws.empty()) {
        std::printf("Time line redraw, 1920 x 1080, 20,000 instances (target 8 ms CPU):");
        for (const auto& [place, figures] : g_redraws)
            std::printf(" %.2f ms at frame %d row %d, %d px a frame;", figures.first / double(figures.second) * 1e3,
                        std::get<0>(place), std::get<1>(place), std::get<2>(place));
        std::printf("\n");
    }
    benchmark::Shutdown();
    g_setup.reset();
    return 0;
}
