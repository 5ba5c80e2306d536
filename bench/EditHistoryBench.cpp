// What one step of the edit history costs the author: the time an edit takes to be recorded (the
// project's state taken through the time line's record) and the bytes the step keeps, on the demo
// project and on a time line of 2,000 instances; and the time Undo takes to put a step back. An
// edit must stay well below one frame of the player's timer (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "project/EditHistory.h"
#include "project/ProjectEdits.h"

namespace {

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
    }
    // The demo project (0), or a new one with `count` lights, ten to a track.
    void Load(int count)
    {
        const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
        if (count == 0) {
            if (!project->OpenProject(Pointer<QVFile>(), SOLVANE_APP_DIR "/demo.slv")) std::abort();
            return;
        }
        project->NewProject();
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

// Changes the first instance's name, as a value typed into the property editor does.
void EditFirstInstance(int n)
{
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Array<Pointer<Instance>>& all = timeLine->GetInstances(0, 0, -1);
    if (all.GetSize() > 0) all[0]->SetPropertyValue("InstanceName", ("edited" + std::to_string(n)).c_str());
}

// Argument: 0 for the demo project, else the number of instances.
void RecordEdit(benchmark::State& state)
{
    GetSetup().Load(static_cast<int>(state.range(0)));
    EditHistory& history = *EditHistory::Get();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditFirstInstance(++n);
        state.ResumeTiming();
        NotifyProjectEdited("Property Value");
    }
    state.counters["instances"] = GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1).GetSize();
    state.counters["bytes per step"] = static_cast<double>(history.GetRecordBytes()) / (history.GetStepCount() + 1);
    state.counters["steps kept"] = history.GetStepCount();
}
BENCHMARK(RecordEdit)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

void UndoAndRedo(benchmark::State& state)
{
    GetSetup().Load(static_cast<int>(state.range(0)));
    EditHistory& history = *EditHistory::Get();
    EditFirstInstance(1);
    NotifyProjectEdited("Property Value");
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(UndoAndRedo)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The plug-ins go before the libraries' own statics.
    g_setup.reset();
    return 0;
}
