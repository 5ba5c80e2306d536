#include "AuthoringApp.h"

#include <unistd.h>

#include <QActionEvent>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "AtelierSettings.h"
#include "AtelierWindow.h"
#include "MainFrame.h"
#include "Player.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "ProjectRecovery.h"
#include "SharedObjects.h"
#include "SplashDebugger.h"
#include "SplashWnd.h"
#include "Tarn.h"

namespace {

const char* const kObjectLibrary = "libQVObject.so";

void SetStatus(const String& text)
{
    SplashWnd::SetStatusLine(QString::fromUtf8(text.c_str()));
}

// The splash screen's status line follows the loading of the plug-in folder.
class SplashProgress : public PluginFolderProgress {
  public:
    void LoadingModule(const String& fileName) override { SetStatus(String("Loading Plugins/") + fileName + "..."); }
    void InitialisingSingletons() override { SetStatus("Initialising static instance plugins..."); }
    void RedirectingInterfaces() override { SetStatus("Redirecting plugin interfaces..."); }
};

Pointer<Debugger> NewDebuggerOfClass(const RTTIClass* cls)
{
    return Pointer<Debugger>(static_cast<Debugger*>(cls->CreateObject(Debugger::kInterfaceName)));
}

// Refuses the main window's close while a project waits its turn, and opens that project instead. It
// is installed before the plug-ins, so it sees the close only once theirs have let it through.
class ProjectQueue : public QObject {
  public:
    explicit ProjectQueue(std::function<bool()> openNext) : m_openNext(std::move(openNext)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !event->isAccepted() || !m_openNext())
            return QObject::eventFilter(watched, event);
        event->ignore();
        return true;
    }

  private:
    std::function<bool()> m_openNext;  // false when no project waits
};

// Whether `object` is `frame` or lies below it (pop-up menus are windows of their own, so this
// follows the object tree rather than the widget tree).
bool IsOwnedBy(const QObject* object, const QObject* frame)
{
    for (; object; object = object->parent()) {
        if (object == frame) return true;
    }
    return false;
}

// How long a window just shown may take to be put on the screen before we go on without it.
constexpr int kExposeWaitMilliseconds = 2000;

// Paints a window that was just shown before returning. Qt paints only what the window system has
// exposed, which it does a moment after the window is shown: wait for that, so the window is on the
// screen before the next long task (opening a project) keeps the program from its event loop.
// Input that arrives meanwhile waits its turn.
void RepaintOnceExposed(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (handle && !handle->isExposed()) {
        QEventLoop loop;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (handle->isExposed() || waited.elapsed() >= kExposeWaitMilliseconds) loop.quit();
        });
        poll.start(1);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Once exposed, the window has painted itself; this is for a window system that never says so.
    if (!handle || !handle->isExposed()) window->repaint();
}

}  // namespace

void ShowErrorNotice(const char* title, const char* text)
{
    if (!qApp) return;
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(title), QString::fromUtf8(text), QMessageBox::Ok,
                    GetMainWindow());
    // Module names and messages are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

AuthoringApp::AuthoringApp(const String& appFolder) : m_appFolder(appFolder) {}

AuthoringApp::~AuthoringApp()
{
    if (m_filterInstalled) qApp->removeEventFilter(this);
}

bool AuthoringApp::InitInstance()
{
    DefaultDebugger::SetModalNotice(&ShowErrorNotice);
    SplashWnd::EnableSplashScreen(true);
    Tarn::SetDebugger(NewDebuggerOfClass(RTTIClass::FindClass("DefaultDebugger")));

    m_pMainFrame = new CMainFrame;
    if (!m_pMainFrame->Create()) return false;
    m_projectQueue = std::make_unique<ProjectQueue>([this] {
        if (m_waitingProjects.isEmpty()) return false;
        // After the close event: opening may show boxes of its own.
        QTimer::singleShot(0, this, [this] { OpenNextProject(); });
        return true;
    });
    m_pMainFrame->installEventFilter(m_projectQueue.get());
    qApp->installEventFilter(this);
    m_filterInstalled = true;

    const Pointer<Debugger> startupDebugger = Tarn::GetDebugger();
    Tarn::SetDebugger(Pointer<Debugger>(new SplashDebugger(startupDebugger)));

    SetStatus(String("Loading ") + kObjectLibrary + "...");
    // Its classes are only ever created by name; where it is missing, that creation reports it.
    const String objectLibrary = m_appFolder + kObjectLibrary;
    if (Tarn::LoadLibrary(objectLibrary)) m_objectLibrary = objectLibrary;

    LoadPlugins();

    SetStatus("Initialisation completed.\nPress any key to continue...");
    Tarn::GetDebugger()->Print("%s", "");

    // A fresh debugger of the start-up debugger's class; the splash debugger goes with it.
    Tarn::SetDebugger(NewDebuggerOfClass(startupDebugger->GetClass()));

    m_pMainFrame->showMaximized();
    // No window manager keeps the owned splash above its owner for us.
    if (SplashWnd* splash = SplashWnd::GetCurrent()) splash->raise();
    RepaintOnceExposed(m_pMainFrame);
    return true;
}

void AuthoringApp::LoadPlugins()
{
    const String folder = m_appFolder + "Plugins/";
    // Modules are loaded from their own folder, made current for good, so each is named by its file
    // name alone. A missing folder is not reported: it simply offers no plug-ins.
    SplashProgress progress;
    LoadPluginFolder(chdir(folder.c_str()) == 0 ? String() : folder, kEveryPluginList, &progress);
}

void AuthoringApp::ExitInstance()
{
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    // The window goes first: its menus hold connections into the plug-ins' code.
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    m_projectQueue.reset();
    m_waitingProjects.clear();
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    if (!m_objectLibrary.IsEmpty()) {
        Tarn::UnloadLibrary(m_objectLibrary);
        m_objectLibrary = String();
    }
    DefaultDebugger::SetModalNotice(nullptr);
}

bool AuthoringApp::OpenProjectFile(const String& path)
{
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    if (!project) {
        Tarn::GetDebugger()->ErrorOut("Unable to open %s: no loaded plug-in provides the project.\n", path.c_str());
        return false;
    }
    // The project reports its own failures. Like File > Open, the player then starts at frame 1, so
    // that every instance shows its values for it, and the project heads the recent list.
    const bool opened = project->OpenProject(Pointer<QVFile>(), path);
    if (opened) AddRecentProject(QFile::decodeName(path.c_str()));
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName)) player->SetFrame(1);
    return opened;
}

bool AuthoringApp::OfferRecovery()
{
    const Pointer<ProjectRecovery> recovery = GetSharedInterface<ProjectRecovery>(kProjectRecoveryName);
    if (!recovery || !recovery->OfferRecovery()) return false;
    ShowCameraView();
    return true;
}

void AuthoringApp::OpenProjectsInTurn(const QStringList& paths)
{
    m_waitingProjects = paths;
    if (!OfferRecovery()) OpenNextProject();
}

QStringList AuthoringApp::GetWaitingProjects() const
{
    return m_waitingProjects;
}

void AuthoringApp::OpenNextProject()
{
    if (m_waitingProjects.isEmpty()) return;
    const QString path = m_waitingProjects.takeFirst();
    OpenProjectFile(path.toLocal8Bit().constData());
    ShowCameraView();
}

bool AuthoringApp::ShowCameraView()
{
    if (!m_pMainFrame) return false;
    // The item belongs to a plug-in: it is found by its caption, as the user finds it.
    for (QAction* popUp : m_pMainFrame->menuBar()->actions()) {
        if (popUp->text() != "&View" || !popUp->menu()) continue;
        for (QAction* item : popUp->menu()->actions()) {
            if (item->text() == "Camera\tCtrl+Q") {
                item->trigger();
                return true;
            }
        }
    }
    return false;
}

bool AuthoringApp::PreTranslateMessage(QObject* target, QEvent* message)
{
    if (SplashWnd::PreTranslateAppMessage(message)) return true;
    // Shortcuts belong to the main frame, whose scene views may have native windows of their own:
    // keys typed into a dialog or a menu stay there.
    QWindow* window = qobject_cast<QWindow*>(target);
    while (window && window->parent()) window = window->parent();
    if (m_pMainFrame && window && window == m_pMainFrame->windowHandle())
        return m_pMainFrame->PreTranslateMessage(message);
    return false;
}

bool AuthoringApp::eventFilter(QObject* watched, QEvent* event)
{
    // Pop-ups that plug-ins add to the menu bar get the frame's item updates and prompts.
    if (event->type() == QEvent::ActionAdded && m_pMainFrame && IsOwnedBy(watched, m_pMainFrame)) {
        if (QMenu* menu = QMenu::menuInAction(static_cast<QActionEvent*>(event)->action()))
            m_pMainFrame->WatchMenu(menu);
        return false;
    }
    // An input message reaches the application once through its window object before it is
    // passed on to the widgets: that is where we look at it, once.
    if (!watched->isWindowType()) return false;
    return PreTranslateMessage(watched, event);
}
