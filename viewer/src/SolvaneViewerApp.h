// SolvaneViewerApp: the standalone viewer's application object. It loads the platform, the model
// library and the projector plug-ins beside the program, opens the project (named on the command
// line or appended to the program), and plays it: in a window until Escape, or offscreen into
// numbered pictures or a movie. It draws the stage through the player, delivers the window's input to the
// plug-ins' input handlers as an input event source, and finds the instance under a point for the
// mouse scripts as their scene view.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "InputEvents.h"
#include "MovieOutput.h"
#include "OffscreenHost.h"
#include "PlayerTimerStdImplForViewer.h"
#include "PluginInterfaces.h"
#include "SceneView.h"
#include "TarnApplication.h"
#include "TarnPlatform.h"
#include "ViewerOptions.h"
#include "ViewerScriptExceptionHandler.h"

class SolvaneViewerApp : public TarnApplication,
                         public virtual InputEventSource,
                         public virtual SceneView,
                         public virtual WindowListener,
                         public virtual InputListener,
                         public virtual RedirectInterfaces {
    TARN_CLASS(SolvaneViewerApp)
  public:
    SolvaneViewerApp() = default;
    void SetOptions(const ViewerOptions& options, std::chrono::steady_clock::time_point started);

    // Everything up to the first frame on screen; false after reporting why playback cannot start.
    bool Init() override;
    // One step of playback: waits for the next tick (or steps the offscreen clock), ticks the
    // player timer, and in batch mode writes the picture painted in the step before.
    void OnIdle() override;
    // Lets go of everything Init built, in the reverse order.
    void OnExit() override;
    String GetName() override { return "Solvane Viewer"; }
    String GetCompany() override { return "Solvane"; }
    // 0 after a normal end, 1 after a failure.
    int GetExitCode() const { return m_exitCode; }

    void SetInputCapture(Pointer<InputEventHandler> handler) override { m_capture = handler; }
    void ReleaseInputCapture() override { m_capture = nullptr; }

    // Picks on the window's own context; any thread may ask (the mouse scripts' picking thread
    // does), holding the scene lock as every pick does. The view's set-up keeps the defaults: the
    // viewer looks at the stage from the player's fixed distance only.
    Pointer<Instance> GetInstanceAt(int x, int y) override;
    // The mouse scripts run here.
    bool ShowsPlayerView() override { return true; }

    void OnInit() override;
    void OnPaint() override;
    void OnSize(int width, int height) override;

    void OnKey(int event, int key) override;
    void OnMouse(int event, int x, int y) override;

    // Collects the plug-in classes that handle input events.
    void RedirectClass(const RTTIClass* cls) override;

  private:
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool CheckProjectSource();
    bool MakeOutputFolder();
    bool BeginMovie();
    // A movie without --frames covers the frames the project's instances span.
    bool ChooseRange();
    bool StartMovie();
    bool CheckDisplay();
    bool LoadPlugins();
    bool OpenProject();
    bool CreateWindow();
    bool StartPlaying();
    void AttachInputHandlers();
    void SetProjection(int width, int height);
    // Batch rendering: writes the picture just painted (to its file, or to the movie, which is
    // finished after the last one) and posts the clicks due at it; false once the range is done
    // or a picture could not be written.
    bool SaveNextPicture();
    bool AddToMovie(const std::vector<uint8_t>& pixels, int width, int height, int number);

    ViewerOptions m_options;
    std::chrono::steady_clock::time_point m_started;
    std::string m_projectPath;  // absolute; empty for the project appended to the program
    int m_exitCode = 0;
    bool m_pluginsLoaded = false;
    bool m_firstFrameShown = false;

    Pointer<PlayerTimerStdImplForViewer> m_timer;
    Pointer<ViewerScriptExceptionHandler> m_scriptErrors;
    std::vector<const RTTIClass*> m_handlerClasses;  // in the order the plug-in manager offered them
    Array<Pointer<InputEventHandler>> m_handlers;
    Pointer<InputEventHandler> m_capture;
    Pointer<OffscreenHost> m_offscreen;    // set in batch mode
    std::unique_ptr<MovieOutput> m_movie;  // set for a movie
    int m_width = 0;
    int m_height = 0;
    int m_picturesSaved = 0;
};
