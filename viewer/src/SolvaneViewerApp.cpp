#include "SolvaneViewerApp.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AppPath.h"
#include "CastMember.h"
#include "MessageBox.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "PngFile.h"
#include "Project.h"
#include "ResourceArchive.h"
#include "ResourceFile.h"
#include "SceneLock.h"
#include "Tarn.h"
#include "TarnFormat.h"
#include "TimeLine.h"

namespace {

const char* const kAnswers[] = {"InputEventSource", "SceneView",          "WindowListener",
                                "InputListener",    "RedirectInterfaces", "SolvaneViewerApp"};

// Whether the class answers a name is told from its list, never by a temporary object: an
// application object becomes the process's current application when it is constructed.
template <class X>
bool AnswersByList(const char* interfaceName)
{
    for (const char* name : kAnswers)
        if (std::strcmp(name, interfaceName) == 0) return true;
    return false;
}

constexpr int kSelectionBufferWords = 4096;
// The class of the sound module's cast members: a project holding one has a sound track.
constexpr const char* kSoundMemberInterface = "WaveCM";
constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 0.1;
constexpr double kFarPlane = 100.0;

// What the project's loaders report while it opens, gathered into the one report of a failure.
std::string g_openErrors;

void GatherOpenError(const char*, const char* text)
{
    g_openErrors += text;
}

String EmbeddedProjectName()
{
    return String(kViewerProjectResourceName) + "\n" + kViewerProjectResourceType;
}

}  // namespace

TARN_REGISTER_WITH_(SolvaneViewerApp, TarnCreateOrdinary, AnswersByList, InputEventSource, SceneView, WindowListener,
                    InputListener, RedirectInterfaces, SolvaneViewerApp);

void SolvaneViewerApp::SetOptions(const ViewerOptions& options, std::chrono::steady_clock::time_point started)
{
    m_options = options;
    m_started = started;
}

bool SolvaneViewerApp::Fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const String text = FormatV(format, arguments);
    va_end(arguments);
    Tarn::GetDebugger()->ErrorOut("SolvaneViewer: %s\n", text.c_str());
    m_exitCode = 1;
    return false;
}

bool SolvaneViewerApp::Init()
{
    // Everything that can fail is checked before the window opens, and each failure is told once.
    return CheckProjectSource() && MakeOutputFolder() && BeginMovie() && LoadPlugins() && CheckDisplay() &&
           OpenProject() && ChooseRange() && StartMovie() && CreateWindow() && StartPlaying();
}

bool SolvaneViewerApp::MakeOutputFolder()
{
    if (m_options.outputFolder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(m_options.outputFolder, error);
    if (error || !std::filesystem::is_directory(m_options.outputFolder, error))
        return Fail("cannot create the folder %s for the pictures: %s", m_options.outputFolder.c_str(),
                    error ? error.message().c_str() : "a file of that name is in the way");
    // The plug-ins are loaded from inside the app folder; the pictures go where the user meant.
    m_options.outputFolder = std::filesystem::absolute(m_options.outputFolder, error).string();
    return true;
}

// The movie's file is claimed before anything is loaded, so a folder that cannot take it is
// reported at once.
bool SolvaneViewerApp::BeginMovie()
{
    if (m_options.moviePath.empty()) return true;
    std::error_code ignored;
    MovieSettings settings;
    // The plug-ins are loaded from inside the app folder; the movie goes where the user meant.
    settings.path = std::filesystem::absolute(m_options.moviePath, ignored).string();
    settings.width = m_options.width;
    settings.height = m_options.height;
    settings.framesPerSecond = m_options.framesPerSecond;
    settings.quality = m_options.quality;
    MovieOutput::CatchStopSignals();
    m_movie = std::make_unique<MovieOutput>();
    std::string error;
    if (!m_movie->Begin(settings, error))
        return Fail("cannot write the movie %s: %s", m_options.moviePath.c_str(), error.c_str());
    return true;
}

bool SolvaneViewerApp::ChooseRange()
{
    if (!m_options.batch || m_options.rangeGiven) return true;
    const Array<Pointer<Instance>>& instances = GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1);
    if (instances.GetSize() == 0) return Fail("the project has no instances: name the frames with --frames A-B");
    m_options.firstFrame = instances[0]->GetFrameStart();
    m_options.lastFrame = instances[0]->GetFrameStop();
    for (int i = 1; i < instances.GetSize(); ++i) {
        m_options.firstFrame = std::min(m_options.firstFrame, instances[i]->GetFrameStart());
        m_options.lastFrame = std::max(m_options.lastFrame, instances[i]->GetFrameStop());
    }
    return true;
}

// The movie gets a sound track when the project has sounds to play.
bool SolvaneViewerApp::StartMovie()
{
    if (!m_movie) return true;
    bool withSound = false;
    const Array<Pointer<CastMember>>& members = GetSharedInterface<CastList>(kCastListName)->GetCastMembers();
    for (int i = 0; i < members.GetSize(); ++i)
        withSound = withSound || members[i]->GetClass()->ImplementsInterface(kSoundMemberInterface);
    std::string error;
    if (!m_movie->Start(withSound, error))
        return Fail("cannot write the movie %s: %s", m_options.moviePath.c_str(), error.c_str());
    return true;
}

// The project is checked before anything is loaded, so a wrong name is reported at once.
bool SolvaneViewerApp::CheckProjectSource()
{
    if (!m_options.project.empty()) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(m_options.project, error);
        if (error || !std::filesystem::is_regular_file(path, error))
            return Fail("cannot open the project %s: no such file", m_options.project.c_str());
        if (!std::ifstream(path, std::ios::binary))
            return Fail("cannot read the project %s: %s", m_options.project.c_str(), std::strerror(errno));
        m_projectPath = path.string();
        return true;
    }
    std::vector<ArchiveResource> resources;
    switch (ReadAppendedArchive("/proc/self/exe", resources)) {
        case AppendedArchive::kNone:
            return Fail("no project to play: name a project file (see --help)");
        case AppendedArchive::kDamaged:
            return Fail("the project built into this program is damaged");
        case AppendedArchive::kFound:
            break;
    }
    for (const ArchiveResource& resource : resources) {
        if (resource.name.EqualsNoCase(kViewerProjectResourceName) &&
            resource.type.EqualsNoCase(kViewerProjectResourceType))
            return true;
    }
    return Fail("the resources built into this program hold no project");
}

// Without a display SDL falls back to a driver that draws nowhere: the viewer would play unseen
// until it is killed.
bool SolvaneViewerApp::CheckDisplay()
{
    if (m_options.batch) return true;
    const char* const hint =
        "; run it on a desktop session (or set DISPLAY), or render pictures with --frames A-B --output DIR";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("cannot open a window: %s%s", SDL_GetError(), hint);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool drawsNowhere = !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (drawsNowhere) return Fail("cannot open a window: there is no display%s", hint);
    return true;
}

bool SolvaneViewerApp::LoadPlugins()
{
    const String config = GetAppPath(m_options.batch ? "platform-offscreen.cfg" : "platform.cfg");
    if (!Tarn::LoadPlatform(config)) return Fail("unable to load the platform named in %s", config.c_str());
    if (m_options.batch) {
        m_offscreen = InterfaceOf<OffscreenHost>(Tarn::GetWindow());
        if (!m_offscreen) return Fail("the platform of %s cannot render offscreen", config.c_str());
    }
    // The core creates models by class name, so their library must be registered first.
    if (!Tarn::LoadLibrary("libQVObject.so"))
        return Fail("unable to load libQVObject.so: %s", TarnModuleError() ? TarnModuleError() : "not found");

    const String folder = GetAppPath("Plugins/");
    std::error_code error;
    if (!std::filesystem::is_directory(folder.c_str(), error))
        return Fail("the plug-in folder %s is missing", folder.c_str());

    // The host's shared objects come first: singletons may look for them while they initialise.
    m_timer = new PlayerTimerStdImplForViewer;
    m_scriptErrors = new ViewerScriptExceptionHandler;
    GetSharedObjects().AddObject(static_cast<SharedObject*>(m_timer.Get()));
    GetSharedObjects().AddObject(static_cast<SharedObject*>(m_scriptErrors.Get()));
    GetPluginManager().RegisterRedirectInterfaces(static_cast<RedirectInterfaces*>(this));
    m_pluginsLoaded = true;

    // Modules are named relative to the app folder, as projects record them ("Plugins/X.so"); those
    // that offer nothing to play a project (the authoring one) are not even loaded.
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (chdir(GetAppPath(""))) return Fail("cannot enter the app folder %s", GetAppPath("").c_str());
    const int loaded = LoadPluginFolder("Plugins/", kProjectorPluginList, m_movie.get());
    if (!current.empty() && chdir(current.c_str())) return Fail("cannot return to the folder %s", current.c_str());
    if (loaded == 0) return Fail("the plug-in folder %s holds no projector plug-in modules", folder.c_str());
    if (!GetSharedInterface<Player>(kPlayerName) || !GetSharedInterface<Project>(kProjectName))
        return Fail("the plug-ins in %s provide no player (SolvaneCore.so is missing)", folder.c_str());
    return true;
}

bool SolvaneViewerApp::OpenProject()
{
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    const bool embedded = m_projectPath.empty();
    Pointer<QVFile> file = embedded ? Pointer<QVFile>(new ResourceFile) : Pointer<QVFile>();
    const String path = embedded ? EmbeddedProjectName() : String(m_projectPath.c_str());
    g_openErrors.clear();
    DefaultDebugger::SetModalNotice(GatherOpenError);
    const bool opened = project->OpenProject(file, path);
    DefaultDebugger::SetModalNotice(nullptr);
    if (opened) return true;
    // The loaders' own words go with the one report, in a box when the user may not see a terminal.
    if (!m_options.batch) DefaultDebugger::SetModalNotice(ShowErrorBox);
    const std::string details = g_openErrors.empty() ? std::string() : "\n\n" + g_openErrors;
    return Fail("unable to open the project %s: it is damaged or needs plug-ins that are missing%s",
                embedded ? "built into this program" : m_options.project.c_str(), details.c_str());
}

bool SolvaneViewerApp::CreateWindow()
{
    Pointer<Window> window = Tarn::GetWindow();
    window->SetWindowListener(static_cast<WindowListener*>(this));
    Tarn::GetInput()->SetInputListener(static_cast<InputListener*>(this));
    const std::string title =
        "Solvane Viewer - " + (m_projectPath.empty() ? std::string("embedded project")
                                                     : std::filesystem::path(m_projectPath).filename().string());
    if (!window->Create(title.c_str())) return Fail("unable to create the window");
    AttachInputHandlers();
    if (!m_offscreen) DefaultDebugger::SetModalNotice(ShowErrorBox);
    return true;
}

bool SolvaneViewerApp::StartPlaying()
{
    Pointer<Window> window = Tarn::GetWindow();
    if (m_offscreen) m_offscreen->SetTime(0);  // pictures do not depend on when they are made
    GetSharedInterface<Player>(kPlayerName)->SetFrame(m_options.batch ? m_options.firstFrame : 1);
    if (m_options.fullScreen) {
        window->SetFullScreen();
    } else {
        window->Move(80, 60, 80 + m_options.width, 60 + m_options.height);
    }
    m_timer->Start();
    window->Show();
    return true;
}

void SolvaneViewerApp::AttachInputHandlers()
{
    m_handlers.SetSize(0);
    for (const RTTIClass* cls : m_handlerClasses) {
        Pointer<InputEventHandler> handler = static_cast<InputEventHandler*>(cls->CreateObject("InputEventHandler"));
        if (handler && handler->AttachToSource(this)) m_handlers.SetAt(m_handlers.GetSize(), handler);
    }
}

void SolvaneViewerApp::RedirectClass(const RTTIClass* cls)
{
    if (cls->ImplementsInterface("InputEventHandler")) m_handlerClasses.push_back(cls);
}

void SolvaneViewerApp::OnIdle()
{
    Pointer<Timer> clock = Tarn::GetTimer();
    if (m_movie && MovieOutput::StopSignal()) {
        Fail("stopped by signal %d before the movie was complete; nothing was written", MovieOutput::StopSignal());
        Tarn::GetWindow()->Destroy();
        return;
    }
    if (m_offscreen) {
        if (!SaveNextPicture()) {
            Tarn::GetWindow()->Destroy();
            return;
        }
        m_offscreen->AdvanceTime(kPlayerTickMilliseconds);
    } else {
        // Sleeping until the next tick keeps the loop from spinning; input waits at most one tick.
        const uint32_t wait = m_timer->MillisecondsToNextTick(clock->GetTime());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    m_timer->Tick(clock->GetTime());
}

bool SolvaneViewerApp::SaveNextPicture()
{
    const int count = m_options.lastFrame - m_options.firstFrame + 1;
    if (m_picturesSaved >= count) return false;
    int width = 0, height = 0;
    m_offscreen->GetFrameSize(&width, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    const int number = m_options.firstFrame + m_picturesSaved;
    if (!m_offscreen->CopyFrame(pixels.data(), pixels.size()))
        return Fail("nothing was painted for picture %d", number);
    if (m_movie) {
        if (!AddToMovie(pixels, width, height, number)) return false;
    } else {
        const std::string path = m_options.outputFolder + "/" + Format("frame-%04d.png", number).c_str();
        std::string error;
        if (!WritePng(path, width, height, pixels, error))
            return Fail("cannot write the picture %s: %s", path.c_str(), error.c_str());
        ++m_picturesSaved;
    }
    for (const ScriptedClick& click : m_options.clicks) {
        if (click.picture != number) continue;
        m_offscreen->PostMouse(kLeftButtonDown, click.x, click.y);
        m_offscreen->PostMouse(kLeftButtonUp, click.x, click.y);
    }
    return m_picturesSaved < count;
}

bool SolvaneViewerApp::AddToMovie(const std::vector<uint8_t>& pixels, int width, int height, int number)
{
    if (width != m_options.width || height != m_options.height)
        return Fail("picture %d was painted %dx%d instead of %dx%d", number, width, height, m_options.width,
                    m_options.height);
    std::string error;
    if (!m_movie->AddPicture(pixels.data(), error))
        return Fail("cannot write the movie %s: %s", m_options.moviePath.c_str(), error.c_str());
    ++m_picturesSaved;
    const int count = m_options.lastFrame - m_options.firstFrame + 1;
    // One line a picture, for whoever shows the progress.
    std::printf("frame %d of %d\n", m_picturesSaved, count);
    std::fflush(stdout);
    if (m_picturesSaved == count && !m_movie->Finish(error))
        return Fail("cannot write the movie %s: %s", m_options.moviePath.c_str(), error.c_str());
    return true;
}

void SolvaneViewerApp::OnExit()
{
    // An unfinished movie is removed before anything it used goes.
    m_movie = nullptr;
    if (m_timer) m_timer->Stop();
    DefaultDebugger::SetModalNotice(nullptr);
    // The mouse-script handler ends its picking thread here, while the window it picks in exists.
    m_capture = nullptr;
    m_handlers.SetSize(0);
    if (m_pluginsLoaded) {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    if (Pointer<Window> window = Tarn::GetWindow()) {
        window->SetWindowListener(nullptr);
        window->Destroy();
    }
    if (Pointer<Input> input = Tarn::GetInput()) input->SetInputListener(nullptr);
    m_offscreen = nullptr;
    m_timer = nullptr;
    m_scriptErrors = nullptr;
    Tarn::CleanUp();
}

void SolvaneViewerApp::OnInit()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void SolvaneViewerApp::OnSize(int width, int height)
{
    m_width = width;
    m_height = height;
    glViewport(0, 0, width, height);
}

void SolvaneViewerApp::SetProjection(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, height > 0 ? static_cast<double>(width) / height : 1.0, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void SolvaneViewerApp::OnPaint()
{
    Pointer<Window> window = Tarn::GetWindow();
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    // The scene lock comes before the context: a pick holds the scene while it waits for the
    // context, so the context is given back while the scene is taken, then taken again.
    window->ReleaseCurrent();
    SceneGuard scene;
    window->MakeCurrent();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetProjection(m_width, m_height);
    glLoadIdentity();
    if (player) {
        player->ApplyViewTranslation();
        player->Render(false);
    }
    glFinish();
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started);
        Tarn::GetDebugger()->Print("First frame drawn %lld ms after start\n", static_cast<long long>(elapsed.count()));
    }
}

Pointer<Instance> SolvaneViewerApp::GetInstanceAt(int x, int y)
{
    Pointer<Window> window = Tarn::GetWindow();
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (!window || !player) return nullptr;
    std::vector<GLuint> buffer(kSelectionBufferWords);
    window->MakeCurrent();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(kSelectionBufferWords, buffer.data());
    glRenderMode(GL_SELECT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, 2.0, 2.0, viewport);
    gluPerspective(kFieldOfView, viewport[3] > 0 ? static_cast<double>(viewport[2]) / viewport[3] : 1.0, kNearPlane,
                   kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    player->ApplyViewTranslation();
    player->Render(true);
    const GLint hits = glRenderMode(GL_RENDER);
    window->ReleaseCurrent();

    // Each hit record: name count, minimum and maximum depth, then the names. The nearest wins;
    // the earliest record keeps a tie. An overflowing buffer (-1 hits) picks nothing.
    int picked = -1;
    GLuint nearest = 0;
    size_t at = 0;
    for (GLint hit = 0; hit < hits && at + 3 <= buffer.size(); ++hit) {
        const GLuint names = buffer[at];
        const GLuint depth = buffer[at + 1];
        if (names > 0 && at + 3 + names <= buffer.size() && (picked < 0 || depth < nearest)) {
            picked = static_cast<int>(buffer[at + 3 + names - 1]);
            nearest = depth;
        }
        at += 3 + names;
    }
    return picked < 0 ? nullptr : player->GetRenderedInstance(picked);
}

void SolvaneViewerApp::OnKey(int event, int key)
{
    OfferKeyEvent(this, m_capture, m_handlers, event, key);
}

void SolvaneViewerApp::OnMouse(int event, int x, int y)
{
    OfferMouseEvent(this, m_capture, m_handlers, event, x, y);
}
