// Redrawing the time line window's grid, as it is redrawn on every frame change while the project
// plays: a time line of 200 tracks, each filled with instances over 5,000 frames, in a window the
// size of a large screen. The redraw has to stay well inside one 16 ms tick.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "AllowsKeyFrames.h"
#include "PluginManager.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "timeline/TimeLineFrame.h"

namespace {

constexpr int kTracks = 200;
constexpr int kFrames = 5000;
constexpr int kInstanceLength = 50;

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
        const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        const RTTIClass* lightClass = RTTIClass::FindClass("Light");
        for (int track = 1; track <= kTracks; ++track) {
            for (int start = 1; start <= kFrames; start += kInstanceLength) {
                Pointer<Instance> light = static_cast<Instance*>(lightClass->CreateObject("Instance"));
                light->InitialiseProperties();
                timeLine->AddInstance(light, track, start, start + kInstanceLength - 1);
                for (int number : {10, 25, 40}) InterfaceOf<AllowsKeyFrames>(light.Get())->AddKeyFrame(number);
                if (track == 3 && start == 1) timeLine->SetSelectedInstance(light);
            }
        }
    }
    ~Setup()
    {
        // The time line's instances go with the core module, before the application.
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    std::unique_ptr<QApplication> application;
};

std::unique_ptr<Setup> g_setup;

Setup& GetSetup()
{
    if (!g_setup) g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// Arguments: the first frame and row shown.
void RedrawTimeLine(benchmark::State& state)
{
    GetSetup();
    TimeLineFrame frame;
    frame.resize(1920, 1080);
    frame.show();
    QApplication::processEvents();
    frame.SetSelection(12, 3, 40, 3);
    for (int i = 1; i < state.range(0); i += 50) frame.OnHScroll(TimeLineFrame::kBottom, 0);
    for (int i = 1; i < state.range(1); i += 50) frame.OnVScroll(TimeLineFrame::kBottom, 0);
    for (auto _ : state) {
        frame.RedrawVirtualDC();
        benchmark::DoNotOptimize(frame.GetPicture().constBits());
    }
    state.counters["cells"] = double(frame.GetClientArea()->width() / TimeLineFrame::kCellWidth) *
                              (frame.GetClientArea()->height() / TimeLineFrame::kRowHeight);
}
BENCHMARK(RedrawTimeLine)->Args({1, 1})->Args({2501, 101})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_setup.reset();
    return 0;
}
