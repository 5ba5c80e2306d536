// AuthoringApp: the start-up and shut-down of the authoring program, and the first look at every
// input message (the splash, then the main frame's shortcuts).
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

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
    // Offers the recovery copies left by a program that ended without saving; true when the author
    // recovered one, which is then shown in the camera view.
    bool OfferRecovery();
    // Offers the recovery copies first: a project recovered puts all of `paths` in the queue. Else
    // opens the first of `paths` now, in the camera view. Each of the others waits its turn: when
    // the main window is closed and the plug-ins let the close through (the project may go, its
    // save question answered), the next one opens in the camera view instead of the program ending.
    void OpenProjectsInTurn(const QStringList& paths);
    // The projects still waiting their turn.
    QStringList GetWaitingProjects() const;
    // Whether an input message was consumed before reaching any window.
    bool PreTranslateMessage(QObject* target, QEvent* message);

    CMainFrame* GetMainFrame() const { return m_pMainFrame; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LoadPlugins();
    void OpenNextProject();

    String m_appFolder;
    String m_objectLibrary;  // the path libQVObject.so was loaded from; empty if it was not
    CMainFrame* m_pMainFrame = nullptr;
    bool m_filterInstalled = false;
    // Watches the main window's close for the projects waiting their turn.
    std::unique_ptr<QObject> m_projectQueue;
    QStringList m_waitingProjects;
};

// Shows an error text in a modal box titled `title`; the framework's debugger calls it.
void ShowErrorNotice(const char* title, const char* text);
