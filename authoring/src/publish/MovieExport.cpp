/*
 * Renders a movie by running SolvaneViewer as a separate tool. A dialog offers a path, frame range
 * and size taken from the project and its time line. A window-modal progress dialog follows the
 * tool's "frame N of M" output lines, and its Cancel button is read back as cancellation. The
 * outcome goes to the status bar, or to a message box for a failure.
 */
#include "MovieExport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>

#include <algorithm>
#include <cstdio>

#include "AtelierWindow.h"
#include "MovieExportDialog.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "module/AppFolder.h"
#include "module/ToolProcess.h"

namespace {

constexpr const char* kTitle = "Export Movie";
// How long the result stays in the status bar.
constexpr int kResultMilliseconds = 15000;

MovieExportChoice DefaultChoice(const std::string& projectPath, const QSize& viewSize)
{
    MovieExportChoice choice;
    const QFileInfo project(QString::fromStdString(projectPath));
    // For a project at "/x/demo.prj" the default movie is "/x/demo.mp4".
    choice.path = project.dir().filePath(project.completeBaseName() + ".mp4");
    if (const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName)) {
        const Array<Pointer<Instance>>& instances = timeLine->GetInstances(0, 0, -1);
        // The range runs from the earliest start to the latest stop of all instances; with no
        // instances it stays as MovieExportChoice sets it.
        for (int i = 0; i < instances.GetSize(); ++i) {
            choice.firstFrame =
                i == 0 ? instances[i]->GetFrameStart() : std::min(choice.firstFrame, instances[i]->GetFrameStart());
            choice.lastFrame =
                i == 0 ? instances[i]->GetFrameStop() : std::max(choice.lastFrame, instances[i]->GetFrameStop());
        }
    }
    // An empty view size leaves the choice's own width and height.
    if (!viewSize.isEmpty()) {
        choice.width = viewSize.width();
        choice.height = viewSize.height();
    }
    return choice;
}

// The viewer's messages without the name of the channel they came through.
QString ViewerMessages(const std::string& errors)
{
    QString text = QString::fromStdString(errors).trimmed();
    // The prefixes are removed wherever they occur, not only at the start of a line.
    text.replace("Tarn Error Out: ", "");
    text.replace("SolvaneViewer: ", "");
    return text;
}

}  // namespace

void ExportMovie(const std::string& projectPath, const QSize& viewSize)
{
    QMainWindow* window = GetMainWindow();
    MovieExportDialog dialog(DefaultChoice(projectPath, viewSize), window);
    if (dialog.exec() != QDialog::Accepted) return;
    const MovieExportChoice choice = dialog.Choice();
    // A name typed without a folder goes beside the project.
    const QString movie =
        QFileInfo(QFileInfo(QString::fromStdString(projectPath)).dir(), choice.path).absoluteFilePath();

    // Both ends are included: frames 1 to 100 give a count of 100.
    const int count = choice.lastFrame - choice.firstFrame + 1;
    QProgressDialog progress("Rendering the movie...", "Cancel", 0, count, window);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without this, the dialog would reset itself when the last frame reaches the maximum.
    progress.setAutoReset(false);
    progress.setValue(0);

    const std::string app = AppFolder();
    const std::vector<std::string> arguments = {
        app + "SolvaneViewer",
        "--movie",
        movie.toStdString(),
        "--frames",
        std::to_string(choice.firstFrame) + "-" + std::to_string(choice.lastFrame),
        "--size",
        std::to_string(choice.width) + "x" + std::to_string(choice.height),
        "--fps",
        std::to_string(choice.framesPerSecond),
        projectPath,
    };
    // Processing events lets the window-modal progress dialog repaint and take a Cancel click
    // while the tool runs.
    const auto idle = [] { QCoreApplication::processEvents(); };
    const auto cancelled = [&progress] { return progress.wasCanceled(); };
    const auto outputLine = [&progress](const std::string& line) {
        int done = 0, total = 0;
        // Any line not of the form "frame N of M" is ignored; "frame 12 of 100" sets the value to
        // 12.
        if (std::sscanf(line.c_str(), "frame %d of %d", &done, &total) != 2) return;
        // Clamping keeps a count beyond the chosen range from going past the dialog's maximum.
        progress.setValue(std::min(done, progress.maximum()));
        progress.setLabelText(QString("Frame %1 of %2").arg(done).arg(total));
    };
    const ToolResult result = RunTool(arguments, app, idle, cancelled, outputLine);
    // The flag is read before close, which hides the dialog.
    const bool wasCancelled = progress.wasCanceled();
    progress.close();

    QStatusBar* status = window ? window->statusBar() : nullptr;
    if (result.succeeded) {
        if (status) status->showMessage("Movie written to " + movie, kResultMilliseconds);
    } else if (wasCancelled) {
        if (status) status->showMessage("Movie export cancelled; nothing was written", kResultMilliseconds);
    } else {
        // The viewer's own messages follow the failure after a blank line, and only when there are
        // any.
        const QString details = ViewerMessages(result.errors);
        QMessageBox::critical(window, kTitle,
                              "The movie " + movie +
                                  " could not be written: " + QString::fromStdString(result.failure) + "." +
                                  (details.isEmpty() ? QString() : "\n\n" + details));
    }
}
