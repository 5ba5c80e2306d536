#include <gtest/gtest.h>

#include <QAction>

#include "InkwellPlugins.h"
#include "MenuTestSupport.h"
#include "PluginFolder.h"
#include "TimeLine.h"

// The real menu manager of the authoring module puts the Text command where authors look for it,
// and routes it back to the text module.
TEST(InsertMenu, TextSitsInAnInsertMenuBeforeWindowAndInsertsAText)
{
    auto* window = new SkeletonWindow;
    UseDefaultDebugger();
    ASSERT_NO_FATAL_FAILURE(LoadPluginModules(
        {AppPluginPath("SolvaneCore.so"), AppPluginPath("Atelier.so"), AppPluginPath("Inkwell.so")}, kEveryPluginList));

    EXPECT_EQ(Captions(window->menuBar()), "&File|&Edit|&View|&Control|I&nsert|&Window|&Help");
    QMenu* insert = PopUp(window->menuBar(), "I&nsert");
    ASSERT_NE(insert, nullptr);
    // The authoring module's items come first: its handler is initialised before the text module's.
    ASSERT_EQ(Captions(insert), "Cast Member|Frame Script|Light|Text");
    insert->actions()[3]->trigger();
    ASSERT_EQ(window->m_commands.size(), 1u);
    {
        Pointer<MenuManager> menus = GetSharedInterface<MenuManager>(kMenuManagerName);
        const int command = window->m_commands[0];
        EXPECT_STREQ(menus->GetPromptString(command), "Insert a text into the scene\nInsert Text");
        menus->OnCommand(command);
        Array<Pointer<Instance>>& instances = GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1);
        ASSERT_EQ(instances.GetSize(), 1);
        EXPECT_EQ(Value(instances[0], "Text"), "Text");
    }
    // The window goes first: its menus hold connections into the authoring module's code.
    delete window;
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
}
