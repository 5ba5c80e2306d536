#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdlib>

#include "AcceleratorManager.h"
#include "AppTestSupport.h"
#include "AtelierSettings.h"
#include "AtelierWindow.h"
#include "AuthoringApp.h"
#include "MainFrame.h"
#include "Player.h"
#include "Project.h"
#include "SplashWnd.h"
#include "Tarn.h"

namespace {

QString BarCaptions(const QMainWindow* frame)
{
    QStringList texts;
    for (const QAction* item : frame->menuBar()->actions()) texts << item->text();
    return texts.join("|");
}

TEST(StartUp, LoadsTheRealPluginsAndHandsTheFirstKeyOnlyToTheSplash)
{
    ModalBoxCloser boxes;
    AuthoringApp app(String(std::getenv("SOLVANE_APP_DIR")) + "/");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_STREQ(Tarn::GetDebugger()->GetClass()->GetName(), "DefaultDebugger");
    // The plug-ins' menus: Edit after File, Control and Insert before "&Window", the File items before Exit.
    EXPECT_EQ(BarCaptions(frame), "&File|&Edit|&View|&Control|I&nsert|&Window|&Help");
    QStringList file;
    for (const QAction* item : frame->menuBar()->actions().first()->menu()->actions())
        file << (item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(file.join("|"),
              "&New\tCtrl+N|&Open\tCtrl+O|&Save\tCtrl+S|Save &As\tCtrl+Shift+S|-|Generate EXE|Export "
              "&Movie...|-|Recent &Projects|-|"
              "E&xit\tAlt+F4");

    SplashWnd* splash = SplashWnd::GetCurrent();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(600, 450));
    EXPECT_EQ(splash->GetStatusLine(), "Initialisation completed.\nPress any key to continue...");
    EXPECT_EQ(splash->GetDebuggerLine(), "");

    // Play is the first command; Enter is its shortcut once the splash is gone.
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    ASSERT_TRUE(timer);
    QTest::keyClick(frame->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(SplashWnd::GetCurrent(), nullptr);
    EXPECT_FALSE(timer->IsRunning());
    QTest::keyClick(frame->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(timer->IsRunning());
    QTest::keyClick(frame->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(timer->IsRunning());
    QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(timer->IsRunning());

    frame->SetStatusPrompt(CMainFrame::kFirstRoutedCommand);
    EXPECT_EQ(frame->GetMessageText(), "Start playing the project");
    EXPECT_TRUE(boxes.Boxes().empty());

    app.ExitInstance();
    EXPECT_EQ(GetMainWindow(), nullptr);
    EXPECT_FALSE(GetSharedObjects().GetObject(kMenuManagerName));
    EXPECT_FALSE(GetSharedObjects().GetObject(kPlayerTimerName));
}

TEST(StartUp, EveryErrorWhileLoadingIsOneModalBoxShownAsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir("Plugins"));
    for (const char* name : {"100%done.so", "50%s.so"}) {
        QFile file(folder.filePath(QString("Plugins/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a module");
    }

    ModalBoxCloser boxes;
    AuthoringApp app(String(folder.path().toUtf8().constData()) + "/");
    ASSERT_TRUE(app.InitInstance());
    const char* const tail =
        " is not a valid DLL file!\n Either that, or it depends on another plugin that is not available.\n";
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Tarn Error Out");
    EXPECT_EQ(boxes.Boxes()[0].text, std::string("100%done.so") + tail);
    EXPECT_EQ(boxes.Boxes()[1].text, std::string("50%s.so") + tail);
    // Nothing loaded, yet start-up went on: the skeleton menu alone, and no project to open with.
    EXPECT_EQ(BarCaptions(app.GetMainFrame()), "&File|&View|&Window|&Help");
    EXPECT_FALSE(app.OpenProjectFile("/tmp/some project.slv"));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].text, "Unable to open /tmp/some project.slv: no loaded plug-in provides the project.\n");
    app.ExitInstance();
}

TEST(StartUp, AProjectIsOpenedThroughTheSharedProject)
{
    ModalBoxCloser boxes;
    AuthoringApp app(String(std::getenv("SOLVANE_APP_DIR")) + "/");
    ASSERT_TRUE(app.InitInstance());
    QTemporaryDir folder;
    const String saved = String(folder.filePath("saved project.slv").toUtf8().constData());
    const String missing = String(folder.filePath("missing.slv").toUtf8().constData());
    {
        const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->SaveProject(Pointer<QVFile>(), saved));
        project->NewProject();
        StoreRecentProjects({});
        EXPECT_TRUE(app.OpenProjectFile(saved));
        EXPECT_STREQ(project->GetProjectPath(), saved);
    }
    // The File menu offers it again as it offers a project opened there.
    EXPECT_EQ(RecentProjects(), QStringList{folder.filePath("saved project.slv")});
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(app.OpenProjectFile(missing));
    EXPECT_EQ(RecentProjects(), QStringList{folder.filePath("saved project.slv")});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, std::string("Unable to open multifile ") + missing.c_str() + "\n");
    app.ExitInstance();
}

TEST(StartUp, ProjectsNamedTogetherOpenInTurnAsTheWindowCloses)
{
    // Its Ok is neither Save nor Discard: the save question counts it as Cancel.
    ModalBoxCloser boxes;
    AuthoringApp app(String(std::getenv("SOLVANE_APP_DIR")) + "/");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    QTest::keyClick(frame->windowHandle(), Qt::Key_Space);  // only hides the splash
    QTemporaryDir folder;
    const QString first = folder.filePath("first.slv");
    const QString second = folder.filePath("second.slv");
    // The project goes with the plug-ins: no reference to it may outlive the program.
    Project* project = GetSharedInterface<Project>(kProjectName).Get();
    ASSERT_NE(project, nullptr);
    for (const QString& path : {first, second})
        ASSERT_TRUE(project->SaveProject(Pointer<QVFile>(), path.toLocal8Bit().constData()));
    const auto openPath = [project] { return QString::fromLocal8Bit(project->GetProjectPath().c_str()); };

    app.OpenProjectsInTurn({first, second});
    EXPECT_EQ(openPath(), first);
    EXPECT_EQ(app.GetWaitingProjects(), QStringList{second});

    // A changed project is asked about first; a cancelled question keeps it, and the next one waits.
    for (QAction* popUp : frame->menuBar()->actions()) {
        if (popUp->text() != "I&nsert") continue;
        for (QAction* item : popUp->menu()->actions()) {
            if (item->text() == "Light") item->trigger();
        }
    }
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Save changes to first.slv?");
    QApplication::processEvents();
    EXPECT_EQ(openPath(), first);
    EXPECT_EQ(app.GetWaitingProjects(), QStringList{second});

    // Taken back, the project may go without a question: the window stays and the next one opens.
    QTest::keyClick(frame->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return openPath() == second; }));
    EXPECT_TRUE(app.GetWaitingProjects().isEmpty());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // None waits any more: the window closes.
    EXPECT_TRUE(frame->close());
    app.ExitInstance();
}

TEST(StartUp, TheSplashShowsExactlyItsLatestLinesOnScreen)
{
    // Each line repaints only where text went and came: nothing of a longer line may stay behind.
    QWidget owner;
    SplashWnd::EnableSplashScreen(true);
    SplashWnd::ShowSplashScreen(&owner);
    SplashWnd* splash = SplashWnd::GetCurrent();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    SplashWnd::SetStatusLine("Loading Plugins/AModuleWithARatherLongName.so...\nand a second line");
    SplashWnd::SetDebuggerLine("Registering plugin class AClassWhoseNameIsLongerStill & more");
    SplashWnd::SetStatusLine("Short");
    SplashWnd::SetDebuggerLine("");

    const QImage onScreen =
        splash->screen()->grabWindow(splash->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, painted);
    // And the text is there: the line's pixels differ from the bare picture's.
    SplashWnd::SetStatusLine("");
    const QImage bare = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(painted, bare);
}

}  // namespace
