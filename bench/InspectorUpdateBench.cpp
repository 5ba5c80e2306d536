// The inspector panel brought up to date at a frame change while 2,000 instances are selected,
// each moved by three key frames: every value shown is computed at the frame for every instance
// and compared. It has to stay under 2 ms, well inside one 16 ms tick.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <vector>

#include "AllowsKeyFrames.h"
#include "Player.h"
#include "PluginManager.h"
#include "PropertyText.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "inspector/InspectorPanel.h"

namespace {

// Times InspectorPanel::Refresh after the player moves to a new frame, with 2,000 3D instances as
// the panel's instance source. Setup loads the core plug-in, places the instances ten to a track,
// each in its own 100-frame slot, and gives each three key frames. It lives in a function-local
// static, built on the benchmark's first call. Only Refresh is timed; each frame change is paused
// out of the measurement.
constexpr int kInstances = 2000;
// The span of each instance in frames; ten to a track make each track 1,000 frames long, the range
// the frame counter cycles over.
constexpr int kLength = 100;

QApplication* MakeApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "InspectorUpdateBench";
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
        const RTTIClass* instanceClass = RTTIClass::FindClass("Instance3D");
        for (int i = 0; i < kInstances; ++i) {
            Pointer<Instance> instance = static_cast<Instance*>(instanceClass->CreateObject("Instance"));
            instance->InitialiseProperties();
            instance->SetPropertyValue("TranslateX", RealText(i * 0.01));
            // E.g. i = 13 goes to track 1 + 13 / 10 = 2, frames 1 + 3 × 100 = 301 to 4 × 100 =
            // 400.
            timeLine->AddInstance(instance, 1 + i / 10, 1 + (i % 10) * kLength, (i % 10 + 1) * kLength);
            for (int number : {20, 50, 80}) {
                const Pointer<KeyFrame> key = InterfaceOf<AllowsKeyFrames>(instance.Get())->AddKeyFrame(number);
                key->SetPropertyValue("TranslateY", "1.5");
                key->SetPropertyValue("RotationZ", "30");
            }
            selected.push_back(instance);
        }
        // Only the first is the time line's selection; the panel reads all 2,000 through the
        // source set in the benchmark.
        timeLine->SetSelectedInstance(selected.front());
    }
    ~Setup()
    {
        // The benchmark's own references go first, so the instances do not outlive the plug-ins
        // unloaded below.
        selected.clear();
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    std::unique_ptr<QApplication> application;
    std::vector<Pointer<Instance>> selected;
};

void UpdateAtEachFrame(benchmark::State& state)
{
    // Built on the first call only and destroyed after main returns, so repeated runs reuse the
    // same 2,000 instances.
    static Setup setup;
    InspectorPanel panel;
    panel.resize(320, 800);
    panel.show();
    QApplication::processEvents();
    // The lambda returns the vector by value, so each call hands the panel a fresh copy of the
    // 2,000 pointers.
    panel.SetInstanceSource([] { return setup.selected; });
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    int frame = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Cycles through frames 1 to 1,000; e.g. frame 1000 becomes 1000 % 1000 + 1 = 1.
        frame = frame % (10 * kLength) + 1;
        player->SetFrame(frame);
        state.ResumeTiming();
        panel.Refresh();
    }
    // The number of instances the panel took from the source, reported next to the time.
    state.counters["instances"] = static_cast<double>(panel.GetInstances().size());
}
BENCHMARK(UpdateAtEachFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
