// EaselTool: the authoring program.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

#include "AppPath.h"
#include "AuthoringApp.h"
#include "CommandLine.h"
#include "ResourceFile.h"

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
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
    // Help and version are answered before Qt, which needs a display.
    const CommandLine early = ParseCommandLine(ArgumentsOf(argc, argv));
    if (early.action == CommandLine::kHelp) {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }
    if (early.action == CommandLine::kVersion) {
        std::printf("EaselTool (Solvane) %s\n", SOLVANE_VERSION);
        return 0;
    }

    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // Qt has taken its own options out of argv by now.
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    if (line.action == CommandLine::kError) {
        std::fprintf(stderr, "EaselTool: %s\nTry 'EaselTool --help' for more information.\n", line.error.c_str());
        return 2;
    }
    // Start-up makes the plug-in folder current: a relative project path must be resolved first.
    const QString projectFile = line.projectFile.empty()
                                    ? QString()
                                    : QFileInfo(QString::fromLocal8Bit(line.projectFile.c_str())).absoluteFilePath();
    QApplication::setWindowIcon(LoadApplicationIcon());

    AuthoringApp app(GetAppPath(""));
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    // A project named on the command line opens in the camera view.
    if (!projectFile.isEmpty()) {
        app.OpenProjectFile(projectFile.toLocal8Bit().constData());
        app.ShowCameraView();
    }
    const int status = application.exec();
    app.ExitInstance();
    return status;
}
