/*
 * Puts New, Open, Save, Save As and Generate EXE into the main window's File menu and carries them
 * out on the shared project. Every command first stops a running player timer. New and Open then
 * move the player to frame 1, and saves repaint all open document windows so they show the saved
 * project. Generate EXE only reports that it is unavailable.
 */
#include "FileMenuHandler.h"

#include <QFile>

#include <iterator>
#include "AtelierDialogs.h"
#include "MDIChildWnd.h"

#include "MenuRegistration.h"
#include "Player.h"
#include "Project.h"
#include "SharedObjects.h"
#include "VirtualKeys.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(FileMenuHandler, MenuHandler, FileMenuHandler, StaticInstancePlugin, BasePlugin)

namespace {

// The path descends into the "&File" pop-up and inserts each item before its "E&xit\tAlt+F4" item;
// if no item has that exact caption, the item is appended.
constexpr const char* kFileMenu = "&File\nE&xit\tAlt+F4";

// Entries with id -1 are separators. Each prompt is "status text\nshort name". The last two fields
// give the accelerator: for example, Ctrl+Shift+S is the control and shift flags with the virtual
// key 'S'.
const MenuItemSpec kItems[] = {
    {FileMenuHandler::kNew, kFileMenu, "&New\tCtrl+N", false, false, "Create a new Solvane project\nNew (Ctrl+N)",
     kAccelVirtualKey | kAccelNoInvert | kAccelControl, 'N'},
    {FileMenuHandler::kOpen, kFileMenu, "&Open\tCtrl+O", false, false,
     "Open a Solvane project from disk\nOpen (Ctrl+O)", kAccelVirtualKey | kAccelNoInvert | kAccelControl, 'O'},
    {FileMenuHandler::kSave, kFileMenu, "&Save\tCtrl+S", false, false,
     "Save this Solvane project to disk\nSave (Ctrl+S)", kAccelVirtualKey | kAccelNoInvert | kAccelControl, 'S'},
    {FileMenuHandler::kSaveAs, kFileMenu, "Save &As\tCtrl+Shift+S", false, false,
     "Save this Solvane project under a different filename\nSave As (Ctrl+Shift+S)",
     kAccelVirtualKey | kAccelNoInvert | kAccelControl | kAccelShift, 'S'},
    {-1, kFileMenu, "", false, true, "", 0, 0},
    {FileMenuHandler::kGenerateExe, kFileMenu, "Generate EXE", false, false,
     "Generates an executable file for this project\nGenerate EXE", 0, 0},
    {-1, kFileMenu, "", false, true, "", 0, 0},
};

void StopPlayback()
{
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    // A timer that is missing or already stopped is left as it is.
    if (timer && timer->IsRunning()) timer->Stop();
}

void RewindPlayer()
{
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName)) player->SetFrame(1);
}

String FileNameOf(const QString& path)
{
    // Turns the dialog's path into the local 8-bit file-name encoding that the project interface
    // takes.
    return QFile::encodeName(path).constData();
}

}  // namespace

void FileMenuHandler::Initialise()
{
    RegisterMenuItems(this, kItems, static_cast<int>(std::size(kItems)));
}

Array<String> FileMenuHandler::GetDependencies()
{
    Array<String> names;
    names.Add(MenuManager::kInterfaceName);
    names.Add(AcceleratorManager::kInterfaceName);
    names.Add(Project::kInterfaceName);
    return names;
}

void FileMenuHandler::OnMenuItem(int itemId)
{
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
            StopPlayback();
            ShowNotAvailable("Generate EXE", "Generating a standalone viewer is not available yet in this version.");
            break;
        default:
            break;
    }
}

void FileMenuHandler::NewProject()
{
    StopPlayback();
    if (const Pointer<Project> project = GetSharedInterface<Project>(kProjectName)) project->NewProject();
    RewindPlayer();
}

void FileMenuHandler::OpenProject()
{
    StopPlayback();
    const QString path = AskOpenFileName(kProjectFilter, kProjectExtension);
    // An empty path ends the command before the project or the player are touched.
    if (path.isEmpty()) return;
    if (const Pointer<Project> project = GetSharedInterface<Project>(kProjectName)) {
        // The project reports its own failures.
        const WaitCursor wait;
        project->OpenProject(Pointer<QVFile>(), FileNameOf(path));
    }
    RewindPlayer();
}

void FileMenuHandler::SaveProject()
{
    StopPlayback();
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    if (!project) return;
    const String path = project->GetProjectPath();
    // A project that has never been saved has no path, so Save falls through to Save As, which
    // asks for one.
    if (path.IsEmpty()) {
        SaveProjectAs();
        return;
    }
    {
        // The block ends the wait cursor before the windows are repainted.
        const WaitCursor wait;
        project->SaveProject(Pointer<QVFile>(), path);
    }
    UpdateAllMDIChildWindows();
}

void FileMenuHandler::SaveProjectAs()
{
    StopPlayback();
    const QString path = AskSaveFileName(kProjectFilter, kProjectExtension);
    if (path.isEmpty()) return;
    if (const Pointer<Project> project = GetSharedInterface<Project>(kProjectName)) {
        const WaitCursor wait;
        project->SaveProject(Pointer<QVFile>(), FileNameOf(path));
    }
    UpdateAllMDIChildWindows();
}
