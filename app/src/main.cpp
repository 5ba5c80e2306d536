// EaselTool: the authoring program.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "AppPath.h"
#include "AuthoringApp.h"
#include "CommandLine.h"
#include "ResourceFile.h"
#include "TestSeam.h"

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

// Whether the event loop runs: Xlib and the toolkit end the program with exit() from inside it when
// the X server goes away.
std::atomic<bool> g_eventLoopRuns{false};

// Registered after the plug-ins are loaded, so it comes before their statics at exit(): an exit()
// from inside the event loop ends the program at once, rather than destroying static objects under
// the objects still in use (the recovery copy of the project is on the disk already).
void EndAtOnceInsideTheEventLoop()
{
    if (g_eventLoopRuns) _exit(1);
}

QIcon LoadApplicationIcon()
{
    Pointer<ResourceFile> file = new ResourceFile;
    if (!file->OpenFile("IDR_MAINFRAME\nICON", "rb")) return QIcon();
    QByteArray bytes(static_cast<qsizetype>(file->GetFileSize()), Qt::Uninitialized);
    const unsigned read = file->ReadData(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
    return QIcon(QPixmap::fromImage(QImage::fromData(bytes.left(static_cast<qsizetype>(read)), "PNG")));
}

}  // namespace

int main(int argc, char** argv)
{
    // The whole command line is answered before Qt starts: help, version and a wrong line need no
    // display, and nothing is created that these early exits would have to release.
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    switch (line.action) {
        case CommandLine::kHelp:
            std::fputs(CommandLineUsage(), stdout);
            return 0;
        case CommandLine::kVersion:
            std::printf("EaselTool (Solvane) %s\n", SOLVANE_VERSION);
            return 0;
        case CommandLine::kError:
            std::fprintf(stderr, "EaselTool: %s\nTry 'EaselTool --help' for more information.\n", line.error.c_str());
            return 2;
        case CommandLine::kRun:
            break;
    }

    QApplication application(argc, argv);
    // The desktop entry the window belongs to, for the desktop's icon and grouping.
    QGuiApplication::setDesktopFileName("org.solvane.EaselTool");
    // Start-up makes the plug-in folder current: a relative project path must be resolved first.
    QStringList projectFiles;
    for (const std::string& file : line.projectFiles)
        projectFiles << QFileInfo(QString::fromLocal8Bit(file.c_str())).absoluteFilePath();
    QApplication::setWindowIcon(LoadApplicationIcon());

    AuthoringApp app(GetAppPath(""));
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    // The projects named on the command line open in the camera view, one after the other.
    app.OpenProjectsInTurn(projectFiles);
    StartTestSeam(app);
    std::atexit(EndAtOnceInsideTheEventLoop);
    g_eventLoopRuns = true;
    const int status = application.exec();
    g_eventLoopRuns = false;
    app.ExitInstance();
    return status;
}
