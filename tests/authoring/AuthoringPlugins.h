// The real core and authoring plug-ins under a main window with a document area and a stand-in
// timer, as the program has them; made once for all the tests of a program (after the application
// exists).
#pragma once

#include <QTest>

#include "AuthoringFakes.h"
#include "PluginEnvironment.h"

struct AuthoringPlugins {
    AuthoringPlugins()
    {
        m_window = new DocumentWindow;
        UseDefaultDebugger();
        LoadPluginModules({AppPluginPath("SolvaneCore.so"), AppPluginPath("Atelier.so")},
                          kAuthoringPluginList | kProjectorPluginList);
        // Without a window manager nobody activates the window: we do, so that it has the keyboard.
        m_window->activateWindow();
        m_active = QTest::qWaitForWindowActive(m_window);
        m_timer = new FakePlayerTimer;
        GetSharedObjects().AddObject(Pointer<SharedObject>(m_timer.Get()));
    }
    ~AuthoringPlugins()
    {
        // The windows go first: they hold handlers made by the authoring module.
        delete m_window;
        m_timer = nullptr;
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }

    bool m_active = false;
    DocumentWindow* m_window = nullptr;
    Pointer<FakePlayerTimer> m_timer;
};
