// Importing a model of about a million triangles from an OBJ file as the authoring program does
// (the modelconvert tool writes a COB file, which is then loaded and smoothed like any 3D member),
// and the conversion alone in this process, against `assimp info` reading the same file. The
// ratios to the peer are printed at the end.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ModelConverter.h"
#include "QVObject.h"

extern char** environ;

namespace {

constexpr int kGrid = 708;  // 707 × 707 quads: 999,698 triangles

std::string ScratchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / ("model-import-bench-" + std::to_string(getpid()) + name))
        .string();
}

// A rippled grid of quads with texture coordinates and normals, written once per run.
const std::string& ModelPath()
{
    static const std::string path = [] {
        const std::string file = ScratchPath(".obj");
        std::ofstream out(file);
        out << "o Grid\n";
        char line[128];
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x) {
                std::snprintf(line, sizeof line, "v %d %d %.4f\nvt %.5f %.5f\n", x, y,
                              3.0 * std::sin(x * 0.3) * std::cos(y * 0.2), double(x) / kGrid, double(y) / kGrid);
                out << line;
            }
        }
        for (int y = 0; y + 1 < kGrid; ++y) {
            for (int x = 0; x + 1 < kGrid; ++x) {
                const int v = y * kGrid + x + 1;
                std::snprintf(line, sizeof line, "f %d/%d %d/%d %d/%d %d/%d\n", v, v, v + 1, v + 1, v + kGrid + 1,
                              v + kGrid + 1, v + kGrid, v + kGrid);
                out << line;
            }
        }
        if (!out.flush()) std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return file;
    }();
    return path;
}

// Runs a program with its output on /dev/null; false unless it ended with status 0.
bool Run(std::vector<std::string> arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the author waits for: the converter's process, then the member loading the COB file.
void ImportAsTheProgramDoes(benchmark::State& state)
{
    const std::string cob = ScratchPath(".cob");
    size_t triangles = 0;
    for (auto _ : state) {
        if (!Run({SOLVANE_APP_DIR "/tools/modelconvert", "--quiet", ModelPath(), cob})) {
            state.SkipWithError("modelconvert failed");
            break;
        }
        Pointer<QVObject> model = new QVObject;
        if (!model->LoadFromFile(nullptr, cob.c_str())) state.SkipWithError("the converted model does not load");
        model->SmoothNormals(42.0f);
        triangles = 0;
        for (const Pointer<QVObject>& child : model->GetChildren()) triangles += child->GetTriangles().size();
    }
    std::filesystem::remove(cob);
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(ImportAsTheProgramDoes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The conversion alone, in this process, into memory.
void ConvertOnly(benchmark::State& state)
{
    for (auto _ : state) {
        CobWriter cob;
        ModelConversionStats stats;
        std::string error;
        if (!ConvertModel(ModelPath(), cob, stats, error)) state.SkipWithError(error.c_str());
        state.counters["triangles"] = double(stats.triangles);
    }
}
BENCHMARK(ConvertOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The peer: `assimp info FILE`, a whole process that imports, post-processes and validates it.
void AssimpInfo(benchmark::State& state)
{
    for (auto _ : state) {
        if (!Run({"assimp", "info", ModelPath()})) {
            state.SkipWithError("assimp info failed (is assimp-utils installed?)");
            break;
        }
    }
}
BENCHMARK(AssimpInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Keeps every benchmark's mean real time for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred) m_seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void PrintRatios() const
    {
        const auto peer = m_seconds.find("AssimpInfo");
        if (peer == m_seconds.end() || peer->second <= 0) return;
        for (const char* name : {"ImportAsTheProgramDoes", "ConvertOnly"}) {
            const auto ours = m_seconds.find(name);
            if (ours != m_seconds.end()) std::printf("%s / AssimpInfo: %.2f\n", name, ours->second / peer->second);
        }
    }

  private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ModelPath();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    std::filesystem::remove(ModelPath());
    return 0;
}
