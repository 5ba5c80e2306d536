// Redrawing the cast list window, as it is redrawn on every change and on every scroll step: a
// cast list of 100 or 10,000 model members in a window the size of a large screen, at the top and
// scrolled to the middle. The redraw costs the visible cells only, whatever the cast list's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <string>

#include "PluginManager.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "castlist/CastListFrame.h"

namespace {

QApplication* MakeApplication()
{
    // No screen is needed to draw into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "CastListRedrawBench";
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
    }
    ~Setup()
    {
        // The cast list's members go with the core module, before the application.
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    // Fills the cast list with `count` model members (their data is never loaded: the icon is the
    // class's own).
    void Fill(int count)
    {
        const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
        InterfaceOf<OwnsFile>(castList.Get())->ResetContents();
        const RTTIClass* modelClass = RTTIClass::FindClass("CastMember3D");
        for (int i = 0; i < count; ++i) {
            Pointer<CastMember> member = static_cast<CastMember*>(modelClass->CreateObject("CastMember"));
            member->SetFilePath(nullptr, ("/models/model" + std::to_string(i) + ".cob").c_str());
            castList->AddCastMember(member);
        }
    }
    std::unique_ptr<QApplication> application;
};

std::unique_ptr<Setup> g_setup;

Setup& GetSetup()
{
    if (!g_setup) g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// Arguments: the number of members, and whether the window is scrolled to the middle rows.
void RedrawCastList(benchmark::State& state)
{
    GetSetup().Fill(static_cast<int>(state.range(0)));
    CastListFrame frame;
    frame.resize(1920, 1080);
    frame.show();
    QApplication::processEvents();
    if (state.range(1)) frame.OnVScroll(CastListFrame::kThumbPosition, frame.GetScrollBar()->maximum() / 2);
    for (auto _ : state) {
        frame.RedrawVirtualDC();
        benchmark::DoNotOptimize(frame.GetPicture().constBits());
    }
    state.counters["first row"] = frame.GetFirstRow();
    state.counters["cells"] =
        double(frame.GetColumns()) *
        ((frame.GetClientArea()->height() + CastListFrame::kCellHeight - 1) / CastListFrame::kCellHeight);
}
BENCHMARK(RedrawCastList)->Args({1000, 0})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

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
