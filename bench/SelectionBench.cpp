// What Select All and Duplicate cost the author on a time line of 2,000 instances: selecting every
// bar and duplicating them through the Edit menu, recorded as one step of the edit history, and
// the bytes that step keeps against the history's bound. The whole must stay under 100 ms.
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
#include "menus/EditMenuHandler.h"
#include "project/EditHistory.h"

namespace {

QApplication* MakeApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ALSOFT_DRIVERS")) qputenv("ALSOFT_DRIVERS", "null");
    static int argc = 1;
    static char name[] = "SelectionBench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

struct Setup {
    Setup() : application(MakeApplication())
    {
        Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
        Tarn::LoadLibrary(SOLVANE_APP_DIR "/libQVObject.so");
        LoadPluginFolder(SOLVANE_APP_DIR "/Plugins/", kEveryPluginList);
        edit = static_cast<MenuHandler*>(
            RTTIClass::FindClass("EditMenuHandler")->CreateObject(MenuHandler::kInterfaceName));
    }
    ~Setup()
    {
        edit = nullptr;
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    // A new project with `count` lights, ten to a track, each with a key frame.
    void Load(int count)
    {
        GetSharedInterface<Project>(kProjectName)->NewProject();
        const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        for (int i = 0; i < count; ++i) {
            Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
            light->InitialiseProperties();
            timeLine->AddInstance(light, 1 + i / 10, 1 + (i % 10) * 30, 25 + (i % 10) * 30);
        }
        EditHistory::Get()->Clear();
    }
    std::unique_ptr<QApplication> application;
    Pointer<MenuHandler> edit;
};

std::unique_ptr<Setup> g_setup;

Setup& GetSetup()
{
    if (!g_setup) g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// Argument: the number of instances.
void SelectAllAndDuplicate(benchmark::State& state)
{
    Setup& setup = GetSetup();
    const int count = static_cast<int>(state.range(0));
    EditHistory& history = *EditHistory::Get();
    size_t stepBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.Load(count);
        const size_t before = history.GetRecordBytes();
        state.ResumeTiming();
        setup.edit->OnMenuItem(EditMenuHandler::kSelectAll);
        setup.edit->OnMenuItem(EditMenuHandler::kDuplicate);
        state.PauseTiming();
        if (history.GetStepCount() != 1 || history.GetUndoName() != String("Duplicate")) std::abort();
        stepBytes = history.GetRecordBytes() - before;
        state.ResumeTiming();
    }
    state.counters["instances after"] = GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1).GetSize();
    state.counters["step bytes"] = static_cast<double>(stepBytes);
    state.counters["history bound"] = static_cast<double>(EditHistory::kMaxRecordBytes);
}
BENCHMARK(SelectAllAndDuplicate)->Arg(2000)->Unit(benchmark::kMillisecond);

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
