// Opening a project whose model carries 50 pictures of 1024 × 1024 pixels, against reading the same
// PNG files from disk and decoding them alone: what the project, the COB reader and the model add
// to the pictures' own cost.
#include <benchmark/benchmark.h>

#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CastMember.h"
#include "CobWriter.h"
#include "ModelImage.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"

namespace {

// Each picture decodes to 1024 × 1024 × 4 = 4,194,304 bytes of RGBA, about 200 MiB for all 50.
constexpr int kPictures = 50;
constexpr int kSide = 1024;

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("solvane-texture-bench-" + std::to_string(getpid()));

// For example PicturePath(7) is kFolder/picture7.png; the COB material names only the file part.
std::filesystem::path PicturePath(int i)
{
    return kFolder / ("picture" + std::to_string(i) + ".png");
}

// A picture with smooth areas and fine detail, different for each number, as a photograph is.
std::string Picture(int number)
{
    std::vector<unsigned char> pixels(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &pixels[(size_t(y) * kSide + size_t(x)) * 4];
            // The casts to unsigned char wrap each channel into 0..255; at x = 3, y = 5, number =
            // 2 red is (3 ^ 5) + 2 = 8, green is 15 >> 9 = 0, blue is 0 + 10 = 10.
            p[0] = static_cast<unsigned char>((x ^ y) + number);
            p[1] = static_cast<unsigned char>((x * y) >> 9);
            p[2] = static_cast<unsigned char>(x / 4 + number * 5);
            p[3] = 255;
        }
    }
    png_image image;
    // The libpng simplified interface needs the structure zeroed, with version set, before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only sets size to the bytes the PNG needs; the second
    // writes into a buffer of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    // The second call may leave size smaller than the first estimate, so the string is trimmed to
    // what was written.
    bytes.resize(size);
    return bytes;
}

// One model of 50 squares, each in a material of its own picture, in a project of one member.
struct Setup {
    Setup()
    {
        Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
        GetPluginManager().LoadPluginFile(SOLVANE_APP_DIR "/Plugins/SolvaneCore.so", kProjectorPluginList);
        GetPluginManager().InitialiseStaticPlugins();
        GetPluginManager().ProcessRedirectInterfaces();
        std::filesystem::create_directories(kFolder);
        CobWriter cob;
        CobPolygonObject squares;
        squares.id = 1;
        squares.name = "Squares";
        // All squares share these four texture coordinates, each square's corners pairing its
        // vertices with indices 0 to 3.
        squares.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < kPictures; ++i) {
            const float x = float(i);
            // Square i starts at vertex 4i and spans x from i to i + 1; for i = 2 its vertices are
            // 8 to 11.
            const int32_t first = int32_t(squares.vertices.size());
            squares.vertices.insert(squares.vertices.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}});
            CobFace face;
            // The face's material number i matches material.number below, tying square i to
            // picture i.
            face.material = int16_t(i);
            face.corners = {{first, 0}, {first + 1, 1}, {first + 2, 2}, {first + 3, 3}};
            squares.faces.push_back(face);
        }
        cob.AddPolygonObject(squares);
        for (int i = 0; i < kPictures; ++i) {
            const std::string bytes = Picture(i);
            std::ofstream(PicturePath(i), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
            CobMaterial material;
            // Material ids from 100 and image ids from 200 stay apart from the object's id 1,
            // which parentId names as the owner.
            material.id = 100 + i;
            material.parentId = 1;
            material.number = int16_t(i);
            material.texture = PicturePath(i).filename().string();
            cob.AddMaterial(material);
            // The picture's bytes go into the COB file as well as onto disk, where the baseline
            // reads them.
            cob.AddImage(200 + i, material.texture, bytes);
        }
        // AddEnd follows every object, material and image, before the file is saved.
        cob.AddEnd();
        const std::string model = (kFolder / "Squares.cob").string();
        cob.Save(model);
        Pointer<CastMember> member =
            static_cast<CastMember*>(RTTIClass::FindClass("CastMember3D")->CreateObject("CastMember"));
        member->SetFilePath(nullptr, model.c_str());
        GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
        // The saved project is what every timed OpenProject reads back.
        GetSharedInterface<Project>(kProjectName)->SaveProject(nullptr, ProjectPath().c_str());
    }
    ~Setup()
    {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        std::filesystem::remove_all(kFolder);
    }
    // Static, so main and the benchmarks reach the path without a Setup instance.
    static std::string ProjectPath() { return (kFolder / "textures.slv").string(); }
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

// Seconds and runs of each, summed over the repetitions of a run, for the ratio.
double g_openSeconds = 0, g_decodeSeconds = 0;
int64_t g_opens = 0, g_decodes = 0;

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void OpenProject(benchmark::State& state)
{
    GetSetup();
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The manual timer stops before the pause below, so neither the library's time nor the
        // printed mean includes NewProject.
        if (!project->OpenProject(nullptr, Setup::ProjectPath().c_str())) state.SkipWithError("open failed");
        g_openSeconds += Since(start);
        ++g_opens;
        // The member and its pictures are let go outside the measured time, as the decoded
        // pictures of the baseline are.
        state.PauseTiming();
        // NewProject lets go of the loaded member before the next round opens the project again.
        project->NewProject();
        state.ResumeTiming();
    }
}

// The baseline: each PNG file read from disk and decoded, nothing else.
void ReadAndDecodePictures(benchmark::State& state)
{
    GetSetup();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The vector of decoded pictures is made inside the timed span, as the model's storage is
        // when opening.
        std::vector<ModelImage> images(kPictures);
        for (int i = 0; i < kPictures; ++i) {
            std::ifstream file(PicturePath(i), std::ios::binary);
            // The whole file is read into memory before decoding, as the project's loader has the
            // bytes in hand.
            const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                                   std::istreambuf_iterator<char>()};
            std::string error;
            if (!DecodeModelImage(bytes.data(), bytes.size(), images[size_t(i)], error))
                state.SkipWithError("decode failed");
        }
        g_decodeSeconds += Since(start);
        ++g_decodes;
        state.PauseTiming();
        // Freeing the decoded pictures is kept off the clock, matching the untimed NewProject of
        // OpenProject.
        images.clear();
        state.ResumeTiming();
    }
}

}  // namespace

// Registered first, the baseline runs first and builds the setup; each runs for at least three
// seconds.
BENCHMARK(ReadAndDecodePictures)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(OpenProject)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_opens && g_decodes) {
        // For example an open of 600 ms against decoding of 500 ms prints 1.20x, at the target's
        // edge.
        const double open = g_openSeconds / double(g_opens), decode = g_decodeSeconds / double(g_decodes);
        std::printf(
            "Opening the project of %d pictures %.0f ms, reading and decoding them alone %.0f ms: %.2fx "
            "(target: within 1.2x)\n",
            kPictures, open * 1e3, decode * 1e3, open / decode);
    }
    benchmark::Shutdown();
    return 0;
}
