/*
 * Tests how the standard menu manager inserts items into the main window's menu bar from a path.
 * Newline-separated segments descend into pop-ups by caption or by position, and the last segment
 * sets the insertion point. Command items get ids counting up from 101, while pop-ups and
 * separators return -1. The manager routes each id back to its handler for commands, update states
 * and prompt strings. Insertion needs a window marked as main that has a menu bar, and a failed
 * insertion spends no id.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "MenuTestSupport.h"
#include "menus/MenuManagerStdImpl.h"

namespace {

const char* const kSkeletonBar = "&File|&View|&Window|&Help";

class MenuManagerTest : public testing::Test {
  protected:
    SkeletonWindow m_window;
    Pointer<MenuManager> m_manager = new MenuManagerStdImpl;
    Pointer<RecordingHandler> m_handler = new RecordingHandler;

    // Commands pass the given item id and prompt, while pop-ups and separators use item id -1 and
    // no prompt.
    int AddCommand(const char* path, const char* text, int itemId = 1, const char* prompt = "")
    {
        return m_manager->AddMenuItem(itemId, path, text, m_handler.Get(), false, false, prompt);
    }
    int AddPopUp(const char* path, const char* text)
    {
        return m_manager->AddMenuItem(-1, path, text, m_handler.Get(), true, false, "");
    }
    int AddSeparator(const char* path)
    {
        return m_manager->AddMenuItem(-1, path, "", m_handler.Get(), false, true, "");
    }
    QMenuBar* Bar() { return m_window.menuBar(); }
};

// Each case adds one item to a fresh skeleton bar and compares the captions of one menu
// afterwards.
struct PathCase {
    const char* path;
    const char* text;
    enum { kCommand, kPopUp, kSeparator } kind;
    const char* menu;  // the pop-up of the bar to read afterwards; "" for the bar itself
    const char* expected;
};

TEST_F(MenuManagerTest, PathsResolveToPositionsOrCaptions)
{
    // "2" inserts before the third item and "0" goes first. "02" is neither a position nor a
    // caption, so it appends, as do "-1", out-of-range numbers, the empty path and "*".
    const PathCase cases[] = {
        {"2", "X", PathCase::kCommand, "", "&File|&View|X|&Window|&Help"},
        {"02", "X", PathCase::kCommand, "", "&File|&View|&Window|&Help|X"},
        {"0", "X", PathCase::kCommand, "", "X|&File|&View|&Window|&Help"},
        {"-1", "X", PathCase::kCommand, "", "&File|&View|&Window|&Help|X"},
        {"99", "X", PathCase::kCommand, "", "&File|&View|&Window|&Help|X"},
        {"", "X", PathCase::kCommand, "", "&File|&View|&Window|&Help|X"},
        {"*", "X", PathCase::kCommand, "", "&File|&View|&Window|&Help|X"},
        {"&Window", "&Control", PathCase::kPopUp, "", "&File|&View|&Control|&Window|&Help"},
        // Before the pop-up exists, descent stops at the bar and the item lands at its end.
        {"&Control\n*", "&Play\tEnter", PathCase::kCommand, "", "&File|&View|&Window|&Help|&Play\tEnter"},
        {"&File\nE&xit\tAlt+F4", "&New\tCtrl+N", PathCase::kCommand, "&File", "&New\tCtrl+N|E&xit\tAlt+F4"},
        // Captions compare with their "&" and "\t" parts.
        {"&File\nExit", "&New", PathCase::kCommand, "&File", "E&xit\tAlt+F4|&New"},
        {"&file\nE&xit\tAlt+F4", "&New", PathCase::kCommand, "", "&File|&View|&Window|&Help|&New"},
        {"&File\n0", "", PathCase::kSeparator, "&File", "-|E&xit\tAlt+F4"},
        {"&Window\n2", "Mid", PathCase::kCommand, "&Window",
         "&Cascade|Tile &Horizontally|Mid|Tile &Vertically|&Arrange Icons"},
        // A segment naming an item without a pop-up ends the descent there, before that item.
        {"&Help\n&About Solvane...\n*", "X", PathCase::kCommand, "&Help", "X|&About Solvane..."},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string("path \"") + c.path + "\"");
        SkeletonWindow window;
        // Clearing the mark on the fixture's window leaves this iteration's window as the one the
        // manager inserts into.
        m_window.setProperty(kMainWindowProperty, false);
        Pointer<MenuManager> manager = new MenuManagerStdImpl;
        const int id = manager->AddMenuItem(1, c.path, c.text, m_handler.Get(), c.kind == PathCase::kPopUp,
                                            c.kind == PathCase::kSeparator, "");
        // Each case uses a new manager, so its first command takes id 101.
        EXPECT_EQ(id, c.kind == PathCase::kCommand ? 101 : -1);
        const QWidget* menu = *c.menu ? static_cast<QWidget*>(PopUp(window.menuBar(), c.menu)) : window.menuBar();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Captions(menu), c.expected);
    }
}

TEST_F(MenuManagerTest, ANumberWrittenOtherwiseIsLookedUpAsCaption)
{
    // A caption "02" now exists, so the path "02" finds it and inserts before it instead of
    // appending.
    AddCommand("", "02");
    AddCommand("02", "before");
    EXPECT_EQ(Captions(Bar()), "&File|&View|&Window|&Help|before|02");
}

TEST_F(MenuManagerTest, OnlyCommandItemsTakeIdsFrom101)
{
    EXPECT_EQ(AddPopUp("&Window", "&Control"), -1);
    // The separator goes into the new &Control pop-up, ahead of the commands added after it.
    EXPECT_EQ(AddSeparator("&Control\n*"), -1);
    EXPECT_EQ(AddCommand("&Control\n*", "&Play\tEnter"), 101);
    EXPECT_EQ(AddCommand("&Control\n*", "&Play\tEnter"), 102);  // duplicates are not detected
    EXPECT_EQ(AddPopUp("&Window", "&Control"), -1);             // exists already: nothing is added
    // "&View" is already on the bar, so no pop-up is added and the next command lands at the end
    // of the existing one.
    EXPECT_EQ(AddPopUp("", "&View"), -1);
    EXPECT_EQ(AddCommand("&View\n*", "Camera\tCtrl+Q"), 103);
    EXPECT_EQ(Captions(Bar()), "&File|&View|&Control|&Window|&Help");
    EXPECT_EQ(Captions(PopUp(Bar(), "&Control")), "-|&Play\tEnter|&Play\tEnter");
    EXPECT_EQ(Captions(PopUp(Bar(), "&View")), "&Status Bar|Camera\tCtrl+Q");
}

TEST_F(MenuManagerTest, APopUpCaptionOfAPlainItemMakesANewPopUp)
{
    // "Plain" is a plain item of the bar: a pop-up of that caption is still a new one.
    EXPECT_EQ(AddCommand("", "Plain"), 101);
    EXPECT_EQ(AddPopUp("", "Plain"), -1);
    // The last bar action carries a menu, so the second "Plain" is a pop-up of its own.
    EXPECT_NE(QMenu::menuInAction(Bar()->actions().last()), nullptr);
    EXPECT_EQ(Captions(Bar()), "&File|&View|&Window|&Help|Plain|Plain");
}

TEST_F(MenuManagerTest, CommandsStatesAndPromptsReachTheOwner)
{
    Pointer<RecordingHandler> other = new RecordingHandler;
    const int first = AddCommand("", "One", 1, "Do one\nOne");
    const int second = m_manager->AddMenuItem(7, "", "Seven", other.Get(), false, false, "Do seven");

    m_manager->OnCommand(second);
    m_manager->OnCommand(first);
    // 100 is below the first id and second + 1 was never handed out, so neither reaches a handler.
    m_manager->OnCommand(100);
    m_manager->OnCommand(second + 1);
    // Each handler gets back its own item id, 1 and 7, not the ids the manager assigned.
    EXPECT_EQ(m_handler->m_performed, std::vector<int>({1}));
    EXPECT_EQ(other->m_performed, std::vector<int>({7}));

    QAction item("One");
    class ItemState : public virtual MenuItemState {
      public:
        explicit ItemState(QAction* item) : m_item(item) {}
        void SetCheck(bool) override {}
        void SetRadio(bool) override {}
        void Enable(bool enabled) override { m_item->setEnabled(enabled); }
        void* FindInterface(const char*) const override { return nullptr; }
        QAction* m_item;
    };
    // An unknown id leaves the state alone, while a known id lets its owner's handler decide, and
    // RecordingHandler disables the item.
    m_manager->OnUpdateCommand(999, Pointer<MenuItemState>(new ItemState(&item)));
    EXPECT_TRUE(item.isEnabled());
    m_manager->OnUpdateCommand(first, Pointer<MenuItemState>(new ItemState(&item)));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(m_handler->m_updated, std::vector<int>({1}));

    // The prompt comes back as registered, including its newline part, and an unknown id gives an
    // empty string.
    EXPECT_STREQ(m_manager->GetPromptString(first), "Do one\nOne");
    EXPECT_STREQ(m_manager->GetPromptString(second), "Do seven");
    EXPECT_STREQ(m_manager->GetPromptString(999), "");
}

TEST_F(MenuManagerTest, AChosenItemSendsItsCommandToTheMainWindow)
{
    const int id = AddCommand("&File\n0", "&New\tCtrl+N");
    // Triggering the action delivers the manager's id, not the handler's item id, to the main
    // window.
    PopUp(Bar(), "&File")->actions().at(0)->trigger();
    EXPECT_EQ(m_window.m_commands, std::vector<int>({id}));
}

TEST_F(MenuManagerTest, WithoutMainWindowOrMenuBarNothingIsInsertedAndTheHandlerIsLetGo)
{
    // The count is taken so the test can confirm that failed insertions do not keep a reference to
    // the handler.
    const int held = m_handler->GetRefCount();
    {
        QMainWindow bare;  // marked as the main window, but without a menu bar
        m_window.setProperty(kMainWindowProperty, false);
        bare.setProperty(kMainWindowProperty, true);
        EXPECT_EQ(AddCommand("", "X"), -1);
        EXPECT_EQ(bare.menuWidget(), nullptr);
    }
    EXPECT_EQ(AddCommand("", "X"), -1);  // no main window at all
    EXPECT_EQ(m_handler->GetRefCount(), held);
    // The failed insertions left no prompt under 101.
    EXPECT_STREQ(m_manager->GetPromptString(101), "");
    m_window.setProperty(kMainWindowProperty, true);
    // The first insertion that succeeds still receives 101.
    EXPECT_EQ(AddCommand("", "X"), 101);  // no id was spent on the failures
}

}  // namespace
