#include "ViewerGeneration.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "AtelierWindow.h"
#include "DiskFile.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "ReplacingFile.h"
#include "module/AppFolder.h"
#include "module/ToolProcess.h"
#include "windows/FileDialogs.h"
#include "windows/WaitCursor.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProjectCopy = "obj/temp.sl$";
constexpr const char* kResourceScript = "obj/Viewer.rc";
constexpr const char* kResources = "obj/Viewer.res";
constexpr const char* kLinkCommand = "linkcmd.sh";
constexpr const char* kViewerProgram = "SolvaneViewer";

// What a viewer loads beside itself: the libraries, the window platform and the offscreen one of
// its batch mode, with their configurations. The movie writer (libSolvaneMovie.so) stays behind:
// it would bring FFmpeg along, and movies are made where the project is authored.
constexpr const char* kRunTimeFiles[] = {
    "libTarnFramework.so", "libTarnFiles.so", "libQVObject.so",         "libSolvaneArchitecture.so",
    "libHostwin.so",       "platform.cfg",    "libHostwinOffscreen.so", "platform-offscreen.cfg",
};

// The text as one word of a POSIX shell, whatever it holds.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The project copy the resource compiler reads exists only while a generation runs.
class ProjectCopy {
  public:
    explicit ProjectCopy(std::string path) : m_path(std::move(path)) {}
    ~ProjectCopy()
    {
        std::error_code ignored;
        fs::remove(m_path, ignored);
    }
    ProjectCopy(const ProjectCopy&) = delete;
    ProjectCopy& operator=(const ProjectCopy&) = delete;

  private:
    std::string m_path;
};

class Generation {
  public:
    explicit Generation(std::string app) : m_app(std::move(app)) {}

    bool CopyProject(const std::string& projectPath)
    {
        std::string error;
        std::error_code ignored;
        fs::remove(m_app + kProjectCopy, ignored);
        return CopyReplacing(projectPath, m_app + kProjectCopy, error) || Fail("copying the project", error);
    }

    bool Build(const std::string& program)
    {
        const std::string folder = program.substr(0, program.rfind('/') + 1);
        std::error_code error;
        if (folder.empty() || !fs::is_directory(folder, error))
            return Fail("choosing the viewer's folder", "The folder " + folder + " does not exist.");

        if (IsOwnFile(folder, program.substr(folder.size())))
            return Fail("choosing the viewer's name",
                        program + " is a file of the application itself; choose another name or folder.");

        QProgressDialog progress("Generating the viewer program...", QString(), 0, 4, GetMainWindow());
        progress.setWindowTitle("Generate EXE");
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        m_progress = &progress;

        Step(0, "Compiling the resources");
        if (!RunStep("compiling the resources",
                     {m_app + "tools/rc", "-o", m_app + kResources, "--", m_app + kResourceScript}))
            return false;
        Step(1, "Linking the viewer program");
        if (!WriteLinkCommand(program)) return false;
        if (!RunStep("linking the viewer program", {"/bin/sh", m_app + kLinkCommand})) return false;

        // Generated into the app folder itself, the viewer finds everything already there.
        if (!fs::equivalent(folder, m_app, error)) {
            Step(2, "Copying the run-time files");
            if (!CopyRunTimeFiles(folder)) return false;
            Step(3, "Copying the plug-ins");
            if (!CopyPlugins(folder)) return false;
        }
        progress.setValue(4);
        return true;
    }

    // Tells the user which step failed and why, once the generation has ended.
    void ReportFailure() const
    {
        if (m_failedStep.empty()) return;
        QMessageBox::critical(
            GetMainWindow(), "Generate EXE",
            QString::fromStdString("Generate EXE stopped: " + m_failedStep + " failed.\n\n" + m_detail));
    }

  private:
    // Whether `name` in `folder` is a file the application or the generation itself needs: a
    // viewer written over the prebuilt one would break every later generation.
    bool IsOwnFile(const std::string& folder, const std::string& name) const
    {
        std::error_code error;
        if (!fs::equivalent(folder, m_app, error)) return false;
        if (name == kViewerProgram || name == kLinkCommand || name == "EaselTool") return true;
        for (const char* file : kRunTimeFiles) {
            if (name == file) return true;
        }
        return false;
    }

    void Step(int done, const char* label)
    {
        m_progress->setLabelText(QString::fromUtf8(label) + "...");
        m_progress->setValue(done);
        Idle();
    }

    static void Idle() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    bool RunStep(const char* step, const std::vector<std::string>& arguments)
    {
        const ToolResult result = RunTool(arguments, m_app, Idle);
        if (result.succeeded) return true;
        std::string detail = arguments[arguments[0] == "/bin/sh" ? 1 : 0] + ": " + result.failure + ".";
        if (!result.errors.empty()) detail += "\n\n" + result.errors;
        return Fail(step, detail);
    }

    // linkcmd.sh runs the linker in the app folder; every path in it is quoted, so running it by
    // hand is as safe as running it from here.
    bool WriteLinkCommand(const std::string& program)
    {
        const std::string parts[] = {
            "#!/bin/sh\ncd -- " + ShellQuoted(m_app) + " || exit 1\nexec tools/link",
            " -o " + ShellQuoted(program) + " --",
            " " + ShellQuoted(kViewerProgram) + " " + ShellQuoted(kResources) + "\n",
        };
        Pointer<DiskFile> file = new DiskFile;
        const std::string path = m_app + kLinkCommand;
        if (!file->OpenFile(path.c_str(), "wb")) return Fail("writing " + path, std::strerror(errno));
        bool written = true;
        for (const std::string& part : parts)
            written = written && file->WriteData(part.data(), 1, static_cast<unsigned>(part.size())) == part.size();
        if (!file->CloseFile() || !written) return Fail("writing " + path, std::strerror(errno));
        return true;
    }

    bool CopyRunTimeFiles(const std::string& folder)
    {
        for (const char* name : kRunTimeFiles) {
            std::string error;
            if (!CopyReplacing(m_app + name, folder + name, error)) return Fail("copying the run-time files", error);
            Idle();
        }
        return true;
    }

    // The plug-ins a viewer loads: the modules loaded here that offer a projector list.
    bool CopyPlugins(const std::string& folder)
    {
        const std::string plugins = folder + "Plugins/";
        std::error_code error;
        fs::create_directory(plugins, error);
        if (error || !fs::is_directory(plugins, error))
            return Fail("creating " + plugins, error ? error.message() : "it is not a folder");
        const Array<String> names = ListPluginFiles((m_app + "Plugins/").c_str());
        for (int i = 0; i < names.GetSize(); ++i) {
            const std::string module = m_app + "Plugins/" + names[i].c_str();
            if (!IsLoadedPluginModule(module.c_str(), kProjectorPluginList)) continue;
            std::string failure;
            if (!CopyReplacing(module, plugins + names[i].c_str(), failure))
                return Fail("copying the plug-ins", failure);
            Idle();
        }
        return true;
    }

    bool Fail(const std::string& step, const std::string& detail)
    {
        m_failedStep = step;
        m_detail = detail;
        return false;
    }

    std::string m_app;
    QProgressDialog* m_progress = nullptr;
    std::string m_failedStep;
    std::string m_detail;
};

}  // namespace

void GenerateViewer(const std::string& projectPath)
{
    const std::string app = AppFolder();
    const ProjectCopy copy(app + kProjectCopy);
    Generation generation(app);
    if (generation.CopyProject(projectPath)) {
        const QString program = AskSaveFileName(kViewerFilter, nullptr);
        if (program.isEmpty()) return;
        const WaitCursor wait;
        generation.Build(QFile::encodeName(program).toStdString());
    }
    generation.ReportFailure();
}
