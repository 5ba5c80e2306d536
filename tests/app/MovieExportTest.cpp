// File > Export Movie... in the program with every real plug-in and the real viewer: the dialog
// opens on the project's frames at 60 a second, the movie is rendered with its progress shown and
// its path put in the status bar, and Cancel leaves no file.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "AppTestSupport.h"
#include "AuthoringApp.h"
#include "CastMember.h"
#include "MainFrame.h"
#include "SharedObjects.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

// The app folder, with its plug-ins and demo.slv, read from the environment once for the whole
// test program.
const fs::path kApp = std::getenv("SOLVANE_APP_DIR");

// Reads the spin box with that object name in the export dialog, such as "first", "last", "rate",
// "width" or "height".
int Get(QDialog& dialog, const char* box)
{
    return dialog.findChild<QSpinBox*>(box)->value();
}

void Set(QDialog& dialog, const char* box, int value)
{
    dialog.findChild<QSpinBox*>(box)->setValue(value);
}

// What the export dialog showed when it came up.
struct ExportDefaults {
    // The proposed movie path, which for a copied demo.slv is demo.mp4 beside it.
    std::string path;
    int firstFrame = 0;
    int lastFrame = 0;
    int framesPerSecond = 0;
};

// Does `answer` to the export dialog when it comes up, then presses Export.
class ExportDialogAnswer {
  public:
    // Export() blocks in the dialog's own event loop, so this timer fires every 10 ms inside it.
    // Any modal widget that is not the Export Movie dialog with its path field, such as a progress
    // dialog or a message box, is skipped, and m_answered makes the answer happen once only.
    explicit ExportDialogAnswer(std::function<void(QDialog&)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || m_answered || dialog->windowTitle() != "Export Movie" ||
                !dialog->findChild<QLineEdit*>("path"))
                return;
            m_answered = true;
            // The defaults are read before m_answer changes the fields, so the test can check what
            // the dialog offered.
            m_defaults = {dialog->findChild<QLineEdit*>("path")->text().toStdString(), Get(*dialog, "first"),
                          Get(*dialog, "last"), Get(*dialog, "rate")};
            m_answer(*dialog);
            // Ok is the dialog's Export button: pressing it starts the render.
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        m_timer.start(10);
    }
    bool Answered() const { return m_answered; }
    const ExportDefaults& Defaults() const { return m_defaults; }

  private:
    QTimer m_timer;
    std::function<void(QDialog&)> m_answer;
    bool m_answered = false;
    ExportDefaults m_defaults;
};

// Each test works on its own copy of the demo project in a scratch folder, with the one program
// the suite starts.
class MovieExport : public testing::Test {
  protected:
    // The program starts once: its plug-ins initialise once a process.
    static void SetUpTestSuite()
    {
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
        // The copy keeps the demo in the app folder untouched and puts the default movie path in
        // the scratch folder.
        fs::copy_file(kApp / "demo.slv", m_project);
        ASSERT_TRUE(s_app->OpenProjectFile(m_project.c_str()));
    }
    // The export runs from the File menu item as a user would start it; trigger returns only after
    // the dialog and the export have finished.
    static void Export()
    {
        for (QAction* popUp : s_app->GetMainFrame()->menuBar()->actions()) {
            if (popUp->text() != "&File") continue;
            for (QAction* item : popUp->menu()->actions()) {
                if (item->text() == "Export &Movie...") item->trigger();
            }
        }
    }
    static QString StatusMessage() { return s_app->GetMainFrame()->statusBar()->currentMessage(); }

    // Declared before m_project, which is built from its path: members are initialised in
    // declaration order.
    ScratchFolder m_scratch{"movie-export"};
    const fs::path m_project = m_scratch.Path() / "demo.slv";
    static inline AuthoringApp* s_app = nullptr;
    // Collects the message boxes shown during a test, which the tests read through Boxes().
    ModalBoxCloser m_boxes;
};

}  // namespace

TEST_F(MovieExport, RendersTheChosenFramesAndNamesTheMovieInTheStatusBar)
{
    const fs::path movie = m_scratch.Path() / "clip.webm";
    ExportDialogAnswer answer([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("path")->setText(QString::fromStdString((m_scratch.Path() / "clip").string()));
        dialog.findChild<QComboBox*>("type")->setCurrentIndex(1);  // WebM: the name gets its ending
        Set(dialog, "first", 1);
        Set(dialog, "last", 30);
        // 161 is odd on purpose: the movie is expected to come out 162 wide.
        Set(dialog, "width", 161);
        Set(dialog, "height", 120);
    });
    // The progress dialog counts the frames as they come.
    int mostShown = 0;
    QTimer watch;
    // The progress dialog is modal, so this 5 ms timer samples it while the frames render; its
    // maximum is the 30 frames from 1 to 30.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            mostShown = std::max(mostShown, progress->value());
            EXPECT_EQ(progress->maximum(), 30);
        }
    });
    watch.start(5);
    Export();
    ASSERT_TRUE(answer.Answered());
    // front() is read only when the assertion fails, that is only when there is a box.
    ASSERT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes().front().text;

    EXPECT_EQ(answer.Defaults().path, (m_scratch.Path() / "demo.mp4").string());
    EXPECT_EQ(answer.Defaults().firstFrame, 1);
    EXPECT_EQ(answer.Defaults().lastFrame, 60);  // the demo's instances span frames 1 to 60
    EXPECT_EQ(answer.Defaults().framesPerSecond, 60);
    EXPECT_GT(mostShown, 0);

    ASSERT_TRUE(fs::exists(movie));
    EXPECT_TRUE(StatusMessage().contains(QString::fromStdString(movie.string()))) << StatusMessage().toStdString();
    // With csv=p=0 ffprobe prints one line per stream: the video stream's codec, width and frames
    // read first, then the sound stream's line.
    const ProcessResult probe =
        RunProgram(FFPROBE, {"-v", "error", "-count_frames", "-show_entries", "stream=codec_name,width,nb_read_frames",
                             "-of", "csv=p=0", movie.string()});
    // The odd width padded, and the demo's chime along.
    EXPECT_EQ(probe.output.substr(0, probe.output.find('\n')), "vp9,162,30");
    // A second line starting with opus proves the sound stream is there.
    EXPECT_NE(probe.output.find("\nopus,"), std::string::npos) << probe.output;
}

TEST_F(MovieExport, CancelAfterTenFramesLeavesNoFile)
{
    ExportDialogAnswer answer([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("path")->setText(QString::fromStdString((m_scratch.Path() / "long.mp4").string()));
        // 100000 frames cannot be done before the cancel at frame 10, so the cancel always comes
        // mid-render.
        Set(dialog, "last", 100000);
        Set(dialog, "width", 64);
        Set(dialog, "height", 48);
    });
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress && progress->value() >= 10) progress->cancel();
    });
    cancel.start(5);
    Export();
    ASSERT_TRUE(answer.Answered());
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(StatusMessage().contains("cancelled")) << StatusMessage().toStdString();
    // Any entry besides the project, a partial movie included, fails the test.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_scratch.Path()))
        EXPECT_EQ(entry.path(), m_project) << "left behind";
}

TEST_F(MovieExport, AFolderThatCannotTakeTheMovieIsOneMessage)
{
    ExportDialogAnswer answer([&](QDialog& dialog) {
        // The path runs through demo.slv, a file, so the movie's folder cannot be made and one box
        // is expected to say so.
        dialog.findChild<QLineEdit*>("path")->setText(QString::fromStdString((m_project / "x.mp4").string()));
        Set(dialog, "last", 5);
    });
    Export();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].title, "Export Movie");
    EXPECT_NE(m_boxes.Boxes()[0].text.find("Not a directory"), std::string::npos) << m_boxes.Boxes()[0].text;
}

TEST_F(MovieExport, AProjectWithoutSoundsGetsNoSoundTrack)
{
    const Pointer<CastList> cast = GetSharedInterface<CastList>(kCastListName);
    ASSERT_TRUE(cast);
    // A result of 0 or more means the Chime member was found and removed, leaving the project
    // without sounds.
    ASSERT_GE(cast->RemoveCastMember(cast->FindCastMember("Chime")), 0);
    const fs::path movie = m_scratch.Path() / "silent.mp4";
    ExportDialogAnswer answer([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("path")->setText(QString::fromStdString(movie.string()));
        Set(dialog, "last", 10);
        Set(dialog, "width", 160);
        Set(dialog, "height", 120);
    });
    Export();
    ASSERT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes().front().text;
    const ProcessResult probe =
        RunProgram(FFPROBE, {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", movie.string()});
    // Exactly one stream line, the video one.
    EXPECT_EQ(probe.output, "video\n");
}
