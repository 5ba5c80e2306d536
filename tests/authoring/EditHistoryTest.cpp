// The edit history with the real core and authoring plug-ins: every edit, made through the real
// handlers, is one step that Undo takes back and Redo does again to the byte, as the saved project
// shows; the bound, the modified state in the title, the question before work is lost, and the
// File menu's recent projects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AcceleratorManager.h"
#include "AllowsKeyFrames.h"
#include "AuthoringFakes.h"
#include "AuthoringPlugins.h"
#include "LargeProject.h"
#include "Light.h"
#include "PluginEnvironment.h"
#include "Project.h"
#include "ScratchPath.h"
#include "TarnException.h"
#include "TimeLine.h"
#include "editors/PropertyEditorDialog.h"
#include "editors/ScriptEditorDialog.h"
#include "menus/EditMenuHandler.h"
#include "menus/FileMenuHandler.h"
#include "menus/InsertMenuHandler.h"
#include "menus/ViewMenuHandler.h"
#include "project/EditHistory.h"
#include "project/ProjectEdits.h"
#include "project/TestRun.h"
#include "timeline/TimeLineFrame.h"
#include "windows/FileDialogs.h"
#include "windows/SaveQuestion.h"

namespace {

// Grid geometry taken from TimeLineFrame, so that Cell() turns a frame and a row into the pixel at
// the centre of that cell in the grid's client area.
constexpr int kGridLeft = TimeLineFrame::kRowHeaderWidth;
constexpr int kGridTop = TimeLineFrame::kFrameHeaderHeight;
constexpr int kCellWidth = TimeLineFrame::kCellWidth;
constexpr int kRowHeight = TimeLineFrame::kRowHeight;

// Created once in SetUpTestSuite and deleted in TearDownTestSuite. Every test reads the main
// window, the player timer and the loaded flag through it, so it is only valid while the suite
// runs.
AuthoringPlugins* g_plugins = nullptr;

// A light whose record cannot be read back while `s_broken` is set, as an instance whose member
// file has gone since its state was taken.
class FragileLight : public Light {
    TARN_CLASS(FragileLight)
  public:
    // Only reading back can fail. Creating and saving the light go through Light unchanged, so a
    // test can take the light's record while the flag is clear and break the read afterwards.
    void LoadFromFile(Pointer<QVFile> file) override
    {
        if (s_broken) throw new Exception("the light's record cannot be read");
        Light::LoadFromFile(file);
    }
    // Static, so one flag breaks every FragileLight at once. A test sets it around a single Undo
    // and clears it right after, or later loads in the same process would throw too.
    static inline bool s_broken = false;
};
// The full chain of bases is registered so that FindClass("FragileLight") finds the class and
// CreateObject can hand out its Instance interface.
TARN_REGISTER_CLASS(FragileLight, BasePlugin, Instance, HasProperties, Persistent, AllowsKeyFrames, KeyFramedInstance,
                    Light, FragileLight);

// Looks a handler class up by its registered name and creates it for the interface T names. The
// class must be registered by the loaded plug-ins, since FindClass's result is used without a
// check.
template <class T>
Pointer<T> Handler(const char* className)
{
    return static_cast<T*>(RTTIClass::FindClass(className)->CreateObject(T::kInterfaceName));
}

Pointer<Project> GetProject()
{
    return GetSharedInterface<Project>(kProjectName);
}

Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

// The history is one object reached through EditHistory::Get and shared by every test. Tests
// therefore clear it, or rely on NewProject, which empties it as the bound test shows.
EditHistory& History()
{
    return *EditHistory::Get();
}

// Gives an empty array when the file cannot be opened, so comparing a missing file with expected
// bytes fails the expectation instead of throwing.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts what GetInstances(0, 0, -1) returns. The tests compare this number with the number of
// lights they inserted or opened.
int InstanceCount()
{
    return GetTimeLine()->GetInstances(0, 0, -1).GetSize();
}

// Every test starts from a new project with the player on frame 1 and the timer stopped. The save
// question is answered from m_answer and logged in m_questions, and the menu handlers are freshly
// created.
class EditHistoryTest : public testing::Test {
  public:  // the table of edits reaches the fixture from its lambdas
    static void SetUpTestSuite()
    {
        // Makes Qt use its own file dialogs. These are QFileDialog widgets that AnswerFileDialog
        // can find through activeModalWidget and accept, which a native dialog would not be.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // One set of plug-ins serves all tests of the suite; per-test state is reset in SetUp
        // instead.
        g_plugins = new AuthoringPlugins;
    }
    static void TearDownTestSuite()
    {
        delete g_plugins;
        g_plugins = nullptr;
    }
    void SetUp() override
    {
        // If the plug-ins did not load, the assertion stops this test here, before any of its body
        // runs.
        ASSERT_TRUE(g_plugins->m_active);
        ASSERT_TRUE(m_folder.isValid());
        // Replaces the question asked before work is lost with one that records the text and
        // returns m_answer. m_answer defaults to kCancel, so a test changes it before any action
        // that may ask.
        SetSaveQuestion([this](const QString& question) {
            m_questions.push_back(question.toStdString());
            return m_answer;
        });
        GetProject()->NewProject();
        GetSharedInterface<Player>(kPlayerName)->SetFrame(1);
        // Keeps the player timer stopped so nothing advances frames between the steps of a test.
        g_plugins->m_timer->m_running = false;
        m_insert = Handler<InsertMenuHandler>("InsertMenuHandler");
        m_file = Handler<FileMenuHandler>("FileMenuHandler");
        m_edit = Handler<EditMenuHandler>("EditMenuHandler");
    }
    void TearDown() override
    {
        // Stops the file-dialog timer so its lambda cannot fire into the next test.
        m_dialogs.stop();
        // Removes the recording question before the fixture goes, since its lambda captures this
        // fixture.
        SetSaveQuestion(nullptr);
        if (m_timeLineFrame) m_timeLineFrame->close();
        // Closed windows may be deleted later through deleteLater. Processing events and then the
        // posted DeferredDelete events destroys them before the next test begins.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString Path(const char* name) const { return m_folder.filePath(name); }

    // The project as a saved container holds it, byte for byte.
    QByteArray Saved()
    {
        // Each call saves to a new numbered file: saved-0.slv first, then saved-1.slv, and so on.
        // Tests reopen those names, so the count of earlier Saved() calls in a test decides which
        // file holds which state.
        const QString path = Path(("saved-" + std::to_string(m_saves++) + ".slv").c_str());
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function. A
        // failed save then shows up as an empty or stale read.
        EXPECT_TRUE(GetProject()->SaveProject(Pointer<QVFile>(), QFile::encodeName(path).constData()));
        return ReadFile(path);
    }

    TimeLineFrame* OpenTimeLine()
    {
        // Opens the time line through the View menu, as the user would, then finds its window
        // among the shared objects by name. The result may be null, which callers assert against.
        Handler<MenuHandler>("ViewMenuHandler")->OnMenuItem(ViewMenuHandler::kTimeLine);
        m_timeLineFrame = InterfaceOf<TimeLineFrame>(GetSharedObjects().GetObject(kTimeLineWindowName));
        return m_timeLineFrame;
    }
    QPoint Cell(int frame, int row) const
    {
        // Columns and rows count from the first frame and first row the frame shows. Example: with
        // first frame 1, frame 5 gives x = kGridLeft + 4 * kCellWidth + kCellWidth / 2.
        return QPoint(kGridLeft + (frame - m_timeLineFrame->GetFirstFrame()) * kCellWidth + kCellWidth / 2,
                      kGridTop + (row - m_timeLineFrame->GetFirstRow()) * kRowHeight + kRowHeight / 2);
    }
    QWidget* Grid() const { return m_timeLineFrame->GetClientArea(); }
    // One press, then `moves` moves along the straight line, then one release. Point i is from +
    // (to - from) * i / moves, so the last move lands exactly on `to`; 200 moves give one long
    // gesture.
    void Drag(QPoint from, QPoint to, int moves = 1)
    {
        QTest::mousePress(Grid(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= moves; ++i) QTest::mouseMove(Grid(), from + (to - from) * i / moves);
        QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::NoModifier, to);
    }

    // Answers the next file dialog with `path`.
    void AnswerFileDialog(const QString& path)
    {
        // Drops the handler of an earlier call, so only one lambda answers and it uses the newest
        // path.
        m_dialogs.disconnect();
        // Polls every 10 ms. It ignores anything that is not a QFileDialog and accepts the first
        // one it sees through its accept slot. The timer keeps running until TearDown, so a later
        // dialog also gets this path.
        QObject::connect(&m_dialogs, &QTimer::timeout, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        m_dialogs.start(10);
    }

    // Removed with everything in it when the fixture is destroyed, so the saved-N.slv names never
    // collide across tests.
    QTemporaryDir m_folder;
    int m_saves = 0;
    Pointer<InsertMenuHandler> m_insert;
    Pointer<FileMenuHandler> m_file;
    Pointer<EditMenuHandler> m_edit;
    TimeLineFrame* m_timeLineFrame = nullptr;
    // Cancel by default, so a question a test did not plan for leaves the project as it is.
    SaveAnswer m_answer = SaveAnswer::kCancel;
    std::vector<std::string> m_questions;
    QTimer m_dialogs;
};

// A menu item's state as the main window would show it.
class ItemState : public virtual MenuItemState {
  public:
    void SetCheck(bool) override {}
    void SetRadio(bool) override {}
    void Enable(bool enabled) override { m_enabled = enabled; }
    void SetText(const String& text) override { m_text = text.c_str(); }
    void Show(bool shown) override { m_shown = shown; }
    // Offers only the MenuItemState interface; any other name gets null.
    void* FindInterface(const char* name) const override
    {
        return std::string(name) == MenuItemState::kInterfaceName
                   ? static_cast<MenuItemState*>(const_cast<ItemState*>(this))
                   : nullptr;
    }

    bool m_enabled = true;
    bool m_shown = true;
    std::string m_text;
};

// Shows a recent-project item as the menu would: "hidden" when the handler hides it, otherwise its
// text with " (greyed)" added when disabled. With an empty list, item 0 reads "(none) (greyed)"
// and item 1 reads "hidden".
std::string RecentItem(MenuHandler& handler, int index)
{
    Pointer<ItemState> state = new ItemState;
    handler.UpdateMenuItem(FileMenuHandler::kRecentProject + index, Pointer<MenuItemState>(state.Get()));
    if (!state->m_shown) return "hidden";
    return state->m_text + (state->m_enabled ? "" : " (greyed)");
}

// Returns the item's enabled flag and its caption, for example {true, "&Undo Insert
// Light\tCtrl+Z"}.
std::pair<bool, std::string> ItemShown(MenuHandler& handler, int itemId)
{
    Pointer<ItemState> state = new ItemState;
    handler.UpdateMenuItem(itemId, Pointer<MenuItemState>(state.Get()));
    return {state->m_enabled, state->m_text};
}

TEST_F(EditHistoryTest, EveryEditIsOneStepThatUndoAndRedoTakeBackAndDoAgainToTheByte)
{
    // Each case has the step name the Undo caption must show, the edit made through the real
    // handlers or widgets, and an optional builder for more of the project.
    struct Case {
        const char* step;
        std::function<void(EditHistoryTest&)> edit;
        // More of the project, made before the edit below the light and the script.
        std::function<void()> more = {};
    };
    // A large project of the benchmarks' shape, smaller, from track 4 on.
    const auto largeProject = [] {
        // Starting at track 4 leaves tracks 1 to 3 to the light, the frame script and the drag's
        // target row, exactly as in the small cases.
        LargeProjectShape shape;
        shape.instances = 2000;
        shape.tracks = 40;
        shape.frames = 6000;
        shape.members = 50;
        shape.firstTrack = 4;
        // A failed ASSERT inside this void lambda returns only from the lambda, not from the test.
        ASSERT_EQ(BuildLargeProject(shape, ScratchPath("members"), "COB"), 2000);
    };
    const std::vector<Case> cases = {
        {"Insert Light", [](EditHistoryTest& t) { EXPECT_TRUE(t.m_insert->AddLight()); }},
        {"Insert Frame Script", [](EditHistoryTest& t) { EXPECT_TRUE(t.m_insert->AddFrameScript(7)); }},
        {"Move Instance", [](EditHistoryTest& t) { t.Drag(t.Cell(5, 1), t.Cell(12, 3)); }},
        {"Add Key Frame",
         [](EditHistoryTest& t) {
             // With Shift held throughout, the grid sees a whole click on the cell and then a
             // press, a double click and a release on the same spot.
             const QPoint cell = t.Cell(8, 1);
             QTest::mouseClick(t.Grid(), Qt::LeftButton, Qt::ShiftModifier, cell);
             QTest::mousePress(t.Grid(), Qt::LeftButton, Qt::ShiftModifier, cell);
             QTest::mouseDClick(t.Grid(), Qt::LeftButton, Qt::ShiftModifier, cell);
             QTest::mouseRelease(t.Grid(), Qt::LeftButton, Qt::ShiftModifier, cell);
         }},
        {"Key Frame Easing",
         [](EditHistoryTest& t) {
             // Gives the light a key frame at frame 5, so the right click on that cell can offer
             // the easing menu.
             InterfaceOf<AllowsKeyFrames>(GetTimeLine()->GetInstances(1, 0, -1)[0])->AddKeyFrame(5);
             // Queued to run after the right click has opened the menu. It then runs inside the
             // menu's event loop if the menu is shown modally, which the mouseClick below would
             // otherwise wait on.
             QTimer::singleShot(0, [] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 ASSERT_NE(menu, nullptr);
                 for (QAction* action : menu->actions()) {
                     // Triggers every action captioned "Ease Out". The menu is closed afterwards
                     // whether or not one matched, so the test never hangs on it.
                     if (action->text() == "Ease Out") action->trigger();
                 }
                 menu->close();
             });
             QTest::mouseClick(t.Grid(), Qt::RightButton, Qt::NoModifier, t.Cell(5, 1));
         }},
        {"Delete Instance",
         [](EditHistoryTest& t) {
             // Selects the light with a plain click, then sends Del to the grid. Del is no
             // accelerator, as the Edit menu test shows, so the grid itself deletes what is
             // selected.
             QTest::mouseClick(t.Grid(), Qt::LeftButton, Qt::NoModifier, t.Cell(5, 1));
             QTest::keyClick(t.Grid(), Qt::Key_Delete);
         }},
        {"Property Value",
         [](EditHistoryTest&) {
             // The dialog lives for this case only. Typing stores each change at once, so nothing
             // has to close it for the edit to count.
             PropertyEditorDialog dialog;
             ASSERT_EQ(dialog.SetTarget(Pointer<HasProperties>(GetTimeLine()->GetInstances(1, 0, -1)[0].Get())),
                       PropertyEditorDialog::kHasProperties);
             dialog.show();
             auto* list = dialog.findChild<QListWidget*>();
             // value(0) gives null when no item is named InstanceName, and setCurrentItem then
             // selects nothing.
             list->setCurrentItem(list->findItems("InstanceName", Qt::MatchExactly).value(0));
             auto* value = dialog.findChild<QLineEdit*>();
             value->selectAll();
             QTest::keyClicks(value, "75");
         }},
        {"Edit Script",
         [](EditHistoryTest&) {
             // Track 2 holds the frame script the loop below inserts before each case.
             const Pointer<Instance> script = GetTimeLine()->GetInstances(2, 0, -1)[0];
             ScriptEditorDialog dialog;
             // Only holders that offer PropertyHolderScript are handed to the editor.
             for (int i = 0; i < script->GetPropertyHolders().GetSize(); ++i) {
                 if (auto* holder = InterfaceOf<PropertyHolderScript>(script->GetPropertyHolders()[i]))
                     dialog.AddScriptHolder(holder);
             }
             dialog.show();
             auto* text = dialog.findChild<QPlainTextEdit*>();
             text->selectAll();
             QTest::keyClicks(text, "var a");
             // Close stores the script being edited; Escape would drop it and leave no step.
             for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                 if (button->text() == "Close") QTest::mouseClick(button, Qt::LeftButton);
             }
         }},
        {"Move Instance", [](EditHistoryTest& t) { t.Drag(t.Cell(5, 1), t.Cell(12, 3)); }, largeProject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A light in track 1 over frames 1 to 21 and a frame script in track 2, as the author made them.
        GetProject()->NewProject();
        GetSharedInterface<Player>(kPlayerName)->SetFrame(1);
        ASSERT_TRUE(m_insert->AddLight());
        ASSERT_TRUE(m_insert->AddFrameScript(3));
        // Builds the extra instances before the time line opens and before the history is cleared,
        // so they belong to the starting state.
        if (c.more) c.more();
        ASSERT_NE(OpenTimeLine(), nullptr);
        // Frame 4 differs from the frame set at the start, so the check after Undo shows the frame
        // is kept rather than reset.
        GetSharedInterface<Player>(kPlayerName)->SetFrame(4);
        // Clears the history after the project is built, so the setup's inserts are not steps and
        // the case's edit is the only one.
        History().Clear();
        const QByteArray before = Saved();

        c.edit(*this);
        // Lets queued work from the widgets finish before the steps are counted.
        QApplication::processEvents();
        // Exactly one step: a drag of several moves or the two keys of "75" must merge into a
        // single step.
        ASSERT_EQ(History().GetStepCount(), 1);
        // The caption is "&Undo " + step + "\tCtrl+Z", for example "&Undo Move Instance\tCtrl+Z".
        // Redo stays disabled, with the caption that names no step.
        EXPECT_EQ(ItemShown(*m_edit, EditMenuHandler::kUndo),
                  std::make_pair(true, std::string("&Undo ") + c.step + "\tCtrl+Z"));
        EXPECT_EQ(ItemShown(*m_edit, EditMenuHandler::kRedo), std::make_pair(false, std::string("&Redo\tCtrl+Y")));
        const QByteArray after = Saved();
        EXPECT_NE(after, before);

        // The player stays on the frame it shows.
        const int frame = GetSharedInterface<Player>(kPlayerName)->GetCurrentFrame();
        m_edit->OnMenuItem(EditMenuHandler::kUndo);
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(ItemShown(*m_edit, EditMenuHandler::kRedo),
                  std::make_pair(true, std::string("&Redo ") + c.step + "\tCtrl+Y"));
        EXPECT_EQ(GetSharedInterface<Player>(kPlayerName)->GetCurrentFrame(), frame);
        // Redo followed by another Undo checks that the round trip holds twice, not just once.
        m_edit->OnMenuItem(EditMenuHandler::kRedo);
        EXPECT_EQ(Saved(), after);
        m_edit->OnMenuItem(EditMenuHandler::kUndo);
        EXPECT_EQ(Saved(), before);
        // With the only step undone, Undo is disabled.
        EXPECT_EQ(ItemShown(*m_edit, EditMenuHandler::kUndo).first, false);
        // Closes the window and forgets it, so the next case opens a fresh one and TearDown does
        // not close it again.
        m_timeLineFrame->close();
        QApplication::processEvents();
        m_timeLineFrame = nullptr;
    }
}

TEST_F(EditHistoryTest, TheEditMenuSitsAfterFileWithItsCommandsOnTheirKeys)
{
    DocumentWindow* window = g_plugins->m_window;
    // The first 18 characters are the first three captions with their separators: "&File|"
    // "&Edit|" "&View|", six characters each.
    EXPECT_EQ(Captions(window->menuBar()).substr(0, 18), "&File|&Edit|&View|");
    QMenu* edit = PopUp(window->menuBar(), "&Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Captions(edit),
              "&Undo\tCtrl+Z|&Redo\tCtrl+Y|-|Cu&t\tCtrl+X|&Copy\tCtrl+C|&Paste\tCtrl+V|"
              "D&uplicate\tCtrl+D|&Delete\tDel|-|Select &All\tCtrl+A");
    // Each action carries its command id as data. Indices 2 and 8 are separators and index 7 is
    // Delete, so the cases take commands 3, 4, 5, 6 and 9.
    const auto command = [edit](int index) { return edit->actions()[index]->data().toInt(); };
    const int undo = command(0);
    const int redo = command(1);
    const Pointer<AcceleratorManager> keys = GetSharedInterface<AcceleratorManager>(kAcceleratorManagerName);
    const struct {
        Qt::KeyboardModifiers modifiers;
        int key;
        int command;
    } cases[] = {
        {Qt::ControlModifier, Qt::Key_Z, undo},
        {Qt::ControlModifier, Qt::Key_Y, redo},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, redo},
        {Qt::ControlModifier, Qt::Key_X, command(3)},
        {Qt::ControlModifier, Qt::Key_C, command(4)},
        {Qt::ControlModifier, Qt::Key_V, command(5)},
        {Qt::ControlModifier, Qt::Key_D, command(6)},
        {Qt::ControlModifier, Qt::Key_A, command(9)},
    };
    for (const auto& c : cases) {
        // Cleared for each key, so every key is shown to send exactly one command and nothing
        // else.
        window->m_commands.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        // True means the accelerator manager took the key and sent its command to the window.
        EXPECT_TRUE(keys->TranslateAccelerators(&press));
        EXPECT_EQ(window->m_commands, std::vector<int>{c.command});
    }
    // Del stays with the window that has the focus, which deletes what it shows selected.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(keys->TranslateAccelerators(&del));
}

TEST_F(EditHistoryTest, ADragOfManyMovesIsOneStepAndANewEditDropsTheStepsUndone)
{
    ASSERT_TRUE(m_insert->AddLight());
    ASSERT_NE(OpenTimeLine(), nullptr);
    // Two hundred mouse moves in one gesture, ending on track 4.
    Drag(Cell(5, 1), Cell(25, 4), 200);
    // Two steps: the insert and the whole drag, however many moves it made.
    EXPECT_EQ(History().GetStepCount(), 2);
    EXPECT_EQ(History().GetUndoName(), "Move Instance");
    EXPECT_EQ(GetTimeLine()->GetInstances(4, 0, -1).GetSize(), 1);

    m_edit->OnMenuItem(EditMenuHandler::kUndo);
    // Undoing the drag puts the light back on track 1.
    EXPECT_EQ(GetTimeLine()->GetInstances(1, 0, -1).GetSize(), 1);
    EXPECT_EQ(History().GetRedoName(), "Move Instance");
    // A new edit after an Undo drops the undone drag. The count stays at 2 (the insert plus the
    // new script) and Redo is gone.
    ASSERT_TRUE(m_insert->AddFrameScript(30));
    EXPECT_EQ(History().GetStepCount(), 2);
    EXPECT_FALSE(History().CanRedo());
    EXPECT_EQ(History().GetUndoName(), "Insert Frame Script");
}

TEST_F(EditHistoryTest, AValueTypedKeyByKeyIsOneStepUntilSomethingElseComesBetween)
{
    ASSERT_TRUE(m_insert->AddLight());
    History().Clear();
    const auto name = [] {
        String text;
        GetTimeLine()->GetInstances(1, 0, -1)[0]->GetPropertyValue("InstanceName", text);
        return std::string(text.c_str());
    };
    // The light's name as inserted; every typed key below is appended to it.
    const std::string original = name();
    // The dialog is modal in the program: nothing but a save can come between its keys.
    const auto typeInDialog = [](const std::vector<std::pair<const char*, const char*>>& typing,
                                 const std::function<void()>& between = {}) {
        PropertyEditorDialog dialog;
        ASSERT_EQ(dialog.SetTarget(Pointer<HasProperties>(GetTimeLine()->GetInstances(1, 0, -1)[0].Get())),
                  PropertyEditorDialog::kHasProperties);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>();
        auto* value = dialog.findChild<QLineEdit*>();
        for (const auto& [property, keys] : typing) {
            list->setCurrentItem(list->findItems(property, Qt::MatchExactly).value(0));
            value->end(false);
            QTest::keyClicks(value, keys);
            if (between) between();
        }
    };

    // Four keys in one dialog make one step.
    typeInDialog({{"InstanceName", "Lamp"}});
    EXPECT_EQ(name(), original + "Lamp");
    EXPECT_EQ(History().GetStepCount(), 1);
    // Keys after a save, in another property, or in the dialog opened again, make new steps.
    typeInDialog({{"InstanceName", "s"}, {"InstanceName", "!"}}, [] { History().MarkSaved(); });
    EXPECT_EQ(History().GetStepCount(), 3);
    // "5" in Red and then "?" back in InstanceName are two more steps, which gives 5; switching
    // properties breaks the merging.
    typeInDialog({{"Red", "5"}, {"InstanceName", "?"}});
    EXPECT_EQ(History().GetStepCount(), 5);
    // The same property in a dialog opened again is a new step, which gives 6.
    typeInDialog({{"InstanceName", "?"}});
    EXPECT_EQ(History().GetStepCount(), 6);
    EXPECT_EQ(name(), original + "Lamps!??");

    // Each Undo takes back one step: step 6 removes "?", step 5 removes the other "?", and step 4,
    // the Red value, leaves the name as it is. Then steps 3, 2 and 1 remove "!", "s" and "Lamp".
    const std::vector<std::string> undone = {original + "Lamps!?", original + "Lamps!", original + "Lamps!",
                                             original + "Lamps",   original + "Lamp",   original};
    for (const std::string& expected : undone) {
        m_edit->OnMenuItem(EditMenuHandler::kUndo);
        EXPECT_EQ(name(), expected);
    }
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(EditHistoryTest, AStateThatCannotBePutBackIsReportedAndClearsTheHistory)
{
    // Made and placed directly and then cleared from the history, so the fragile light is part of
    // the starting state and not a step.
    Pointer<Instance> fragile = static_cast<Instance*>(RTTIClass::FindClass("FragileLight")->CreateObject("Instance"));
    fragile->InitialiseProperties();
    GetTimeLine()->AddInstance(fragile, 1, 1, 10);
    History().Clear();
    ASSERT_TRUE(m_insert->AddLight());
    // Undo puts the light back from its record: only instances that are gone are read again.
    GetTimeLine()->RemoveInstance(fragile, 1);
    History().RecordStep("Delete Instance");

    // The flag is set only around this Undo. The read throws, Undo reports false, and the whole
    // history is emptied.
    FragileLight::s_broken = true;
    const bool undone = History().Undo();
    FragileLight::s_broken = false;
    EXPECT_FALSE(undone);
    EXPECT_EQ(History().GetStepCount(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_FALSE(History().CanRedo());
    // Whatever is there now differs from what was saved: the author is asked before it goes.
    EXPECT_TRUE(History().IsModified());
    // Cancel keeps the project. Exactly one question shows that New asks because IsModified is
    // true.
    m_answer = SaveAnswer::kCancel;
    m_file->OnMenuItem(FileMenuHandler::kNew);
    EXPECT_EQ(m_questions.size(), 1u);
}

TEST_F(EditHistoryTest, AStepOfOneInstanceKeepsWhatItChangedWhateverTheProjectsSize)
{
    LargeProjectShape shape;
    shape.instances = 2000;
    shape.tracks = 40;
    shape.frames = 6000;
    shape.members = 50;
    ASSERT_EQ(BuildLargeProject(shape, ScratchPath("members"), "COB"), 2000);
    History().Clear();
    const QByteArray start = Saved();
    // The history's size before the moves, so only what the steps add is measured.
    const size_t startBytes = History().GetRecordBytes();
    const Pointer<Instance> moved = GetTimeLine()->GetInstances(2, 0, -1)[0];
    for (int i = 0; i < EditHistory::kMaxSteps; ++i) {
        // Moves the same instance one frame right on track 2 each time, then reports it as edited,
        // which records one step holding that instance.
        GetTimeLine()->MoveInstance(moved, 2, moved->GetFrameStart() + 1, moved->GetFrameStop() + 1, 2);
        NotifyInstancesEdited("Move Instance", {moved.Get()});
    }
    // kMaxSteps moves fill the history exactly, so no step is dropped.
    EXPECT_EQ(History().GetStepCount(), EditHistory::kMaxSteps);
    // A step holds the list of tracks, the moved instance's track and its record: some kilobytes.
    EXPECT_LT(History().GetRecordBytes() - startBytes, size_t(EditHistory::kMaxSteps) * 16 * 1024);
    while (History().CanUndo()) ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), start);
}

TEST_F(EditHistoryTest, EditsAfterATestRunAreTakenBackToTheByte)
{
    ASSERT_TRUE(m_insert->AddLight());
    ASSERT_TRUE(m_insert->AddLight());
    const QByteArray authored = Saved();
    // A script of the run renames a light; the run's end makes every instance anew as authored.
    BeginTestRun();
    GetTimeLine()->GetInstances(1, 0, -1)[0]->SetPropertyValue("InstanceName", "Renamed by a script");
    EndTestRun();
    EXPECT_EQ(Saved(), authored);

    // The second inserted light, made anew by the run's end. The step must record this new object
    // and not one the run threw away.
    const Pointer<Instance> light = GetTimeLine()->GetInstances(2, 0, -1)[0];
    light->SetPropertyValue("InstanceName", "Lamp");
    NotifyInstancesEdited("Property Value", {light.Get()});
    const QByteArray renamed = Saved();
    EXPECT_NE(renamed, authored);
    m_edit->OnMenuItem(EditMenuHandler::kUndo);
    EXPECT_EQ(Saved(), authored);
    m_edit->OnMenuItem(EditMenuHandler::kRedo);
    EXPECT_EQ(Saved(), renamed);
}

TEST_F(EditHistoryTest, KeepsAtMostTheBoundDroppingTheOldestAndNewAndOpenClearIt)
{
    // 150 inserts against the bound. The oldest steps are dropped while the record stays within
    // kMaxRecordBytes.
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(m_insert->AddLight());
    EXPECT_EQ(History().GetStepCount(), EditHistory::kMaxSteps);
    EXPECT_LE(History().GetRecordBytes(), EditHistory::kMaxRecordBytes);
    int undone = 0;
    while (History().CanUndo()) {
        ASSERT_TRUE(History().Undo());
        ++undone;
    }
    EXPECT_EQ(undone, EditHistory::kMaxSteps);
    // With 150 lights and kMaxSteps steps undone, 50 remain, which this test expects of a bound of
    // 100.
    EXPECT_EQ(InstanceCount(), 50);
    // The oldest steps are gone, and with them the state the project began in.
    EXPECT_TRUE(History().IsModified());

    // One Redo gives 51 lights, which Saved() writes to saved-0.slv, the first save of this test.
    ASSERT_TRUE(History().Redo());
    const QByteArray saved = Saved();
    GetProject()->NewProject();
    EXPECT_EQ(History().GetStepCount(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_FALSE(History().IsModified());
    // One more step, so that opening the file below has a history to clear.
    ASSERT_TRUE(m_insert->AddLight());
    ASSERT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), QFile::encodeName(Path("saved-0.slv")).constData()));
    EXPECT_EQ(History().GetStepCount(), 0);
    EXPECT_EQ(InstanceCount(), 51);
    EXPECT_EQ(Saved(), saved);
}

TEST_F(EditHistoryTest, TheMainWindowIsToldTheProjectAndWhetherItDiffersFromTheSavedOne)
{
    // The window's log of (display name, modified) pairs, newest last.
    const std::vector<std::pair<std::string, bool>>& told = g_plugins->m_window->m_projectStates;
    // Gives "(nothing)" when the window has not been told anything yet.
    const auto last = [&] { return told.empty() ? std::make_pair(std::string("(nothing)"), false) : told.back(); };
    using State = std::pair<std::string, bool>;
    ASSERT_TRUE(m_insert->AddLight());
    // Writes saved-0.slv, which is then opened so the project has a file and a display name.
    Saved();
    ASSERT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), QFile::encodeName(Path("saved-0.slv")).constData()));
    QApplication::processEvents();
    EXPECT_EQ(last(), State("saved-0.slv", false));

    ASSERT_TRUE(m_insert->AddLight());
    EXPECT_EQ(last(), State("saved-0.slv", true));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(last(), State("saved-0.slv", false));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(last(), State("saved-0.slv", true));
    // Save through the File menu marks the current state as saved.
    m_file->OnMenuItem(FileMenuHandler::kSave);
    EXPECT_EQ(last(), State("saved-0.slv", false));
    // Undo after a save leaves the saved state again.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(last(), State("saved-0.slv", true));

    // NewProject is called directly, not through the File menu, so nothing is asked even though
    // the project was modified.
    GetProject()->NewProject();
    QApplication::processEvents();
    EXPECT_EQ(last(), State("", false));
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(EditHistoryTest, NewOpenAndCloseAskBeforeAModifiedProjectIsLost)
{
    ASSERT_TRUE(m_insert->AddLight());
    // saved-0.slv holds one light.
    Saved();
    ASSERT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), QFile::encodeName(Path("saved-0.slv")).constData()));
    ASSERT_TRUE(m_insert->AddLight());
    const QByteArray other = Saved();  // saved-1.slv, two lights
    // Reopened, so the project is unmodified and its file is saved-0.slv.
    ASSERT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), QFile::encodeName(Path("saved-0.slv")).constData()));

    // Not modified: nothing is asked.
    m_file->OnMenuItem(FileMenuHandler::kNew);
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(InstanceCount(), 0);

    ASSERT_TRUE(m_insert->AddLight());
    m_answer = SaveAnswer::kCancel;
    // A new project that has never been saved is called Untitled in the question. Cancel keeps its
    // light and its history.
    m_file->OnMenuItem(FileMenuHandler::kNew);
    EXPECT_EQ(m_questions, std::vector<std::string>{"Save changes to Untitled?"});
    EXPECT_EQ(InstanceCount(), 1);
    EXPECT_TRUE(History().IsModified());
    EXPECT_TRUE(History().CanUndo());

    // Discard answers the question; the polled file dialog then opens saved-1.slv, which holds two
    // lights.
    m_answer = SaveAnswer::kDiscard;
    AnswerFileDialog(Path("saved-1.slv"));
    m_file->OnMenuItem(FileMenuHandler::kOpen);
    EXPECT_EQ(m_questions.size(), 2u);
    EXPECT_EQ(InstanceCount(), 2);
    EXPECT_FALSE(History().IsModified());

    // Closing the main window: Cancel keeps it, Save writes the file and lets it close.
    ASSERT_TRUE(m_insert->AddLight());
    m_answer = SaveAnswer::kCancel;
    // A close event the window refuses when the answer is Cancel. The file on disk is left
    // untouched.
    QCloseEvent refused;
    QApplication::sendEvent(g_plugins->m_window, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(m_questions.back(), "Save changes to saved-1.slv?");
    EXPECT_EQ(ReadFile(Path("saved-1.slv")), other);

    // Save writes saved-1.slv before the window lets the close through; reopening it shows the
    // third light.
    m_answer = SaveAnswer::kSave;
    QCloseEvent accepted;
    QApplication::sendEvent(g_plugins->m_window, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_FALSE(History().IsModified());
    ASSERT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), QFile::encodeName(Path("saved-1.slv")).constData()));
    EXPECT_EQ(InstanceCount(), 3);
}

TEST_F(EditHistoryTest, ASaveThatFailsKeepsTheProgramRunningAndTheProjectAsItWas)
{
    const QString path = Path("project.slv");
    ASSERT_TRUE(m_insert->AddLight());
    // A first save, so that later saves replace an existing file.
    ASSERT_TRUE(GetProject()->SaveProject(Pointer<QVFile>(), QFile::encodeName(path).constData()));
    // Marked as saved, so the insert below makes the project modified.
    History().MarkSaved();
    ASSERT_TRUE(m_insert->AddLight());
    const QByteArray onDisk = ReadFile(path);
    // The save writes beside the file first; a folder in that place makes it fail for any user,
    // as a read-only folder does for all but the superuser.
    ASSERT_TRUE(QDir().mkpath(path + ".tmp"));

    // Save is answered, but the save fails, so the close is refused and the project and the file
    // stay as they were.
    m_answer = SaveAnswer::kSave;
    QCloseEvent close;
    QApplication::sendEvent(g_plugins->m_window, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(InstanceCount(), 2);
    EXPECT_TRUE(History().IsModified());
    EXPECT_EQ(ReadFile(path), onDisk);
}

TEST_F(EditHistoryTest, RecentProjectsListTheLastEightOpenedOrSavedNewestFirst)
{
    // Empties the stored list, so the menu starts with no recent projects.
    QSettings(kSettingsOrganisation, kSettingsApplication).remove("RecentProjects");
    EXPECT_EQ(RecentItem(*m_file, 0), "(none) (greyed)");
    EXPECT_EQ(RecentItem(*m_file, 1), "hidden");

    ASSERT_TRUE(m_insert->AddLight());
    // Ten Save As calls, p1 to p10, each answered by the polled dialog. Only the last eight, p10
    // down to p3, are kept.
    for (int i = 1; i <= 10; ++i) {
        AnswerFileDialog(Path(("p" + std::to_string(i) + ".slv").c_str()));
        m_file->OnMenuItem(FileMenuHandler::kSaveAs);
    }
    QStringList expected;
    for (int i = 10; i >= 3; --i) expected << Path(("p" + std::to_string(i) + ".slv").c_str());
    EXPECT_EQ(RecentProjects(), expected);
    EXPECT_EQ(RecentItem(*m_file, 0), RecentProjectCaption(0, Path("p10.slv")).toStdString());
    EXPECT_EQ(RecentItem(*m_file, 7), RecentProjectCaption(7, Path("p3.slv")).toStdString());
    // The caption numbers the item from 1 with an & before the digit, writes the home folder as ~
    // and doubles any & in the path.
    EXPECT_EQ(RecentProjectCaption(1, QDir::homePath() + "/a&b.slv").toStdString(), "&2 ~/a&&b.slv");

    // Opening one puts it first; one whose file is gone leaves the list.
    m_file->OnMenuItem(FileMenuHandler::kRecentProject + 7);
    EXPECT_EQ(ProjectDisplayName(), "p3.slv");
    EXPECT_EQ(RecentProjects().first(), Path("p3.slv"));
    ASSERT_TRUE(QFile::remove(Path("p9.slv")));
    // Item 2 is now p9, whose file is gone. It leaves the list, 7 remain, and the open project
    // stays p3.
    m_file->OnMenuItem(FileMenuHandler::kRecentProject + 2);
    EXPECT_FALSE(RecentProjects().contains(Path("p9.slv")));
    EXPECT_EQ(RecentProjects().size(), 7);
    EXPECT_EQ(ProjectDisplayName(), "p3.slv");

    // A modified project is asked about first; Cancel opens nothing.
    ASSERT_TRUE(m_insert->AddLight());
    m_answer = SaveAnswer::kCancel;
    // Item 1 is p10. After Cancel nothing opens: p3's one light plus the added one still make 2.
    m_file->OnMenuItem(FileMenuHandler::kRecentProject + 1);
    EXPECT_EQ(m_questions, std::vector<std::string>{"Save changes to p3.slv?"});
    EXPECT_EQ(ProjectDisplayName(), "p3.slv");
    EXPECT_EQ(InstanceCount(), 2);
}

}  // namespace
