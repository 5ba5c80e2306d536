// What one step of the edit history costs the author: the time an edit takes to be recorded (as
// the editor that makes it records it) and the bytes the step keeps, on the demo
// project, on a time line of 2,000 instances and on the large project of 20,000 instances
// (LargeProject.h); and the time Undo takes to put a step back. An edit must stay well below one
// frame of the player's timer (16 ms). At the end, one line gives the large project's figures.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "project/EditHistory.h"
#include "project/ProjectEdits.h"

#include "LargeProject.h"

namespace {

constexpr int kLargeProject = 20000;

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("solvane-bench-" + std::to_string(getpid()));

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The large project's figures, for the line at the end.
struct LargeFigures {
    double moveSeconds = 0;
    int64_t moves = 0;
    double stepBytes = 0;
    int stepsKept = 0;
    double undoRedoSeconds = 0;
    int64_t undoRedos = 0;
} g_large;

QApplication* MakeApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The demo's sounds need the sound module, not a sound card.
    if (qEnvironmentVariableIsEmpty("ALSOFT_DRIVERS")) qputenv("ALSOFT_DRIVERS", "null");
    static int argc = 1;
    static char name[] = "EditHistoryBench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

struct Setup {
    Setup() : application(MakeApplication())
    {
        Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
        Tarn::LoadLibrary(SOLVANE_APP_DIR "/libQVObject.so");
        LoadPluginFolder(SOLVANE_APP_DIR "/Plugins/", kEveryPluginList);
    }
    ~Setup()
    {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        std::filesystem::remove_all(kFolder);
    }
    // The demo project (0), the large project (kLargeProject), or a new one with `count` lights,
    // ten to a track.
    void Load(int count)
    {
        const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
        if (count == 0) {
            if (!project->OpenProject(Pointer<QVFile>(), SOLVANE_APP_DIR "/demo.slv")) std::abort();
            return;
        }
        project->NewProject();
        if (count == kLargeProject) {
            BuildLargeProject(LargeProjectShape(), kFolder, "");
            EditHistory::Get()->Clear();
            return;
        }
        const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        for (int i = 0; i < count; ++i) {
            Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
            light->InitialiseProperties();
            timeLine->AddInstance(light, 1 + i / 10, 1 + (i % 10) * 30, 25 + (i % 10) * 30);
        }
        EditHistory::Get()->Clear();
    }
    std::unique_ptr<QApplication> application;
};

std::unique_ptr<Setup> g_setup;

Setup& GetSetup()
{
    if (!g_setup) g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// Changes the first instance's name, as a value typed into the property editor does; returns it.
Instance* EditFirstInstance(int n)
{
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Array<Pointer<Instance>>& all = timeLine->GetInstances(0, 0, -1);
    if (all.GetSize() == 0) return nullptr;
    all[0]->SetPropertyValue("InstanceName", ("edited" + std::to_string(n)).c_str());
    return all[0];
}

// Records the edit of `instance` as the editor that made it does.
void Record(const char* step, Instance* instance)
{
    if (instance)
        NotifyInstancesEdited(step, {instance});
    else
        NotifyProjectEdited(step);
}

// Argument: 0 for the demo project, else the number of instances.
void RecordEdit(benchmark::State& state)
{
    GetSetup().Load(static_cast<int>(state.range(0)));
    EditHistory& history = *EditHistory::Get();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Instance* edited = EditFirstInstance(++n);
        state.ResumeTiming();
        Record("Property Value", edited);
    }
    state.counters["instances"] = GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1).GetSize();
    state.counters["bytes per step"] = static_cast<double>(history.GetRecordBytes()) / (history.GetStepCount() + 1);
    state.counters["steps kept"] = history.GetStepCount();
}
BENCHMARK(RecordEdit)->Arg(0)->Arg(2000)->Arg(kLargeProject)->Unit(benchmark::kMillisecond);

// Moves one instance of track 2 one frame later (odd n) or back, as a drag on the time line does;
// returns it.
Instance* MoveOneInstance(int n)
{
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Pointer<Instance> instance = timeLine->GetInstances(2, 0, -1)[0];
    const int shift = n % 2 ? 1 : -1;
    timeLine->MoveInstance(instance, 2, instance->GetFrameStart() + shift, instance->GetFrameStop() + shift, 2);
    return instance;
}

// On the large project: the move recorded, and the bytes the history keeps a step.
void RecordMove(benchmark::State& state)
{
    GetSetup().Load(kLargeProject);
    EditHistory& history = *EditHistory::Get();
    const size_t startBytes = history.GetRecordBytes();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Instance* moved = MoveOneInstance(++n);
        state.ResumeTiming();
        const double start = ThreadSeconds();
        Record("Move Instance", moved);
        g_large.moveSeconds += ThreadSeconds() - start;
        ++g_large.moves;
    }
    // The first state kept holds the whole project; the steps after it what they add.
    g_large.stepBytes = double(history.GetRecordBytes() - startBytes) / std::max(1, history.GetStepCount());
    // Steps of a history that keeps adding them until it drops the oldest.
    for (int i = 0; i < EditHistory::kMaxSteps; ++i) Record("Move Instance", MoveOneInstance(++n));
    g_large.stepsKept = history.GetStepCount();
    state.counters["bytes per step"] = g_large.stepBytes;
    state.counters["steps kept"] = g_large.stepsKept;
}
BENCHMARK(RecordMove)->Unit(benchmark::kMillisecond);

void UndoAndRedo(benchmark::State& state)
{
    GetSetup().Load(static_cast<int>(state.range(0)));
    EditHistory& history = *EditHistory::Get();
    const bool large = state.range(0) == kLargeProject;
    if (large)
        Record("Move Instance", MoveOneInstance(1));
    else
        Record("Property Value", EditFirstInstance(1));
    for (auto _ : state) {
        const double start = ThreadSeconds();
        history.Undo();
        history.Redo();
        if (large) {
            g_large.undoRedoSeconds += ThreadSeconds() - start;
            ++g_large.undoRedos;
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(UndoAndRedo)->Arg(0)->Arg(2000)->Arg(kLargeProject)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_large.moves && g_large.undoRedos) {
        std::printf(
            "Large project, 20,000 instances: a one-instance move recorded in %.3f ms CPU (target 1), "
            "%.1f KB a step (target 16), %d steps kept (target 100), undo + redo %.3f ms CPU (target 5)\n",
            g_large.moveSeconds / double(g_large.moves) * 1e3, g_large.stepBytes / 1024, g_large.stepsKept,
            g_large.undoRedoSeconds / double(g_large.undoRedos) * 1e3);
    }
    benchmark::Shutdown();
    // The plug-ins go before the libraries' own statics.
    g_setup.reset();
    return 0;
}
