// Playback of ten instances of dwarf.cob offscreen, frame after frame as the viewer plays (a tick
// of the player, then a paint through the player), against the same triangles drawn by a minimal
// immediate-mode loop on the same offscreen window; both paints end with the platform reading the
// frame back. Afterwards: frames per second of both, their ratio, and the time the viewer takes
// from its start to its first frame of the demo project.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "CastMember.h"
#include "Player.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "QVObject.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

namespace {

constexpr const char* kDwarf = "/usr/share/assimp/models/COB/dwarf.cob";
constexpr int kInstances = 10;
constexpr int kFrames = 300;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kScale = 0.06f;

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

// Where instance i stands: two rows of five.
void Place(int i, float& x, float& y)
{
    x = -4.0f + 2.0f * static_cast<float>(i % 5);
    y = i < 5 ? 0.2f : -3.2f;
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
        for (int i = 0; i < kInstances; ++i) {
            float x = 0, y = 0;
            Place(i, x, y);
            glPushMatrix();
            glTranslatef(x, y, 0);
            glScalef(kScale, kScale, kScale);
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

  private:
    std::vector<float> m_corners;
};

struct Stage {
    Pointer<Window> window;
    Pointer<WindowListener> engine = new EnginePainter;
    Pointer<BaselinePainter> baseline = new BaselinePainter;
    bool ready = false;

    Stage()
    {
        Tarn::SetDebugger(new QuietDebugger);
        if (!Tarn::LoadPlatform(SOLVANE_APP_DIR "/platform-offscreen.cfg") || !Tarn::LoadLibrary("libQVObject.so") ||
            chdir(SOLVANE_APP_DIR) != 0)
            return;
        LoadPluginFolder("Plugins/", kProjectorPluginList);

        window = Tarn::GetWindow();
        if (!window->Create("bench") || !window->Move(0, 0, kWidth, kHeight)) return;
        Pointer<CastMember> dwarf =
            static_cast<CastMember*>(RTTIClass::FindClass("CastMember3D")->CreateObject("CastMember"));
        dwarf->SetFilePath(nullptr, kDwarf);
        if (!dwarf->LoadFromFile()) return;
        GetSharedInterface<CastList>(kCastListName)->AddCastMember(dwarf);
        Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
        light->InitialiseProperties();
        light->SetPropertyValue("TranslateY", "4");
        light->SetPropertyValue("TranslateZ", "6");
        timeLine->AddInstance(light, 1, 1, 1 << 30);
        for (int i = 0; i < kInstances; ++i) {
            Pointer<Instance> instance =
                static_cast<Instance*>(RTTIClass::FindClass("Instance3D")->CreateObject("Instance"));
            instance->InitialiseProperties();
            instance->SetCastMember(dwarf);
            float x = 0, y = 0;
            Place(i, x, y);
            instance->SetPropertyValue("TranslateX", std::to_string(x).c_str());
            instance->SetPropertyValue("TranslateY", std::to_string(y).c_str());
            for (const char* axis : {"ScaleX", "ScaleY", "ScaleZ"})
                instance->SetPropertyValue(axis, std::to_string(kScale).c_str());
            // The dwarfs turn, so every frame has work for the key frames as well.
            InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(100)->SetPropertyValue("RotationY", "360");
            timeLine->AddInstance(instance, 2 + i, 1, 1 << 30);
        }
        GetSharedInterface<Player>(kPlayerName)->SetFrame(1);

        Pointer<QVObject> model = static_cast<QVObject*>(RTTIClass::FindClass("QVObject")->CreateObject("QVObject"));
        if (!model->LoadFromFile(nullptr, kDwarf)) return;
        model->SmoothNormals(42.0f);
        baseline->Collect(*model);
        ready = true;
    }
    ~Stage()
    {
        // The window's code goes with its library, so it is let go of first.
        if (window) window->SetWindowListener(nullptr);
        window = nullptr;
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        Tarn::CleanUp();
    }
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

double g_engineFps = 0;
double g_baselineFps = 0;

void EnginePlayback(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.ready) {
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
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_engineFps = static_cast<double>(state.iterations()) / seconds;
    state.counters["fps"] = g_engineFps;
    state.counters["triangles"] = static_cast<double>(stage.baseline->Triangles() * kInstances);
}

void ImmediateModeBaseline(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.ready) {
        state.SkipWithError("the stage could not be set up (is assimp-testmodels installed?)");
        return;
    }
    stage.window->SetWindowListener(Pointer<WindowListener>(stage.baseline.Get()));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) stage.window->Redraw();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_baselineFps = static_cast<double>(state.iterations()) / seconds;
    state.counters["fps"] = g_baselineFps;
    state.counters["triangles"] = static_cast<double>(stage.baseline->Triangles() * kInstances);
}

BENCHMARK(EnginePlayback)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImmediateModeBaseline)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ratio side by side: rounds of a few engine frames then as many baseline frames, each timed,
// so that the load of a shared machine falls on both alike.
double g_engineSeconds = 0;
double g_baselineSeconds = 0;

void SideBySide(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.ready) {
        state.SkipWithError("the stage could not be set up (is assimp-testmodels installed?)");
        return;
    }
    constexpr int kRound = 5;
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    const Pointer<WindowListener> baseline(stage.baseline.Get());
    for (auto _ : state) {
        stage.window->SetWindowListener(stage.engine);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRound; ++i) {
            player->SetFrame(player->GetCurrentFrame() + 1);
            stage.window->Redraw();
        }
        g_engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stage.window->SetWindowListener(baseline);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRound; ++i) stage.window->Redraw();
        g_baselineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}
BENCHMARK(SideBySide)->Iterations(kFrames / 5)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (g_engineFps > 0 && g_baselineFps > 0 && g_engineSeconds > 0 && g_baselineSeconds > 0) {
        std::printf(
            "Engine %.1f frames/s, immediate-mode baseline %.1f frames/s; side by side the engine takes %.2fx "
            "the baseline's time per frame (target: within 1.00x)\n",
            g_engineFps, g_baselineFps, g_engineSeconds / g_baselineSeconds);
        std::fflush(stdout);
    }
    ReportFirstFrame();
    benchmark::Shutdown();
    return 0;
}
