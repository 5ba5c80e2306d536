// Saving a project of 40 members of 2 MB each, against copying the same amount of data once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CastMember.h"
#include "DiskFile.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"

namespace {

// Each of the 40 members is 2u << 20 = 2,097,152 bytes, so a save or a copy moves 40 × 2,097,152 =
// 83,886,080 bytes.
constexpr int kMembers = 40;
constexpr size_t kMemberBytes = 2u << 20;

// A member whose data is a loose file, as media imported by the author are.
class BenchMember : public virtual BasePlugin, public virtual CastMember {
    TARN_CLASS(BenchMember)
  public:
    void SetFilePath(Pointer<QVFile>, const String& path) override { m_path = path; }
    String GetFilePath() override { return m_path; }
    // The short name is the file name alone, so a member at kFolder/member3.dat shows as
    // member3.dat.
    String GetShortName() override { return std::filesystem::path(m_path.c_str()).filename().c_str(); }
    Array<String> GetSupportedExtensions() override { return Array<String>(); }
    bool LoadFromFile() override { return true; }
    void DrawIcon(DrawingSurface&, const SurfaceRect&) override {}

  private:
    String m_path;
};

TARN_REGISTER_CLASS(BenchMember, BenchMember, BasePlugin, CastMember);

// The process id in the folder name keeps two runs on one machine from sharing files; ~Setup
// removes the whole folder.
const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("solvane-bench-" + std::to_string(getpid()));

struct Setup {
    Setup()
    {
        // The debugger is set before any plug-in is loaded, and the core plug-ins are loaded and
        // set up before the shared cast list and project are asked for below.
        Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
        GetPluginManager().LoadPluginFile(SOLVANE_APP_DIR "/Plugins/SolvaneCore.so", kProjectorPluginList);
        GetPluginManager().InitialiseStaticPlugins();
        GetPluginManager().ProcessRedirectInterfaces();
        std::filesystem::create_directories(kFolder);
        std::vector<char> bytes(kMemberBytes);
        for (int i = 0; i < kMembers; ++i) {
            // The pattern shifts with i, so no two member files hold the same bytes.
            for (size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>(b * 31 + i);
            const std::string path = (kFolder / ("member" + std::to_string(i) + ".dat")).string();
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            Pointer<CastMember> member = new BenchMember;
            member->SetFilePath(nullptr, path.c_str());
            GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
        }
    }
    ~Setup()
    {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        std::filesystem::remove_all(kFolder);
    }
};

// Built on the first call from either benchmark, outside its timed loop, and destroyed after main
// returns, which deletes the scratch folder.
Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

// Seconds and runs of each, summed over the repetitions of a run, for the ratio.
double g_saveSeconds = 0, g_copySeconds = 0;
// These totals grow across every call of a benchmark function, including the shorter trial runs
// the library makes while choosing an iteration count, so the means in main cover all of them.
int64_t g_saves = 0, g_copies = 0;

// Wall seconds on the steady clock, which never steps back when the system clock is changed.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SaveProject(benchmark::State& state)
{
    // Touching the setup here keeps the building of the 40 files out of the first timed round.
    GetSetup();
    const std::string path = (kFolder / "project.slv").string();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The members keep their loose files until the project is reopened, so every save reads
        // them from there, as the first save of imported media does.
        Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
        if (!project->SaveProject(nullptr, path.c_str())) state.SkipWithError("save failed");
        g_saveSeconds += Since(start);
        ++g_saves;
    }
    // The reported rate counts all member bytes per round, e.g. 10 rounds × 40 × 2,097,152 =
    // 838,860,800 bytes; int64_t keeps the product signed and wide.
    state.SetBytesProcessed(state.iterations() * kMembers * static_cast<int64_t>(kMemberBytes));
}

// The baseline: the same bytes read once and written once to a new file, made durable like a save.
void CopyOnce(benchmark::State& state)
{
    GetSetup();
    const std::string path = (kFolder / "copy.bin").string();
    // With a 1 MiB buffer each 2 MiB member is read in two pieces, and a third read returning 0
    // ends its loop.
    std::vector<char> buffer(1u << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Pointer<DiskFile> out = new DiskFile;
        // Opening with "wb" empties copy.bin each round, so every round writes the full 80 MiB
        // afresh.
        out->OpenFile(path.c_str(), "wb");
        for (int i = 0; i < kMembers; ++i) {
            Pointer<DiskFile> in = new DiskFile;
            in->OpenFile((kFolder / ("member" + std::to_string(i) + ".dat")).c_str(), "rb");
            unsigned read;
            while ((read = in->ReadData(buffer.data(), 1, static_cast<unsigned>(buffer.size()))) > 0) {
                out->WriteData(buffer.data(), 1, read);
            }
        }
        // Flush and close stay inside the timed span, so the copy pays for making the data durable
        // as the save does.
        out->Flush();
        out->CloseFile();
        g_copySeconds += Since(start);
        ++g_copies;
    }
    state.SetBytesProcessed(state.iterations() * kMembers * static_cast<int64_t>(kMemberBytes));
}

}  // namespace

// CopyOnce is registered first, so it runs first and builds the setup; each runs for at least two
// seconds.
BENCHMARK(CopyOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_saves && g_copies) {
        // For example a mean save of 120 ms against a copy of 100 ms prints 1.20x; the line is
        // skipped when a filter leaves either benchmark out.
        const double save = g_saveSeconds / double(g_saves), copy = g_copySeconds / double(g_copies);
        std::printf("Save %.0f ms, one plain copy %.0f ms: the save takes %.2fx the copy (target: within 1.05x)\n",
                    save * 1e3, copy * 1e3, save / copy);
    }
    benchmark::Shutdown();
    return 0;
}
