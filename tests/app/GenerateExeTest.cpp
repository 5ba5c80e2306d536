// File > Generate EXE in the program with every real plug-in: the saved project becomes a program
// that plays it from any folder, whatever the user names it; a failed step says which and leaves
// nothing; generating into the app folder copies nothing; a cancelled first save writes nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>

#include "AppTestSupport.h"
#include "AuthoringApp.h"
#include "MainFrame.h"
#include "Project.h"
#include "SplashWnd.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kApp = std::getenv("SOLVANE_APP_DIR");
const std::set<std::string> kRunTimeFiles = {"libTarnFramework.so",       "libTarnFiles.so",        "libQVObject.so",
                                             "libSolvaneArchitecture.so", "libHostwin.so",          "platform.cfg",
                                             "libHostwinOffscreen.so",    "platform-offscreen.cfg", "Plugins"};

std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// The projector modules: every plug-in module but the authoring one.
std::set<std::string> ProjectorModules()
{
    std::set<std::string> names = Listing(kApp / "Plugins");
    names.erase("Atelier.so");
    return names;
}

// Answers the file dialogs that come up, in order, each with its path or, for an empty one, Cancel.
class FileDialogAnswers {
  public:
    FileDialogAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A new dialog may take the place in memory of the one answered before: it is marked.
            if (!dialog || dialog->property("answered").toBool() || m_answers.empty()) return;
            dialog->setProperty("answered", true);
            const QString answer = m_answers.front();
            m_answers.pop_front();
            if (answer.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(answer);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        m_timer.start(10);
    }
    void Add(const std::string& path) { m_answers.push_back(QString::fromStdString(path)); }
    bool AllGiven() const { return m_answers.empty(); }

  private:
    QTimer m_timer;
    std::deque<QString> m_answers;
};

class GenerateExe : public testing::Test {
  protected:
    // The program starts once: its plug-ins initialise once a process.
    static void SetUpTestSuite()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        s_app = new AuthoringApp((kApp.string() + "/").c_str());
        ASSERT_TRUE(s_app->InitInstance());
        QTest::keyClick(s_app->GetMainFrame()->windowHandle(), Qt::Key_Space);  // only hides the splash
    }
    static void TearDownTestSuite()
    {
        s_app->ExitInstance();
        delete s_app;
        s_app = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_app, nullptr);
        fs::copy_file(kApp / "demo.slv", m_project);
    }

    void OpenProject() { ASSERT_TRUE(s_app->OpenProjectFile(m_project.c_str())); }
    void Generate() { ChooseFileItem("Generate EXE"); }
    // Chooses an item of the File menu as a click on it would.
    static void ChooseFileItem(const QString& text)
    {
        for (QAction* popUp : s_app->GetMainFrame()->menuBar()->actions()) {
            if (popUp->text() != "&File") continue;
            for (QAction* item : popUp->menu()->actions()) {
                if (item->text() == text) item->trigger();
            }
        }
    }

    ScratchFolder m_scratch{"generate-exe"};
    const fs::path m_project = m_scratch.Path() / "demo project.slv";
    static inline AuthoringApp* s_app = nullptr;
    ModalBoxCloser m_boxes;
    FileDialogAnswers m_dialogs;
};

TEST_F(GenerateExe, TheDemoBecomesAProgramThatPlaysItFromAnyFolder)
{
    OpenProject();
    const fs::path folder = m_scratch.Path() / "generated";
    fs::create_directory(folder);
    m_dialogs.Add((folder / "Demo").string());
    Generate();
    ASSERT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes().front().text;
    ASSERT_TRUE(m_dialogs.AllGiven());

    std::set<std::string> expected = kRunTimeFiles;
    expected.insert("Demo");
    EXPECT_EQ(Listing(folder), expected);
    EXPECT_EQ(Listing(folder / "Plugins"), ProjectorModules());
    EXPECT_FALSE(fs::exists(kApp / "obj/temp.sl$"));

    // Moved away from everything it was made from, it still finds all it needs beside itself.
    const fs::path moved = m_scratch.Path() / "elsewhere" / "demo viewer";
    fs::create_directories(moved.parent_path());
    fs::rename(folder, moved);
    for (const fs::path& file : {moved / "Demo", moved / "libHostwin.so", moved / "Plugins/SolvaneCore.so"}) {
        const ProcessResult libraries = RunProgram("/usr/bin/ldd", {file.string()});
        ASSERT_EQ(libraries.exitCode, 0) << libraries.output;
        EXPECT_EQ(libraries.output.find("not found"), std::string::npos) << libraries.output;
        EXPECT_EQ(libraries.output.find(fs::canonical(kApp).parent_path().string()), std::string::npos)
            << file << " resolves into the build:\n"
            << libraries.output;
    }

    const fs::path generated = m_scratch.Path() / "generated pictures", reference = m_scratch.Path() / "reference";
    // Its leaks are checked too. Without intercept_tls_get_addr=0, GCC 12's sanitizer reads a
    // dynamic thread-local block of the moved program's libraries wrongly and LeakSanitizer's
    // thread tracer could crash at exit ("Tracer caught signal 11", a sanitizer fault, not a leak).
    const std::string asanOptions = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asanOptions + ":intercept_tls_get_addr=0").c_str(), 1);
    const ProcessResult fromProgram =
        RunProgram((moved / "Demo").string(), {"--frames", "1-30", "--output", generated.string()});
    setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    const ProcessResult fromProject = RunProgram(
        (kApp / "SolvaneViewer").string(), {"--frames", "1-30", "--output", reference.string(), m_project.string()});
    ASSERT_EQ(fromProgram.exitCode, 0) << fromProgram.output;
    ASSERT_EQ(fromProject.exitCode, 0) << fromProject.output;
    ASSERT_EQ(Listing(generated).size(), 30u);
    for (const std::string& name : Listing(reference))
        EXPECT_EQ(ReadBytes(generated / name), ReadBytes(reference / name)) << name;
}

TEST_F(GenerateExe, AnyNameMakesExactlyThatFileAndAFailedStepLeavesNothing)
{
    OpenProject();
    const std::set<std::string> appFiles = Listing(kApp);
    const fs::path current = fs::current_path();
    // Qt's own file dialog reads double quotes typed in a name as a list of names, so that case
    // puts them in the folder's name.
    struct Target {
        std::string folder, name;
    };
    const Target targets[] = {
        {"spaces", "with spaces"},  {"single quote", "it's"},    {"say \"hi\"", "viewer"},   {"command", "$(touch x)"},
        {"semicolon", "a;touch y"}, {"backquotes", "`touch z`"}, {"newline", "line\nbreak"}, {"letters", "Ünïcödé"},
        {"dash", "--help"},         {"extension", "viewer.exe"},
    };
    for (const Target& target : targets) {
        const fs::path folder = m_scratch.Path() / target.folder;
        const std::string& name = target.name;
        fs::create_directory(folder);
        m_dialogs.Add((folder / name).string());
        Generate();
        ASSERT_TRUE(m_boxes.Boxes().empty()) << name << ": " << m_boxes.Boxes().front().text;
        std::set<std::string> expected = kRunTimeFiles;
        expected.insert(name);
        EXPECT_EQ(Listing(folder), expected) << name;
        struct stat status {};
        EXPECT_EQ(stat((folder / name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 0777, 0755u) << name;
    }
    for (const fs::path& folder : {kApp, current, m_scratch.Path()}) {
        for (const char* stray : {"x", "y", "z"}) EXPECT_FALSE(fs::exists(folder / stray)) << folder / stray;
    }
    std::set<std::string> afterwards = Listing(kApp);
    afterwards.erase("linkcmd.sh");
    std::set<std::string> before = appFiles;
    before.erase("linkcmd.sh");
    EXPECT_EQ(afterwards, before);

    struct Failure {
        const char* name;
        fs::path program;
        const char* message;
    };
    const fs::path locked = m_scratch.Path() / "locked";
    fs::create_directory(locked);
    const Failure failures[] = {
        {"missing folder", m_scratch.Path() / "no such folder" / "viewer", "choosing the viewer's folder failed"},
        {"folder not writable", locked / "viewer", "linking the viewer program failed"},
    };
    chmod(locked.c_str(), 0555);
    const bool lockedForRoot =
        geteuid() == 0 && std::system(("chattr +i '" + locked.string() + "' 2>/dev/null").c_str()) == 0;
    for (const Failure& failure : failures) {
        if (failure.program.parent_path() == locked && geteuid() == 0 && !lockedForRoot) continue;
        const size_t boxes = m_boxes.Boxes().size();
        m_dialogs.Add(failure.program.string());
        Generate();
        ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1) << failure.name;
        EXPECT_EQ(m_boxes.Boxes().back().title, "Generate EXE");
        EXPECT_NE(m_boxes.Boxes().back().text.find(failure.message), std::string::npos) << m_boxes.Boxes().back().text;
        EXPECT_FALSE(fs::exists(failure.program.parent_path()) && !fs::is_empty(failure.program.parent_path()))
            << failure.name;
        EXPECT_FALSE(fs::exists(kApp / "obj/temp.sl$")) << failure.name;
    }
    if (lockedForRoot) std::system(("chattr -i '" + locked.string() + "'").c_str());
    chmod(locked.c_str(), 0755);
}

TEST_F(GenerateExe, IntoTheAppFolderCopiesNothingAndACancelledFirstSaveWritesNothing)
{
    // A project never saved asks for its file name first; cancelling that ends the command.
    ChooseFileItem("&New\tCtrl+N");
    const std::set<std::string> appFiles = Listing(kApp), objFiles = Listing(kApp / "obj");
    m_dialogs.Add("");
    Generate();
    EXPECT_TRUE(m_dialogs.AllGiven());
    EXPECT_EQ(Listing(kApp), appFiles);
    EXPECT_EQ(Listing(kApp / "obj"), objFiles);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // Saved under the name given, then generated beside the program's own files.
    const fs::path saved = m_scratch.Path() / "first save.slv";
    const fs::path program = kApp / ("generated here " + std::to_string(getpid()));
    const auto libraryTime = fs::last_write_time(kApp / "libTarnFramework.so");
    m_dialogs.Add(saved.string());
    m_dialogs.Add(program.string());
    Generate();
    EXPECT_TRUE(m_dialogs.AllGiven());
    EXPECT_TRUE(fs::is_regular_file(saved));
    EXPECT_TRUE(fs::is_regular_file(program));
    EXPECT_EQ(fs::last_write_time(kApp / "libTarnFramework.so"), libraryTime);
    fs::remove(program);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes().front().text;
}

}  // namespace
