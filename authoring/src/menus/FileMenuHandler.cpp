/*
 * Registers the File menu's items and carries out its commands on the shared Project. Each command
 * first ends any test run, so what is saved or replaced is the authored project, and New and Open
 * then put the player back on frame 1. Saving goes through SaveProject, which falls back to
 * SaveProjectAs for an untitled or recovered project. On success, both mark the edit history saved
 * and add the path to the recent list. Generate EXE and Export Movie save first and then work from
 * the saved file, while a CloseGuard on the main window sends every close through
 * MayReplaceProject.
 */
#include "FileMenuHandler.h"

#include <QCloseEvent>
#include <QFile>

#include "AtelierSettings.h"
#include "AtelierWindow.h"
#include "MenuRegistration.h"
#include "Player.h"
#include "Project.h"
#include "SharedObjects.h"
#include "VirtualKeys.h"
#include "project/EditHistory.h"
#include "project/RecoveryCopies.h"
#include "project/TestRun.h"
#include "publish/MovieExport.h"
#include "publish/ViewerGeneration.h"
#include "views/SceneViews.h"
#include "windows/FileDialogs.h"
#include "windows/MDIChildWnd.h"
#include "windows/SaveQuestion.h"
#include "windows/WaitCursor.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(FileMenuHandler, MenuHandler, FileMenuHandler, StaticInstancePlugin, BasePlugin);

namespace {

constexpr const char* kFileMenu = "&File\nE&xit\tAlt+F4";
constexpr const char* kRecentMenu = "&File\nRecent &Projects\n*";
constexpr const char* kRecentPrompt = "Open this project\nOpen Recent Project";

// Item ids kRecentProject + 0 to + 7 carry the placeholder texts &1 to &8, which UpdateMenuItem
// replaces with captions of recent paths or hides.
const MenuItemSpec kItems[] = {
    {.itemId = FileMenuHandler::kNew,
     .path = kFileMenu,
     .text = "&New\tCtrl+N",
     .prompt = "Create a new Solvane project\nNew (Ctrl+N)",
     .shortcutFlags = kAccelVirtualKey | kAccelNoInvert | kAccelControl,
     .shortcutKey = 'N'},
    {.itemId = FileMenuHandler::kOpen,
     .path = kFileMenu,
     .text = "&Open\tCtrl+O",
     .prompt = "Open a Solvane project from disk\nOpen (Ctrl+O)",
     .shortcutFlags = kAccelVirtualKey | kAccelNoInvert | kAccelControl,
     .shortcutKey = 'O'},
    {.itemId = FileMenuHandler::kSave,
     .path = kFileMenu,
     .text = "&Save\tCtrl+S",
     .prompt = "Save this Solvane project to disk\nSave (Ctrl+S)",
     .shortcutFlags = kAccelVirtualKey | kAccelNoInvert | kAccelControl,
     .shortcutKey = 'S'},
    {.itemId = FileMenuHandler::kSaveAs,
     .path = kFileMenu,
     .text = "Save &As\tCtrl+Shift+S",
     .prompt = "Save this Solvane project under a different filename\nSave As (Ctrl+Shift+S)",
     .shortcutFlags = kAccelVirtualKey | kAccelNoInvert | kAccelControl | kAccelShift,
     .shortcutKey = 'S'},
    {.path = kFileMenu, .separator = true},
    {.itemId = FileMenuHandler::kGenerateExe,
     .path = kFileMenu,
     .text = "Generate EXE",
     .prompt = "Generates an executable file for this project\nGenerate EXE"},
    {.itemId = FileMenuHandler::kExportMovie,
     .path = kFileMenu,
     .text = "Export &Movie...",
     .prompt = "Renders this project as a movie file with its sound\nExport Movie"},
    {.path = kFileMenu, .separator = true},
    {.path = kFileMenu, .text = "Recent &Projects", .popUp = true},
    {.itemId = FileMenuHandler::kRecentProject + 0, .path = kRecentMenu, .text = "&1", .prompt = kRecentPrompt},
    {.itemId = FileMenuHandler::kRecentProject + 1, .path = kRecentMenu, .text = "&2", .prompt = kRecentPrompt},
    {.itemId = FileMenuHandler::kRecentProject + 2, .path = kRecentMenu, .text = "&3", .prompt = kRecentPrompt},
    {.itemId = FileMenuHandler::kRecentProject + 3, .path = kRecentMenu, .text = "&4", .prompt = kRecentPrompt},
    {.itemId = FileMenuHandler::kRecentProject + 4, .path = kRecentMenu, .text = "&5", .prompt = kRecentPrompt},
    {.itemId = FileMenuHandler::kRecentProject + 5, .path = kRecentMenu, .text = "&6", .prompt = kRecentPrompt},
    {.itemId = FileMenuHandler::kRecentProject + 6, .path = kRecentMenu, .text = "&7", .prompt = kRecentPrompt},
    {.itemId = FileMenuHandler::kRecentProject + 7, .path = kRecentMenu, .text = "&8", .prompt = kRecentPrompt},
    {.path = kFileMenu, .separator = true},
};
// The two checks keep the recent items' id range matched to the eight entries above and clear of
// kExportMovie, so the range tests in UpdateMenuItem and OnMenuItem never catch another command;
// with kRecentProject = 6 the range ends at 13 and kExportMovie is 14.
static_assert(kMaxRecentProjects == 8, "one item for each recent project");
static_assert(FileMenuHandler::kExportMovie >= FileMenuHandler::kRecentProject + kMaxRecentProjects,
              "the recent projects' items come before the items after them");

// What is saved, replaced or generated from is the project as authored, never a test run's.
void StopPlayback()
{
    EndTestRun();
}

void RewindPlayer()
{
    // Player frames start at 1; with no shared player nothing happens.
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName)) player->SetFrame(1);
}

String FileNameOf(const QString& path)
{
    // Converts to the file system's local 8-bit encoding, the form the project's String paths
    // take; SaveProject turns such a path back with QFile::decodeName.
    return QFile::encodeName(path).constData();
}

void MarkSaved()
{
    if (EditHistory* history = EditHistory::Get()) history->MarkSaved();
}

// Lets the main window close (File > Exit, the window's close button) only once the project may go.
class CloseGuard : public QObject {
  public:
    explicit CloseGuard(FileMenuHandler& handler) : m_handler(handler) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a close that is still accepted is questioned, so one already refused elsewhere does
        // not ask the author; ignoring the event and returning true keeps the window open when the
        // author cancels or the save fails.
        if (event->type() == QEvent::Close && event->isAccepted() && !m_handler.MayReplaceProject()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    FileMenuHandler& m_handler;
};

}  // namespace

FileMenuHandler::~FileMenuHandler()
{
    // Uninitialise only resets the guard, so running it again after an earlier Uninitialise does
    // nothing more.
    Uninitialise();
}

void FileMenuHandler::Initialise()
{
    RegisterMenuItems(this, kItems);
    // Without a main window no guard is made, and closing is not asked about.
    if (QMainWindow* window = GetMainWindow()) {
        m_closeGuard = std::make_unique<CloseGuard>(*this);
        window->installEventFilter(m_closeGuard.get());
    }
}

void FileMenuHandler::Uninitialise()
{
    // A destroyed filter leaves the window's list by itself.
    m_closeGuard.reset();
}

Array<String> FileMenuHandler::GetDependencies()
{
    Array<String> names;
    names.Add(MenuManager::kInterfaceName);
    names.Add(AcceleratorManager::kInterfaceName);
    names.Add(Project::kInterfaceName);
    return names;
}

void FileMenuHandler::UpdateMenuItem(int itemId, Pointer<MenuItemState> state)
{
    // Item ids map to recent-list indexes: kRecentProject + 2, that is 8, gives index 2, and every
    // other item gives an index outside 0 to 7 and is left as it is.
    const int index = itemId - kRecentProject;
    if (!state || index < 0 || index >= kMaxRecentProjects) return;
    // The list is read again on every update, so the menu follows additions and removals made
    // since it was last shown.
    const QStringList recent = RecentProjects();
    if (index < recent.size()) {
        state->Show(true);
        state->Enable(true);
        state->SetText(RecentProjectCaption(index, recent[index]).toUtf8().constData());
    } else {
        // The first item says that there is nothing yet rather than leaving an empty menu.
        state->Show(index == 0);
        state->Enable(false);
        if (index == 0) state->SetText("(none)");
    }
}

void FileMenuHandler::OnMenuItem(int itemId)
{
    // Recent items are handled before the switch because their ids form a range, not single cases.
    if (itemId >= kRecentProject && itemId < kRecentProject + kMaxRecentProjects) {
        OpenRecentProject(itemId - kRecentProject);
        return;
    }
    switch (itemId) {
        case kNew:
            NewProject();
            break;
        case kOpen:
            OpenProject();
            break;
        case kSave:
            SaveProject();
            break;
        case kSaveAs:
            SaveProjectAs();
            break;
        case kGenerateExe:
            GenerateExe();
            break;
        case kExportMovie:
            ExportMovie();
            break;
        default:
            break;
    }
}

bool FileMenuHandler::MayReplaceProject()
{
    StopPlayback();
    const EditHistory* history = EditHistory::Get();
    // Without an edit history the project counts as unmodified and may go.
    if (!history || !history->IsModified()) return true;
    switch (AskSaveChanges()) {
        case SaveAnswer::kSave:
            // A failed save, or a Save As the author cancels from SaveProject's fallback, returns
            // false and so keeps the project.
            return SaveProject();
        case SaveAnswer::kDiscard:
            return true;
        case SaveAnswer::kCancel:
            break;
    }
    return false;
}

void FileMenuHandler::NewProject()
{
    if (!MayReplaceProject()) return;
    if (const Pointer<Project> project = GetSharedInterface<Project>(kProjectName)) project->NewProject();
    RewindPlayer();
}

void FileMenuHandler::OpenProject()
{
    if (!MayReplaceProject()) return;
    const QString path = AskOpenFileName(kProjectFilter, kProjectExtension);
    // An empty path means the author cancelled the file dialog; the current project stays even
    // though it was already allowed to go.
    if (path.isEmpty()) return;
    OpenProjectFile(path);
}

void FileMenuHandler::OpenRecentProject(int index)
{
    const QStringList recent = RecentProjects();
    // The index is checked against the list as it is now, before anything is asked, so an item
    // that no longer has a path does nothing.
    if (index >= recent.size() || !MayReplaceProject()) return;
    // A project that cannot be opened any more leaves the list.
    if (!OpenProjectFile(recent[index])) RemoveRecentProject(recent[index]);
}

bool FileMenuHandler::OpenProjectFile(const QString& path)
{
    bool opened = false;
    if (const Pointer<Project> project = GetSharedInterface<Project>(kProjectName)) {
        const WaitCursor wait;
        opened = project->OpenProject(Pointer<QVFile>(), FileNameOf(path));
    }
    // Only a path that opened joins the recent list; the player is rewound either way.
    if (opened) AddRecentProject(path);
    RewindPlayer();
    return opened;
}

bool FileMenuHandler::SaveProject()
{
    StopPlayback();
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    if (!project) return false;
    const String path = project->GetProjectPath();
    // A project recovered from a copy is untitled until the author names it.
    if (path.IsEmpty() || IsRecoveryCopy(QFile::decodeName(path.c_str()))) return SaveProjectAs();
    bool saved = false;
    {
        // The wait cursor lasts only for the save itself and ends before the windows are
        // refreshed.
        const WaitCursor wait;
        saved = project->SaveProject(Pointer<QVFile>(), path);
    }
    if (saved) {
        MarkSaved();
        AddRecentProject(QFile::decodeName(path.c_str()));
    }
    // The document windows are refreshed whether or not the save succeeded.
    UpdateAllMDIChildWindows();
    return saved;
}

bool FileMenuHandler::SaveProjectAs()
{
    StopPlayback();
    const QString path = AskSaveFileName(kProjectFilter, kProjectExtension);
    // A cancelled dialog counts as not saved, which in turn stops MayReplaceProject, GenerateExe
    // and ExportMovie.
    if (path.isEmpty()) return false;
    bool saved = false;
    if (const Pointer<Project> project = GetSharedInterface<Project>(kProjectName)) {
        const WaitCursor wait;
        saved = project->SaveProject(Pointer<QVFile>(), FileNameOf(path));
    }
    if (saved) {
        MarkSaved();
        AddRecentProject(path);
    }
    UpdateAllMDIChildWindows();
    return saved;
}

void FileMenuHandler::GenerateExe()
{
    StopPlayback();
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    if (!project) return;
    // A viewer is made from the project as saved: one that could not be saved (the project has
    // said why) or that has no file yet (the user cancelled) makes none.
    if (!SaveProject() || project->GetProjectPath().IsEmpty()) return;
    // The path is read after the save, so a name just chosen through Save As is the one used.
    GenerateViewer(project->GetProjectPath().c_str());
}

void FileMenuHandler::ExportMovie()
{
    StopPlayback();
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    if (!project) return;
    // The movie is rendered from the project as saved, like a generated viewer.
    if (!SaveProject() || project->GetProjectPath().IsEmpty()) return;
    // The movie is as big as the camera view by default.
    QSize viewSize;
    if (QMainWindow* window = GetMainWindow()) {
        // findChildren searches all descendants, and the first CameraView found sets the size.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!dynamic_cast<CameraView*>(widget)) continue;
            viewSize = widget->size();
            break;
        }
    }
    ::ExportMovie(project->GetProjectPath().c_str(), viewSize);
}
