// Opening and saving the large project of 20,000 instances (LargeProject.h, its 500 members small
// models), against reading the saved file's bytes once and writing them once to a new file made
// durable, as a save is. Each round times the four side by side in CPU time of the thread, so
// that the load of a shared machine falls on all alike; one line at the end gives the ratios.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DiskFile.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"

#include "LargeProject.h"
#include "SmallModel.h"

namespace {

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("solvane-bench-" + std::to_string(getpid()));

// Progress lines of the plug-ins would drown the results; notices and errors still show.
class QuietDebugger : public virtual Debugger {
    TARN_CLASS(QuietDebugger)
  public:
    void Print(const char*, ...) override {}
    void Notice(const char* format, ...) override
    {
        va_list arguments;
        va_start(arguments, format);
        std::vfprintf(stderr, format, arguments);
        va_end(arguments);
    }
    void ErrorOut(const char* format, ...) override
    {
        va_list arguments;
        va_start(arguments, format);
        std::vfprintf(stderr, format, arguments);
        va_end(arguments);
    }
};
TARN_REGISTER_CLASS(QuietDebugger, Debugger, QuietDebugger);

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Setup {
    const std::string projectPath = (kFolder / "large.slv").string();
    const std::string copyPath = (kFolder / "copy.bin").string();
    std::vector<char> bytes;
    int instances = 0;

    Setup()
    {
        Tarn::SetDebugger(new QuietDebugger);
        Tarn::LoadLibrary(SOLVANE_APP_DIR "/libQVObject.so");
        LoadPluginFolder(SOLVANE_APP_DIR "/Plugins/", kProjectorPluginList);
        GetSharedInterface<Project>(kProjectName)->NewProject();
        instances = BuildLargeProject(LargeProjectShape(), kFolder / "members", SmallModelBytes());
        if (!GetSharedInterface<Project>(kProjectName)->SaveProject(nullptr, projectPath.c_str())) return;
        bytes.resize(std::filesystem::file_size(projectPath));
        Pointer<DiskFile> in = new DiskFile;
        if (!in->OpenFile(projectPath.c_str(), "rb") ||
            in->ReadData(bytes.data(), 1, static_cast<unsigned>(bytes.size())) != bytes.size())
            bytes.clear();
    }
    ~Setup()
    {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        std::filesystem::remove_all(kFolder);
    }
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

struct Total {
    double seconds = 0;
    int64_t runs = 0;
    double Mean() const { return runs ? seconds / double(runs) : 0; }
};
Total g_open, g_read, g_save, g_write;

// The file's bytes read once, in the pieces a reader of a large file takes.
bool ReadOnce(const std::string& path)
{
    static std::vector<char> buffer(1u << 20);
    Pointer<DiskFile> in = new DiskFile;
    if (!in->OpenFile(path.c_str(), "rb")) return false;
    while (in->ReadData(buffer.data(), 1, static_cast<unsigned>(buffer.size())) > 0) {
    }
    return in->CloseFile();
}

// The file's bytes written once to a new file, made durable.
bool WriteOnce(const std::string& path, const std::vector<char>& bytes)
{
    Pointer<DiskFile> out = new DiskFile;
    return out->OpenFile(path.c_str(), "wb") &&
           out->WriteData(bytes.data(), 1, static_cast<unsigned>(bytes.size())) == bytes.size() && out->Flush() &&
           out->CloseFile();
}

void OpenAndSaveSideBySide(benchmark::State& state)
{
    Setup& setup = GetSetup();
    if (setup.bytes.empty()) {
        state.SkipWithError("the large project could not be saved");
        return;
    }
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    for (auto _ : state) {
        double start = ThreadSeconds();
        if (!project->OpenProject(nullptr, setup.projectPath.c_str())) state.SkipWithError("open failed");
        g_open.seconds += ThreadSeconds() - start;
        ++g_open.runs;
        start = ThreadSeconds();
        if (!ReadOnce(setup.projectPath)) state.SkipWithError("read failed");
        g_read.seconds += ThreadSeconds() - start;
        ++g_read.runs;
        start = ThreadSeconds();
        if (!project->SaveProject(nullptr, setup.projectPath.c_str())) state.SkipWithError("save failed");
        g_save.seconds += ThreadSeconds() - start;
        ++g_save.runs;
        start = ThreadSeconds();
        if (!WriteOnce(setup.copyPath, setup.bytes)) state.SkipWithError("write failed");
        g_write.seconds += ThreadSeconds() - start;
        ++g_write.runs;
    }
    state.counters["bytes"] = static_cast<double>(setup.bytes.size());
    state.counters["instances"] = setup.instances;
}

}  // namespace

BENCHMARK(OpenAndSaveSideBySide)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_open.runs && g_read.runs && g_save.runs && g_write.runs) {
        std::printf(
            "Large project (%d instances, %.1f MB), CPU time: open %.1f ms, read once %.1f ms, %.2fx; save %.1f "
            "ms, write once %.1f ms, %.2fx (target: each within 1.2x)\n",
            GetSetup().instances, double(GetSetup().bytes.size()) / 1e6, g_open.Mean() * 1e3, g_read.Mean() * 1e3,
            g_open.Mean() / g_read.Mean(), g_save.Mean() * 1e3, g_write.Mean() * 1e3, g_save.Mean() / g_write.Mean());
    }
    benchmark::Shutdown();
    return 0;
}
