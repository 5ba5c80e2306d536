// SolvaneViewer: plays one Solvane project without the authoring tool, in a window or offscreen
// into numbered pictures or a movie (see --help).
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MovieOutput.h"
#include "SolvaneViewerApp.h"
#include "Tarn.h"

namespace {

// Whether the viewer plays: Xlib ends the program with exit() from inside playback, on whatever
// thread met the X server gone.
std::atomic<bool> g_playing{false};

// Registered once the modules are loaded, so it comes before their statics at exit(): an exit()
// during playback ends the program at once, rather than destroying static objects (and joining
// threads) under the objects and threads still in use.
void EndAtOnceDuringPlayback()
{
    if (g_playing) _exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    // Every module reports through the debugger, so it comes before anything else.
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
    std::string commandLine;
    for (int i = 0; i < argc; ++i) commandLine += (i ? " " : "") + std::string(argv[i]);
    Tarn::SetCommandLine(commandLine.c_str());

    ViewerOptions options;
    std::string error;
    if (!ParseViewerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "SolvaneViewer: %s\nTry 'SolvaneViewer --help' for more information.\n", error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(ViewerUsage(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("SolvaneViewer %s\n", SOLVANE_VERSION);
        return 0;
    }

    Pointer<SolvaneViewerApp> app = new SolvaneViewerApp;
    app->SetOptions(options, started);
    if (app->Init()) {
        std::atexit(EndAtOnceDuringPlayback);
        g_playing = true;
        app->Run();
        g_playing = false;
    }
    app->OnExit();
    // A movie stopped by a signal is gone; the caller learns of the stop the usual way.
    if (const int signal = MovieOutput::StopSignal()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return app->GetExitCode();
}
