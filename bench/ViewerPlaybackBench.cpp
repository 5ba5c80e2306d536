// Playback offscreen, frame after frame as the viewer plays (a tick of the player, then a paint
// through the player), against the same triangles drawn by a minimal immediate-mode loop on the same
// offscreen window; both paints end with the platform reading the frame back. Two stages: ten
// instances of dwarf.cob, where the triangles cost most, and 2,000 instances of a small model, where
// what each instance costs the player shows. Afterwards: frames per second of both, their ratio per
// stage, and the time the viewer takes from its start to its first frame of the demo project.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "CastMember.h"
#include "Player.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "QVObject.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

#include "SmallModel.h"

namespace {

constexpr const char* kDwarf = "/usr/share/assimp/models/COB/dwarf.cob";
constexpr int kFrames = 300;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// What a stage shows: `instances` of one model, each scaled by `scale`.
struct Scene {
    const char* title;
    int instances;
    float scale;
};
constexpr int kDwarfs = 0;
constexpr int kCubes = 1;
const Scene kScenes[] = {{"ten dwarfs", 10, 0.06f}, {"2,000 small models", 2000, 0.08f}};
constexpr int kCubeColumns = 50;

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

// Where instance i stands: the dwarfs in two rows of five, the small models in rows of 50.
void Place(int scene, int i, float& x, float& y)
{
    if (scene == kDwarfs) {
        x = -4.0f + 2.0f * static_cast<float>(i % 5);
        y = i < 5 ? 0.2f : -3.2f;
    } else {
        x = -6.125f + 0.25f * static_cast<float>(i % kCubeColumns);
        y = 4.875f - 0.25f * static_cast<float>(i / kCubeColumns);
    }
}

void SetProjection()
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The viewer's paint: the whole stage through the player.
class EnginePainter : public virtual WindowListener {
  public:
    void* FindInterface(const char* name) const override
    {
        return std::string(name) == "WindowListener" ? static_cast<WindowListener*>(const_cast<EnginePainter*>(this))
                                                     : nullptr;
    }
    void OnInit() override {}
    void OnSize(int, int) override {}
    void OnPaint() override
    {
        glClearColor(0, 0, 0, 1);
        glEnable(GL_DEPTH_TEST);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetProjection();
        Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
        player->ApplyViewTranslation();
        player->Render(false);
        glFinish();
    }
};

// The same triangles, lit by one light, sent one by one.
class BaselinePainter : public virtual WindowListener {
  public:
    void* FindInterface(const char* name) const override
    {
        return std::string(name) == "WindowListener" ? static_cast<WindowListener*>(const_cast<BaselinePainter*>(this))
                                                     : nullptr;
    }
    void OnInit() override {}
    void OnSize(int, int) override {}
    void OnPaint() override
    {
        glClearColor(0, 0, 0, 1);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_COLOR_MATERIAL);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetProjection();
        glTranslatef(0, 0, -12);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat position[] = {0, 4, 6, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glEnable(GL_NORMALIZE);
        glColor3f(0.8f, 0.8f, 0.8f);
        const float scale = kScenes[m_scene].scale;
        for (int i = 0; i < kScenes[m_scene].instances; ++i) {
            float x = 0, y = 0;
            Place(m_scene, i, x, y);
            glPushMatrix();
            glTranslatef(x, y, 0);
            glScalef(scale, scale, scale);
            glBegin(GL_TRIANGLES);
            for (const float* corner = m_corners.data(); corner < m_corners.data() + m_corners.size(); corner += 6) {
                glNormal3fv(corner + 3);
                glVertex3fv(corner);
            }
            glEnd();
            glPopMatrix();
        }
        glFinish();
    }
    // Position then normal of every corner of every triangle of the model's tree.
    void Collect(const QVObject& object)
    {
        const auto& vertices = object.GetVertices();
        const auto& normals = object.GetNormals();
        for (const COBTriangle& triangle : object.GetTriangles()) {
            for (int c = 0; c < 3; ++c) {
                const COBVertex& v = vertices[triangle.vertex[c]];
                const COBVertex& n = normals[triangle.normal[c]];
                m_corners.insert(m_corners.end(), {v.x, v.y, v.z, n.x, n.y, n.z});
            }
        }
        for (const Pointer<QVObject>& child : object.GetChildren()) Collect(*child);
    }
    size_t Triangles() const { return m_corners.size() / 18; }
    void Clear(int scene)
    {
        m_corners.clear();
        m_scene = scene;
    }

  private:
    std::vector<float> m_corners;
    int m_scene = kDwarfs;
};

struct Stage {
    Pointer<Window> window;
    Pointer<WindowListener> engine = new EnginePainter;
    Pointer<BaselinePainter> baseline = new BaselinePainter;
    const std::string cubePath =
        (std::filesystem::temp_directory_path() / ("solvane-bench-cube-" + std::to_string(getpid()) + ".cob")).string();
    bool ready = false;
    int scene = -1;

    Stage()
    {
        Tarn::SetDebugger(new QuietDebugger);
        if (!Tarn::LoadPlatform(SOLVANE_APP_DIR "/platform-offscreen.cfg") || !Tarn::LoadLibrary("libQVObject.so") ||
            chdir(SOLVANE_APP_DIR) != 0)
            return;
        LoadPluginFolder("Plugins/", kProjectorPluginList);
        const std::string cube = SmallModelBytes();
        std::ofstream(cubePath, std::ios::binary).write(cube.data(), static_cast<std::streamsize>(cube.size()));

        window = Tarn::GetWindow();
        ready = window->Create("bench") && window->Move(0, 0, kWidth, kHeight);
    }
    // Makes the project show `wanted`, unless it already does; false when that fails.
    bool Show(int wanted)
    {
        if (!ready) return false;
        if (scene == wanted) return true;
        scene = -1;
        GetSharedInterface<Project>(kProjectName)->NewProject();
        const char* path = wanted == kDwarfs ? kDwarf : cubePath.c_str();
        Pointer<CastMember> member =
            static_cast<CastMember*>(RTTIClass::FindClass("CastMember3D")->CreateObject("CastMember"));
        member->SetFilePath(nullptr, path);
        if (!member->LoadFromFile()) return false;
        GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
        Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
        light->InitialiseProperties();
        light->SetPropertyValue("TranslateY", "4");
        light->SetPropertyValue("TranslateZ", "6");
        timeLine->AddInstance(light, 1, 1, 1 << 30);
        const Scene& shown = kScenes[wanted];
        for (int i = 0; i < shown.instances; ++i) {
            Pointer<Instance> instance =
                static_cast<Instance*>(RTTIClass::FindClass("Instance3D")->CreateObject("Instance"));
            instance->InitialiseProperties();
            instance->SetCastMember(member);
            float x = 0, y = 0;
            Place(wanted, i, x, y);
            instance->SetPropertyValue("TranslateX", std::to_string(x).c_str());
            instance->SetPropertyValue("TranslateY", std::to_string(y).c_str());
            for (const char* axis : {"ScaleX", "ScaleY", "ScaleZ"})
                instance->SetPropertyValue(axis, std::to_string(shown.scale).c_str());
            // The models turn, so every frame has work for the key frames as well.
            InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(100)->SetPropertyValue("RotationY", "360");
            // The dwarfs take a track each; the small models share tracks, 50 to a track.
            timeLine->AddInstance(instance, wanted == kDwarfs ? 2 + i : 2 + i / kCubeColumns, 1, 1 << 30);
        }
        GetSharedInterface<Player>(kPlayerName)->SetFrame(1);

        Pointer<QVObject> model = static_cast<QVObject*>(RTTIClass::FindClass("QVObject")->CreateObject("QVObject"));
        if (!model->LoadFromFile(nullptr, path)) return false;
        model->SmoothNormals(42.0f);
        baseline->Clear(wanted);
        baseline->Collect(*model);
        scene = wanted;
        return true;
    }
    size_t Triangles() const { return scene < 0 ? 0 : baseline->Triangles() * kScenes[scene].instances; }
    ~Stage()
    {
        // The window's code goes with its library, so it is let go of first.
        if (window) window->SetWindowListener(nullptr);
        window = nullptr;
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        Tarn::CleanUp();
        std::filesystem::remove(cubePath);
    }
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

// Per stage: frames per second of each alone, then the seconds of each side by side, in real time
// and in CPU time of the whole process (the renderer's threads included).
struct Figures {
    double engineFps = 0;
    double baselineFps = 0;
    double engineSeconds = 0;
    double baselineSeconds = 0;
    double engineCpu = 0;
    double baselineCpu = 0;
} g_figures[2];

double ProcessSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void EnginePlayback(benchmark::State& state)
{
    Stage& stage = TheStage();
    const int scene = static_cast<int>(state.range(0));
    if (!stage.Show(scene)) {
        state.SkipWithError("the stage could not be set up (is assimp-testmodels installed?)");
        return;
    }
    stage.window->SetWindowListener(stage.engine);
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        player->SetFrame(player->GetCurrentFrame() + 1);
        stage.window->Redraw();
    }
    g_figures[scene].engineFps = static_cast<double>(state.iterations()) / Since(start);
    state.counters["fps"] = g_figures[scene].engineFps;
    state.counters["triangles"] = static_cast<double>(stage.Triangles());
}

void ImmediateModeBaseline(benchmark::State& state)
{
    Stage& stage = TheStage();
    const int scene = static_cast<int>(state.range(0));
    if (!stage.Show(scene)) {
        state.SkipWithError("the stage could not be set up (is assimp-testmodels installed?)");
        return;
    }
    stage.window->SetWindowListener(Pointer<WindowListener>(stage.baseline.Get()));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) stage.window->Redraw();
    g_figures[scene].baselineFps = static_cast<double>(state.iterations()) / Since(start);
    state.counters["fps"] = g_figures[scene].baselineFps;
    state.counters["triangles"] = static_cast<double>(stage.Triangles());
}

BENCHMARK(EnginePlayback)->Arg(kDwarfs)->Arg(kCubes)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImmediateModeBaseline)
    ->Arg(kDwarfs)
    ->Arg(kCubes)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The ratio side by side: rounds of a few engine frames then as many baseline frames, each timed,
// so that the load of a shared machine falls on both alike.
void SideBySide(benchmark::State& state)
{
    Stage& stage = TheStage();
    const int scene = static_cast<int>(state.range(0));
    if (!stage.Show(scene)) {
        state.SkipWithError("the stage could not be set up (is assimp-testmodels installed?)");
        return;
    }
    constexpr int kRound = 5;
    Figures& figures = g_figures[scene];
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    const Pointer<WindowListener> baseline(stage.baseline.Get());
    for (auto _ : state) {
        stage.window->SetWindowListener(stage.engine);
        auto start = std::chrono::steady_clock::now();
        double cpu = ProcessSeconds();
        for (int i = 0; i < kRound; ++i) {
            player->SetFrame(player->GetCurrentFrame() + 1);
            stage.window->Redraw();
        }
        figures.engineSeconds += Since(start);
        figures.engineCpu += ProcessSeconds() - cpu;
        stage.window->SetWindowListener(baseline);
        start = std::chrono::steady_clock::now();
        cpu = ProcessSeconds();
        for (int i = 0; i < kRound; ++i) stage.window->Redraw();
        figures.baselineSeconds += Since(start);
        figures.baselineCpu += ProcessSeconds() - cpu;
    }
}
BENCHMARK(SideBySide)->Arg(kDwarfs)->Arg(kCubes)->Iterations(kFrames / 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer's own report of its first frame of the demo, rendered offscreen (a line of its trace).
void ReportFirstFrame()
{
    const std::string command =
        std::string("TARN_TRACE=1 " SOLVANE_APP_DIR "/SolvaneViewer --frames 1-1 --output /tmp/solvane-first-") +
        std::to_string(getpid()) + " " SOLVANE_APP_DIR "/demo.slv 2>&1";
    FILE* viewer = popen(command.c_str(), "r");
    if (!viewer) return;
    char line[512];
    while (std::fgets(line, sizeof line, viewer)) {
        if (std::string(line).rfind("First frame drawn", 0) == 0) std::printf("Viewer: %s", line);
    }
    pclose(viewer);
    std::system(("rm -rf /tmp/solvane-first-" + std::to_string(getpid())).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (int scene : {kDwarfs, kCubes}) {
        const Figures& f = g_figures[scene];
        if (f.engineFps <= 0 || f.baselineFps <= 0 || f.engineSeconds <= 0 || f.baselineSeconds <= 0) continue;
        std::printf(
            "%s: engine %.1f frames/s, immediate-mode baseline %.1f frames/s; side by side the engine takes %.2fx "
            "the baseline's time per frame, %.2fx its CPU time (target: within %s)\n",
            kScenes[scene].title, f.engineFps, f.baselineFps, f.engineSeconds / f.baselineSeconds,
            f.engineCpu / f.baselineCpu, scene == kDwarfs ? "1.00x" : "1.1x");
    }
    std::fflush(stdout);
    ReportFirstFrame();
    benchmark::Shutdown();
    return 0;
}
