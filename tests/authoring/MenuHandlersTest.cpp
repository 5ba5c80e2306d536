// The File, Control and View menus: what each command does to the project, the player and its
// timer, the states of the Control items, and the one window per scene view.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AuthoringFakes.h"
#include "Project.h"
#include "SceneView.h"
#include "menus/ControlMenuHandler.h"
#include "menus/FileMenuHandler.h"
#include "menus/ViewMenuHandler.h"
#include "views/OGLFrame.h"
#include "views/OGLWnd.h"
#include "windows/FileDialogs.h"

namespace {

// A menu item state that keeps the last enabled and checked values it was given, so a test can
// read what a handler's update decided; radio marks are ignored.
class RecordingState : public virtual MenuItemState {
  public:
    void SetCheck(bool checked) override { m_checked = checked; }
    void SetRadio(bool) override {}
    void Enable(bool enabled) override { m_enabled = enabled; }
    void* FindInterface(const char* name) const override
    {
        return !std::strcmp(name, MenuItemState::kInterfaceName)
                   ? static_cast<MenuItemState*>(const_cast<RecordingState*>(this))
                   : nullptr;
    }
    bool m_checked = false;
    bool m_enabled = true;
};

// A project that records New, Open and Save in g_calls by name and path instead of touching files.
// A save also becomes the project's path, and that is what lets a later save skip the dialog.
class FakeProject : public virtual SharedObject, public virtual Project {
  public:
    String GetSharedObjectName() override { return kProjectName; }
    String GetProjectPath() override { return m_path; }
    void NewProject() override { g_calls.calls.push_back("NewProject"); }
    bool OpenProject(Pointer<QVFile>, const String& path) override
    {
        g_calls.calls.push_back(std::string("OpenProject ") + path.c_str());
        return true;
    }
    bool SaveProject(Pointer<QVFile>, const String& path) override
    {
        g_calls.calls.push_back(std::string("SaveProject ") + path.c_str());
        m_path = path;
        return true;
    }
    void AddPluginDependency(const RTTIClass*) override {}
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<FakeProject*>(this);
        if (!std::strcmp(name, SharedObject::kInterfaceName)) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, Project::kInterfaceName)) return static_cast<Project*>(self);
        return nullptr;
    }
    String m_path;
};

class MenuHandlers : public testing::Test {
  protected:
    void SetUp() override
    {
        // Each test compares g_calls to the exact list it expects, so no entries from an earlier
        // test may remain.
        g_calls.calls.clear();
        // Dialogs a test can answer, whatever the desktop would offer.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    // Answers the next file dialog with `path`, or cancels it when `path` is empty.
    void AnswerFileDialog(const QString& path)
    {
        m_answer = path;
        m_answered = false;
        // Dropping earlier connections keeps a previous answer from firing on the next dialog.
        // m_answered makes each call answer at most one dialog, even though the timer keeps
        // ticking.
        m_dialogs.disconnect();
        QObject::connect(&m_dialogs, &QTimer::timeout, [this] {
            // The menu command blocks inside the modal dialog, so the answer comes from this timer
            // polling every 10 ms for the active modal file dialog from within that dialog's event
            // loop.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || m_answered) return;
            m_answered = true;
            if (m_answer.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(m_answer);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        m_dialogs.start(10);
    }

    QTimer m_dialogs;
    QString m_answer;
    bool m_answered = false;
    DocumentWindow m_window;
    Published<TwoSquaresPlayer> m_player;
    // The handlers under test reach the player and this timer; setting m_running decides whether
    // playback counts as running.
    Published<FakePlayerTimer> m_timer;
};

TEST_F(MenuHandlers, PlayAndStopAreEnabledAndTickedByThePlayingState)
{
    Pointer<ControlMenuHandler> control = new ControlMenuHandler;
    // Each case gives the timer state, the Control item, and the enabled and checked values the
    // handler must report for them.
    struct Case {
        bool running;
        int item;
        bool enabled, checked;
    };
    const Case cases[] = {
        {false, ControlMenuHandler::kPlay, true, false},   {true, ControlMenuHandler::kPlay, false, true},
        {false, ControlMenuHandler::kStop, false, true},   {true, ControlMenuHandler::kStop, true, false},
        {false, ControlMenuHandler::kRewind, true, false}, {true, ControlMenuHandler::kRewind, true, false},
    };
    for (const Case& c : cases) {
        m_timer->m_running = c.running;
        Pointer<RecordingState> state = new RecordingState;
        // The state starts at the opposite of the expected values, so a handler that leaves a
        // value untouched fails instead of passing by default.
        state->m_enabled = !c.enabled;
        state->m_checked = !c.checked;
        control->UpdateMenuItem(c.item, state.Get());
        EXPECT_EQ(state->m_enabled, c.enabled) << c.item << " running " << c.running;
        EXPECT_EQ(state->m_checked, c.checked) << c.item << " running " << c.running;
    }
}

TEST_F(MenuHandlers, RewindGoesToFrameOneAndPlaysOnOnlyIfItWasPlaying)
{
    Pointer<ControlMenuHandler> control = new ControlMenuHandler;
    control->OnMenuItem(ControlMenuHandler::kRewind);
    // With the timer stopped, rewind only sets frame 1 and does not start playback.
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({"SetFrame 1"}));
    EXPECT_FALSE(m_timer->IsRunning());

    g_calls.calls.clear();
    control->OnMenuItem(ControlMenuHandler::kPlay);
    control->OnMenuItem(ControlMenuHandler::kRewind);
    // The test run ends first, showing the project as authored at the current frame.
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({"Start", "Stop", "SetFrame 1", "SetFrame 1", "Start"}));
    // Playback resumes because the timer was running before the rewind.
    EXPECT_TRUE(m_timer->IsRunning());
    control->OnMenuItem(ControlMenuHandler::kStop);
    EXPECT_FALSE(m_timer->IsRunning());
}

TEST_F(MenuHandlers, NewAndOpenStopPlaybackAndRewindACancelledOpenOnlyStops)
{
    Published<FakeProject> project;
    Pointer<FileMenuHandler> file = new FileMenuHandler;
    m_timer->m_running = true;
    file->OnMenuItem(FileMenuHandler::kNew);
    // New stops running playback before making the project, then goes back to frame 1.
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({"Stop", "NewProject", "SetFrame 1"}));

    g_calls.calls.clear();
    m_timer->m_running = true;
    // An empty answer cancels the open dialog: the handler still stops playback but neither opens
    // nor rewinds.
    AnswerFileDialog(QString());
    file->OnMenuItem(FileMenuHandler::kOpen);
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({"Stop"}));

    QTemporaryDir folder;
    // The name holds a space and the file is created before the dialog picks it; the expected call
    // shows the full path reaching OpenProject unchanged.
    const QString chosen = folder.filePath("some where.slv");
    QFile(chosen).open(QIODevice::WriteOnly);
    g_calls.calls.clear();
    AnswerFileDialog(chosen);
    file->OnMenuItem(FileMenuHandler::kOpen);
    // The timer is no longer running, so no Stop is recorded this time.
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({"OpenProject " + chosen.toStdString(), "SetFrame 1"}));
}

TEST_F(MenuHandlers, SaveAsksForANameOnlyWhileTheProjectHasNone)
{
    Published<FakeProject> project;
    Pointer<FileMenuHandler> file = new FileMenuHandler;
    AnswerFileDialog(QString());
    // With no project path yet and the dialog cancelled, Save records nothing.
    file->OnMenuItem(FileMenuHandler::kSave);
    EXPECT_TRUE(g_calls.calls.empty());

    // The default extension is added to a name typed without one.
    QTemporaryDir folder;
    const std::string saved = "SaveProject " + folder.filePath("first.slv").toStdString();
    AnswerFileDialog(folder.filePath("first"));
    file->OnMenuItem(FileMenuHandler::kSave);
    // The first save gives the project its path through the fake, so the second save goes to that
    // path without asking; both record the same name ending in ".slv".
    file->OnMenuItem(FileMenuHandler::kSave);
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({saved, saved}));
}

TEST(FileFilters, DescriptionAndPatternPairsBecomeQtFilters)
{
    // Filters are description and pattern pairs split by "|" and ended by "||". Each pair becomes
    // "description (patterns)", and the pairs are joined by ";;".
    EXPECT_EQ(QtFileFilter(FileMenuHandler::kProjectFilter), "Solvane Projects (*.slv);;All Files (*)");
    // Patterns split by "; " are joined by a space, "*.*" becomes "*", and a description that
    // already names its patterns does not get them twice.
    EXPECT_EQ(QtFileFilter("Supported Types|*.cob; *.wav|All Files (*.*)|*.*||"),
              "Supported Types (*.cob *.wav);;All Files (*)");
    // A list with no pairs gives an empty filter.
    EXPECT_EQ(QtFileFilter("||"), "");
}

TEST_F(MenuHandlers, EachSceneViewHasOneWindowAndAClosedOneComesBackWithDefaultPanAndZoom)
{
    Pointer<ViewMenuHandler> views = new ViewMenuHandler;
    views->OnMenuItem(ViewMenuHandler::kTop);
    // GetSceneFrame gives the open frame for a view kind, or null while none is open.
    OGLFrame* top = views->GetSceneFrame(ViewMenuHandler::kTop);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->windowTitle(), "Top");
    EXPECT_STREQ(top->GetView()->GetClass()->GetName(), "TopView");
    views->OnMenuItem(ViewMenuHandler::kCamera);
    // Asking again for an open view reuses its frame and activates it instead of adding a window,
    // so two views give two subwindows.
    views->OnMenuItem(ViewMenuHandler::kTop);
    EXPECT_EQ(views->GetSceneFrame(ViewMenuHandler::kTop), top);
    EXPECT_EQ(m_window.m_pArea->activeSubWindow(), top);
    EXPECT_EQ(m_window.m_pArea->subWindowList().size(), 2);

    // Pan and zoom are changed here so the reopened window can show that they were not kept.
    InterfaceOf<SceneView>(top->GetView())->SetViewTranslation(Float3(1, 2, 3));
    InterfaceOf<SceneView>(top->GetView())->SetViewScale(Float3(3, 3, 3));
    top->close();
    // The frame's entry is cleared only after the close is processed, so the test waits for it
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return views->GetSceneFrame(ViewMenuHandler::kTop) == nullptr; }));
    views->OnMenuItem(ViewMenuHandler::kTop);
    SceneView* again = InterfaceOf<SceneView>(views->GetSceneFrame(ViewMenuHandler::kTop)->GetView());
    ASSERT_NE(again, nullptr);
    // A freshly opened view starts with zero translation and unit scale.
    EXPECT_EQ(again->GetViewTranslation()[0], 0.0f);
    EXPECT_EQ(again->GetViewTranslation()[2], 0.0f);
    EXPECT_EQ(again->GetViewScale()[0], 1.0f);
}

}  // namespace
