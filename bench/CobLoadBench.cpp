// Loading and smoothing a model of about a million triangles, as a 3D cast member does (smoothing
// with a crease angle of 42 degrees), against the independent COB importer of `assimp info`
// reading the same file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CobWriter.h"
#include "QVObject.h"
#include "Tarn.h"

// Passed to posix_spawnp below, so the assimp process gets this process's environment.
extern char** environ;

namespace {

constexpr int kGrid = 708;  // 707 × 707 quads: 999,698 triangles

// A rippled, textured grid written once per run into the temporary folder.
const std::string& ModelPath()
{
    static const std::string path = [] {
        // The process id in the name keeps runs started at the same time from writing over each
        // other's model.
        const std::string file =
            (std::filesystem::temp_directory_path() / ("cob-bench-" + std::to_string(getpid()) + ".cob")).string();
        CobPolygonObject grid;
        grid.id = 1;
        grid.name = "Grid";
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x) {
                grid.vertices.push_back({float(x), float(y), 3.0f * std::sin(x * 0.3f) * std::cos(y * 0.2f)});
                grid.texCoords.push_back({float(x) / kGrid, float(y) / kGrid});
            }
        }
        for (int y = 0; y + 1 < kGrid; ++y) {
            for (int x = 0; x + 1 < kGrid; ++x) {
                const int v = y * kGrid + x;
                CobFace face;
                // Both entries of each corner are v, since vertices and texture coordinates are
                // pushed one for one; e.g. at x=0, y=1, v=708 and the corners are 708, 709, 1417
                // and 1416.
                face.corners = {{v, v}, {v + 1, v + 1}, {v + kGrid + 1, v + kGrid + 1}, {v + kGrid, v + kGrid}};
                grid.faces.push_back(face);
            }
        }
        CobWriter writer;
        writer.AddPolygonObject(grid);
        CobMaterial material;
        // The material belongs to the grid, whose id is set to 1 above.
        material.parentId = 1;
        writer.AddMaterial(material);
        writer.AddEnd();
        // A failed write is only reported; the benchmarks then fail on the missing file and skip
        // with an error.
        if (!writer.Save(file)) std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return file;
    }();
    return path;
}

// Seconds and runs of each measured work, summed over the repetitions of a run, for the ratios.
struct Total {
    double seconds = 0;
    int64_t runs = 0;
    double Mean() const { return runs ? seconds / double(runs) : 0; }
};
Total g_load, g_loadAndSmooth, g_assimp;

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadAndSmooth(benchmark::State& state)
{
    const String path = ModelPath().c_str();
    size_t triangles = 0;
    // Argument 1 adds smoothing, and its times are summed into g_loadAndSmooth instead of g_load.
    Total& total = state.range(0) ? g_loadAndSmooth : g_load;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Pointer<QVObject> model = new QVObject;
        if (!model->LoadFromFile(nullptr, path)) state.SkipWithError("the model does not load");
        if (state.range(0)) model->SmoothNormals(42.0f);
        triangles = model->GetTriangles().size();
        // Releasing the model before the time is read counts its destruction in the measurement.
        model = nullptr;
        total.seconds += Since(start);
        ++total.runs;
    }
    state.counters["triangles"] = double(triangles);
}
// Argument 0 times the load alone and argument 1 load plus smoothing; main subtracts their means.
BENCHMARK(LoadAndSmooth)->Arg(0)->Arg(1)->ArgName("smooth")->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: `assimp info FILE`, a whole process that imports and validates the file.
void AssimpInfo(benchmark::State& state)
{
    const std::string path = ModelPath();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output and error go to /dev/null, so assimp's report neither costs
        // terminal output nor mixes with the benchmark's.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* arguments[] = {const_cast<char*>("assimp"), const_cast<char*>("info"), const_cast<char*>(path.c_str()),
                             nullptr};
        pid_t child;
        const int spawned = posix_spawnp(&child, "assimp", &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // A failed spawn or wait, a signal or a nonzero exit ends the benchmark, so no failed run
        // enters g_assimp.
        if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("assimp info failed (is assimp-utils installed?)");
            break;
        }
        g_assimp.seconds += Since(start);
        ++g_assimp.runs;
    }
}
// Real time is needed, since the work runs in another process that this thread's CPU clock does
// not see.
BENCHMARK(AssimpInfo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Writing the model before any benchmark keeps the write out of every measurement.
    ModelPath();
    benchmark::RunSpecifiedBenchmarks();
    if (g_load.runs && g_loadAndSmooth.runs && g_assimp.runs) {
        // Smoothing alone is the difference of two means; e.g. load + smooth at 900 ms and load at
        // 500 ms give 400 ms, 0.80x the load.
        const double load = g_load.Mean(), smooth = g_loadAndSmooth.Mean() - g_load.Mean();
        std::printf(
            "Load %.0f ms, smoothing %.0f ms, load + smooth %.0f ms, assimp info %.0f ms: %.3fx assimp info "
            "(target: within 0.08x); smoothing takes %.2fx the load (target: within 1.00x)\n",
            load * 1e3, smooth * 1e3, g_loadAndSmooth.Mean() * 1e3, g_assimp.Mean() * 1e3,
            g_loadAndSmooth.Mean() / g_assimp.Mean(), smooth / load);
    }
    benchmark::Shutdown();
    // The temporary model is deleted only after every benchmark has used it.
    std::filesystem::remove(ModelPath());
    return 0;
}
