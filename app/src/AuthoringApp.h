// AuthoringApp: the start-up and shut-down of the authoring program, and the first look at every
// input message (the splash, then the main frame's shortcuts).
#pragma once

#include <QObject>

#include "TarnString.h"

class CMainFrame;

class AuthoringApp : public QObject {
  public:
    // `appFolder` ends in "/" and holds libQVObject.so and the "Plugins" folder.
    explicit AuthoringApp(const String& appFolder);
    ~AuthoringApp() override;

    // Brings up the debugger, the main frame and splash, loads and initialises every plug-in and
    // shows the frame maximised; it returns once the frame is drawn on the screen. False ends the
    // program.
    bool InitInstance();
    // Takes the main window away, then every shared object, the plug-ins and libQVObject.so.
    void ExitInstance();
    // Opens a project through the shared "Project" (the command line's project) and puts it first in
    // the recent list; false when it could not be opened.
    bool OpenProjectFile(const String& path);
    // Shows the stage in the camera view, as View > Camera does; false without that menu item.
    bool ShowCameraView();
    // Whether an input message was consumed before reaching any window.
    bool PreTranslateMessage(QObject* target, QEvent* message);

    CMainFrame* GetMainFrame() const { return m_pMainFrame; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LoadPlugins();

    String m_appFolder;
    String m_objectLibrary;  // the path libQVObject.so was loaded from; empty if it was not
    CMainFrame* m_pMainFrame = nullptr;
    bool m_filterInstalled = false;
};

// Shows an error text in a modal box titled `title`; the framework's debugger calls it.
void ShowErrorNotice(const char* title, const char* text);
