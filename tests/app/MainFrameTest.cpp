/*
 * Tests the main window on its own. A FakeMenuManager sits in the shared pool in place of the real
 * menu manager, and the splash screen is disabled. Each test creates a new frame, then deletes it
 * and clears the pool, so no state passes between tests. The checks cover what the frame shows by
 * itself, how it routes commands, prompts and menu state to the menu manager, how its status bar
 * repaints, and which keys a typed-into field keeps from the shortcuts.
 */
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWindow>
#include <QPaintEvent>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include "AboutDialog.h"
#include "AcceleratorManager.h"
#include "AppTestSupport.h"
#include "AtelierWindow.h"
#include "MainFrame.h"
#include "Player.h"
#include "SplashWnd.h"

namespace {

// Gathers what a widget is asked to paint.
struct PaintWatch : QObject {
    // Filtering starts at construction, so only paints after it are gathered.
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Regions are united, so the result is everything painted since the watch began, not just
        // the last event.
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        // False lets the paint go on to the widget.
        return false;
    }
    QRegion painted;
};

// Takes every key offered as a shortcut and keeps it.
class TakingAccelerators : public virtual SharedObject, public virtual AcceleratorManager {
  public:
    String GetSharedObjectName() override { return kAcceleratorManagerName; }
    void AddAccelerators(const AcceleratorEntry*, int) override {}
    // Every key it is offered is recorded and claimed as a shortcut, so the record shows which
    // keys the frame passed on.
    bool TranslateAccelerators(QEvent* message) override
    {
        m_keys.push_back(static_cast<QKeyEvent*>(message)->key());
        return true;
    }
    // Answers only for its two interfaces; any other name gets null.
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<TakingAccelerators*>(this);
        if (!std::strcmp(name, SharedObject::kInterfaceName)) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, AcceleratorManager::kInterfaceName)) return static_cast<AcceleratorManager*>(self);
        return nullptr;
    }
    std::vector<int> m_keys;
};

class MainFrameTest : public testing::Test {
  protected:
    void SetUp() override
    {
        SplashWnd::EnableSplashScreen(false);
        // The menu manager is pooled before Create so the frame finds it from the start.
        GetSharedObjects().AddObject(m_manager.Get());
        ASSERT_TRUE(m_frame->Create());
    }
    void TearDown() override
    {
        // The frame is deleted before the pool is cleared, so the pooled objects still exist while
        // it is torn down.
        delete m_frame;
        GetSharedObjects().ClearPool();
    }

    // Captions include their mnemonics, e.g. "&File"; null comes back when no top-level item
    // matches.
    QMenu* Menu(const char* caption)
    {
        for (QAction* item : m_frame->menuBar()->actions()) {
            if (item->text() == caption) return QMenu::menuInAction(item);
        }
        return nullptr;
    }

    Pointer<FakeMenuManager> m_manager = new FakeMenuManager;
    CMainFrame* m_frame = new CMainFrame;
};

TEST_F(MainFrameTest, TheTitleShowsTheProjectStateItIsTold)
{
    struct Case {
        const char* name;
        bool modified;
        const char* title;
    };
    // Qt replaces the [*] mark with an asterisk while the window is modified. With a name the mark
    // follows the name; with no name it follows the program's title.
    for (const Case& c : {Case{"demo.slv", false, "demo.slv[*] - Solvane 3D Multimedia Authoring Tool"},
                          Case{"demo.slv", true, "demo.slv[*] - Solvane 3D Multimedia Authoring Tool"},
                          Case{"", true, "Solvane 3D Multimedia Authoring Tool[*]"}}) {
        ShowProjectState(c.name, c.modified);
        EXPECT_EQ(m_frame->windowTitle(), c.title);
        EXPECT_EQ(m_frame->isWindowModified(), c.modified) << c.name;
    }
}

TEST_F(MainFrameTest, ShowsTheSkeletonMenuTitleAndStatusBar)
{
    EXPECT_EQ(GetMainWindow(), m_frame);
    EXPECT_EQ(m_frame->windowTitle(), "Solvane 3D Multimedia Authoring Tool");
    QStringList bar;
    for (QAction* item : m_frame->menuBar()->actions()) bar << item->text();
    EXPECT_EQ(bar.join("|"), "&File|&View|&Window|&Help");
    const auto captions = [](QMenu* menu) {
        QStringList texts;
        for (QAction* item : menu->actions()) texts << item->text();
        return texts.join("|");
    };
    // Only the frame's own items are here, because the fake's AddMenuItem adds nothing.
    EXPECT_EQ(captions(Menu("&File")), "E&xit\tAlt+F4");
    EXPECT_EQ(captions(Menu("&View")), "&Status Bar");
    EXPECT_EQ(captions(Menu("&Window")), "&Cascade|Tile &Horizontally|Tile &Vertically|&Arrange Icons");
    EXPECT_EQ(captions(Menu("&Help")), "&About Solvane...");
    EXPECT_EQ(m_frame->GetMessageText(), "Ready");
    // Creating the frame also makes a PlayerTimer shared object available.
    EXPECT_TRUE(GetSharedInterface<PlayerTimer>(kPlayerTimerName));
}

TEST_F(MainFrameTest, AboutShowsTheVersionAndEveryLibraryWithItsLicence)
{
    QString version;
    QString libraries;
    // A zero timer fires inside the dialog's modal loop after trigger has shown it. It gathers the
    // labels and the library list, then accepts, so trigger returns.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!about) return;
        for (const QLabel* label : about->findChildren<QLabel*>()) version += label->text();
        if (const auto* list = about->findChild<QTextBrowser*>("Libraries")) libraries = list->toPlainText();
        about->accept();
    });
    // The first Help item is About in a bare frame, as the menu test above shows.
    Menu("&Help")->actions().first()->trigger();
    EXPECT_TRUE(version.contains("Solvane Version " SOLVANE_VERSION));
    // Every entry of the dialog's own library table must appear together with its licence.
    for (int i = 0; i < AboutDialog::kLibraryCount; ++i) {
        const AboutDialog::Library& library = AboutDialog::kLibraries[i];
        EXPECT_TRUE(libraries.contains(library.name)) << library.name;
        EXPECT_TRUE(libraries.contains(library.licence)) << library.licence;
    }
}

TEST_F(MainFrameTest, TheWindowMenuListsTheDocumentWindowsAndActivatesTheOneChosen)
{
    QMenu* window = Menu("&Window");
    const auto captions = [window] {
        // The list is rebuilt when aboutToShow is emitted, so each read emits it first.
        emit window->aboutToShow();
        QStringList texts;
        // Separators show as "-" and the checked item gets a trailing "+", so one string gives
        // both the order and the active window.
        for (QAction* item : window->actions())
            texts << (item->isSeparator() ? "-" : item->text() + (item->isChecked() ? "+" : ""));
        return texts.join("|");
    };
    const QString platform = "&Cascade|Tile &Horizontally|Tile &Vertically|&Arrange Icons";
    EXPECT_EQ(captions(), platform);
    QMdiSubWindow* children[2] = {};
    const char* titles[2] = {"Time Line", "Cast & Crew"};
    for (int i = 0; i < 2; ++i) {
        children[i] = m_frame->GetMdiArea()->addSubWindow(new QWidget);
        children[i]->setWindowTitle(titles[i]);
        children[i]->show();
    }
    m_frame->GetMdiArea()->setActiveSubWindow(children[1]);
    // The ampersand in "Cast & Crew" is doubled so it shows instead of marking a mnemonic. The
    // numbers follow the windows' order, and the active second window is checked.
    EXPECT_EQ(captions(), platform + "|-|&1 Time Line|&2 Cast && Crew+");
    // Action 5 is the first window entry: four platform items and the separator come before it.
    window->actions()[5]->trigger();
    EXPECT_EQ(m_frame->GetMdiArea()->activeSubWindow(), children[0]);
    // Made anew each time: a closed window leaves the list.
    delete children[1];
    EXPECT_EQ(captions(), platform + "|-|&1 Time Line+");
}

TEST_F(MainFrameTest, PromptsOfCommands101To256ComeFromTheMenuManagerCutAtTheFirstLineFeed)
{
    m_manager->m_prompt = "Start playing the project\nPlay (Enter) ";
    // 101 and 256 are the ends of the routed range, and 100 and 257 the ids just outside it, which
    // show nothing. The last two are the frame's own commands with prompts of their own.
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {101, "Start playing the project"},
        {256, "Start playing the project"},
        {100, ""},
        {257, ""},
        {kIdAppExit, "Quit the application; prompts to save documents"},
        {kIdWindowTileVertical, "Arrange windows vertically as non-overlapping tiles"},
    };
    // SetStatusPrompt returns the id shown before, so each case checks the one before it: 0 at the
    // start, then 101, 256 and so on.
    int last = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_frame->SetStatusPrompt(c.id), last);
        EXPECT_EQ(m_frame->GetMessageText(), c.text);
        last = c.id;
    }
}

TEST_F(MainFrameTest, ALongPromptShowsAtMost255Bytes)
{
    // 300 bytes of prompt plus the id "150" make 303 characters, of which 255 show. All 255 are
    // 'p' because the cut falls before the id.
    m_manager->m_prompt = String(std::string(300, 'p').c_str());
    m_frame->SetStatusPrompt(150);
    EXPECT_EQ(m_frame->GetMessageText(), QString(255, 'p'));
}

TEST_F(MainFrameTest, CommandsAndStateQueriesOf101To256GoToTheMenuManager)
{
    // Only 101 and 256 reach the manager; 100 and 257, just outside the range, are not passed on.
    for (int id : {100, 101, 256, 257}) {
        CommandEvent command(id);
        QCoreApplication::sendEvent(m_frame, &command);
    }
    EXPECT_EQ(m_manager->m_commands, std::vector<int>({101, 256}));

    QMenu* view = Menu("&View");
    QAction* routed = view->addAction("Routed");
    routed->setData(130);
    QAction* foreign = view->addAction("Foreign");
    foreign->setData(300);
    // Opening the menu asks the manager only about items whose data lies in 101 to 256. Item 130
    // gets the fake's disabled and ticked state, while the item with 300 is left as it was.
    m_frame->OnInitMenuPopup(view);
    EXPECT_EQ(m_manager->m_updates, std::vector<int>({130}));
    EXPECT_FALSE(routed->isEnabled());
    EXPECT_TRUE(routed->isChecked());
    EXPECT_TRUE(foreign->isEnabled());
}

TEST_F(MainFrameTest, TheStatusBarItemTogglesTheBarAndIsTickedWhileItShows)
{
    // The bar only reads as visible inside a shown frame; in a hidden frame it would read as not
    // visible either way.
    m_frame->show();
    QAction* item = Menu("&View")->actions().at(0);
    // The tick is set when the menu opens, so it is read after OnInitMenuPopup each time.
    m_frame->OnInitMenuPopup(Menu("&View"));
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(m_frame->statusBar()->isVisible());
    m_frame->OnInitMenuPopup(Menu("&View"));
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MainFrameTest, ANewFrameNumberRepaintsItsPaneAloneNotTheWholeStatusBar)
{
    // While playing the number changes on every tick: were the bar laid out and painted again a
    // moment later, the screen would be updated twice a tick.
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    QStatusBar* bar = m_frame->statusBar();
    QWidget* pane = nullptr;
    for (QWidget* child : bar->findChildren<QWidget*>()) {
        // The pane is the status-bar label whose text matches the frame's current frame text.
        if (auto* label = qobject_cast<QLabel*>(child); label && label->text() == m_frame->GetFrameText()) pane = label;
    }
    ASSERT_TRUE(pane);
    // Posted events and event processing let any relayout and painting happen before the checks.
    // The pane must then be at least as wide as its text.
    const auto show = [&](int frame) {
        m_frame->ShowFrameNumber(frame);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_frame->GetFrameText(), QString("Frame %1").arg(frame));
        EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(m_frame->GetFrameText()));
    };
    show(99999);
    // The last frame of the longest time line widens the pane, for good.
    show(268435456);
    // The watches start only after the widening, so only the paints of the steady state are
    // measured.
    const PaintWatch barPaints(bar);
    const PaintWatch panePaints(pane);
    for (int frame : {2, 99999, 3}) show(frame);
    // The bar paints only the background behind the pane.
    EXPECT_EQ(barPaints.painted - pane->geometry(), QRegion());
    // The pane's paints, united, come to exactly its own rectangle.
    EXPECT_EQ(panePaints.painted, QRegion(pane->rect()));
}

TEST_F(MainFrameTest, StaysARasterWindowWithItsNativeWindowWhenAnOpenGLViewOpens)
{
    // The main window draws without OpenGL; a view brings a native OpenGL window of its own, in a
    // window container, as the scene views do, and the main window is not made again for it.
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    // The native id is kept to show that the frame is not recreated when the OpenGL view opens.
    const WId before = m_frame->winId();
    EXPECT_EQ(m_frame->windowHandle()->surfaceType(), QSurface::RasterSurface);

    auto* openGL = new QOpenGLWindow;
    // The OpenGL window lives in a container widget inside a sub-window of the MDI area.
    QMdiSubWindow* view = m_frame->GetMdiArea()->addSubWindow(QWidget::createWindowContainer(openGL));
    view->resize(200, 150);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(openGL));
    // isValid turns true once the window's OpenGL context is set up, which can come after
    // exposure, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([openGL] { return openGL->isValid(); }));
    EXPECT_EQ(m_frame->winId(), before);
    EXPECT_EQ(m_frame->windowHandle()->surfaceType(), QSurface::RasterSurface);
}

}  // namespace

// A field of a panel in the main window that is being typed into keeps its plain keys (Enter,
// Backspace, Escape, letters); keys with Ctrl and the function keys stay shortcuts, and so does
// every key while no such field has the keyboard.
TEST_F(MainFrameTest, AFieldBeingTypedIntoKeepsItsPlainKeysFromTheShortcuts)
{
    // Pooled here, after SetUp's menu manager, so the frame's key handling finds this accelerator
    // manager.
    const Pointer<TakingAccelerators> accelerators = new TakingAccelerators;
    GetSharedObjects().AddObject(accelerators.Get());
    auto* dock = new QDockWidget("Panel", m_frame);
    auto* field = new QLineEdit(dock);
    dock->setWidget(field);
    m_frame->addDockWidget(Qt::RightDockWidgetArea, dock);
    m_frame->show();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    // Calls PreTranslateMessage directly with a key press; true means the key went to the
    // shortcuts.
    auto offer = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        return m_frame->PreTranslateMessage(&press);
    };

    field->setFocus();
    // Focus can arrive through the event loop, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
    // Editing keys and letters stay with the field, so none of them is recorded.
    for (int key : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_A})
        EXPECT_FALSE(offer(key)) << key;
    EXPECT_TRUE(offer(Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(offer(Qt::Key_F1));
    // A read-only field is not being typed into, so even Return goes to the shortcuts.
    field->setReadOnly(true);
    EXPECT_TRUE(offer(Qt::Key_Return));
    field->setReadOnly(false);
    field->clearFocus();
    // With no field holding focus, Return is a shortcut again.
    EXPECT_TRUE(offer(Qt::Key_Return));
    // Only the claimed keys are recorded, in the order they were offered.
    EXPECT_EQ(accelerators->m_keys, std::vector<int>({Qt::Key_S, Qt::Key_F1, Qt::Key_Return, Qt::Key_Return}));
}
