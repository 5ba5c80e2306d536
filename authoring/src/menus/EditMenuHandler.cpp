/*
 * Registers the Edit menu items and carries them out on the time line's selection and the
 * clipboard. UpdateMenuItem enables items from the edit history, the clipboard's format and the
 * selection, and writes the undo and redo step names into their texts. OnMenuItem runs Undo, Redo
 * and Copy at any time, but runs the commands that change the time line only while nothing plays.
 * Copy serialises the selection with WriteClip onto the clipboard under kClipMimeType. Paste reads
 * it back with ReadClip and inserts it at the player's frame on the selected track. Cut, Paste,
 * Duplicate and Delete report a successful change through NotifyProjectEdited with a step name.
 */
#include "EditMenuHandler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>
#include <QStatusBar>

#include <map>
#include <string>
#include <vector>

#include "AtelierWindow.h"
#include "MenuRegistration.h"
#include "Player.h"
#include "SharedObjects.h"
#include "VirtualKeys.h"
#include "project/ClipRecord.h"
#include "project/EditHistory.h"
#include "project/ProjectEdits.h"
#include "project/TestRun.h"
#include "timeline/TimeLineCommands.h"
#include "timeline/TimeLineSelection.h"
#include "timeline/TimeLineWindow.h"
#include "windows/MDIChildWnd.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(EditMenuHandler, MenuHandler, EditMenuHandler, StaticInstancePlugin, BasePlugin);

namespace {

constexpr const char* kEditMenu = "&Edit\n*";
constexpr uint8_t kCtrlKey = kAccelVirtualKey | kAccelNoInvert | kAccelControl;

const MenuItemSpec kItems[] = {
    // Between File and View, as in every editor.
    {.path = "&View", .text = "&Edit", .popUp = true},
    {.itemId = EditMenuHandler::kUndo,
     .path = kEditMenu,
     .text = "&Undo\tCtrl+Z",
     .prompt = "Undo the last action\nUndo (Ctrl+Z)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'Z'},
    {.itemId = EditMenuHandler::kRedo,
     .path = kEditMenu,
     .text = "&Redo\tCtrl+Y",
     .prompt = "Redo the previously undone action\nRedo (Ctrl+Y)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'Y'},
    {.path = kEditMenu, .separator = true},
    {.itemId = EditMenuHandler::kCut,
     .path = kEditMenu,
     .text = "Cu&t\tCtrl+X",
     .prompt = "Cut the selection and put it on the clipboard\nCut (Ctrl+X)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'X'},
    {.itemId = EditMenuHandler::kCopy,
     .path = kEditMenu,
     .text = "&Copy\tCtrl+C",
     .prompt = "Copy the selection to the clipboard\nCopy (Ctrl+C)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'C'},
    {.itemId = EditMenuHandler::kPaste,
     .path = kEditMenu,
     .text = "&Paste\tCtrl+V",
     .prompt = "Insert the clipboard's contents at the current frame\nPaste (Ctrl+V)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'V'},
    {.itemId = EditMenuHandler::kDuplicate,
     .path = kEditMenu,
     .text = "D&uplicate\tCtrl+D",
     .prompt = "Copy the selection just after itself\nDuplicate (Ctrl+D)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'D'},
    // Del has no shortcut here: the key goes to the window that has the focus, whose own handler
    // deletes what that window shows selected.
    {.itemId = EditMenuHandler::kDelete,
     .path = kEditMenu,
     .text = "&Delete\tDel",
     .prompt = "Delete the selection\nDelete (Del)"},
    {.path = kEditMenu, .separator = true},
    {.itemId = EditMenuHandler::kSelectAll,
     .path = kEditMenu,
     .text = "Select &All\tCtrl+A",
     .prompt = "Select every instance of the time line\nSelect All (Ctrl+A)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'A'},
};

// Tells the author in the status bar why a command did nothing.
void ShowStatus(const QString& text)
{
    // The message stays in the status bar for 5000 ms, that is five seconds.
    if (QMainWindow* window = GetMainWindow()) window->statusBar()->showMessage(text, 5000);
}

TimeLineWindow* GetTimeLineWindow()
{
    return InterfaceOf<TimeLineWindow>(GetSharedObjects().GetObject(kTimeLineWindowName));
}

// The player's frame, where a paste puts the first bar.
int CurrentFrame()
{
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    return player ? player->GetCurrentFrame() : 1;
}

// The time line is not edited while the project plays.
bool IsPlaying()
{
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    // A test run counts as playing even when its timer is not running, so editing stays off until
    // Stop ends the run.
    return (timer && timer->IsRunning()) || IsTestRunUnderWay();
}

// "&Undo Move Instance\tCtrl+Z": the step's name goes before the shortcut.
String ItemText(const char* verb, const String& step, const char* shortcut)
{
    std::string text = verb;
    // An empty step name leaves just the verb and the shortcut: "&Undo\tCtrl+Z".
    if (!step.IsEmpty()) text += std::string(" ") + step.c_str();
    return (text + "\t" + shortcut).c_str();
}

}  // namespace

void EditMenuHandler::Initialise()
{
    // RegisterMenuItems maps item ids to command ids. When Redo is missing from that map or has a
    // negative id, it has no command, and the second shortcut is skipped.
    const std::map<int, int> commandIds = RegisterMenuItems(this, kItems);
    // Redo has a second shortcut, the one most Linux editors use.
    const auto found = commandIds.find(kRedo);
    if (found == commandIds.end() || found->second < 0) return;
    const int redo = found->second;
    // The record binds Ctrl+Shift+Z as a virtual key. Because the accelerator manager matches
    // modifiers exactly, it does not collide with Ctrl+Z for Undo. The command id is narrowed to
    // 16 bits to fit the record.
    const AcceleratorEntry shiftZ = {static_cast<uint8_t>(kCtrlKey | kAccelShift), 0, 'Z', static_cast<uint16_t>(redo)};
    if (const Pointer<AcceleratorManager> keys = GetSharedInterface<AcceleratorManager>(kAcceleratorManagerName))
        keys->AddAccelerators(&shiftZ, 1);
}

Array<String> EditMenuHandler::GetDependencies()
{
    Array<String> names;
    names.Add(MenuManager::kInterfaceName);
    names.Add(AcceleratorManager::kInterfaceName);
    names.Add(EditHistory::kInterfaceName);
    return names;
}

void EditMenuHandler::UpdateMenuItem(int itemId, Pointer<MenuItemState> state)
{
    const EditHistory* history = EditHistory::Get();
    if (!state) return;
    if (itemId == kUndo) {
        // Without an edit history, Undo and Redo are disabled and show no step name.
        state->Enable(history && history->CanUndo());
        state->SetText(ItemText("&Undo", history ? history->GetUndoName() : String(), "Ctrl+Z"));
    } else if (itemId == kRedo) {
        state->Enable(history && history->CanRedo());
        state->SetText(ItemText("&Redo", history ? history->GetRedoName() : String(), "Ctrl+Y"));
    } else if (itemId == kPaste) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Paste is enabled only while the clipboard holds the clip format, so plain text on the
        // clipboard leaves it disabled.
        state->Enable(!IsPlaying() && data && data->hasFormat(kClipMimeType));
    } else if (itemId == kSelectAll) {
        state->Enable(!IsPlaying());
    } else if (itemId == kCopy) {
        // Copy stays enabled while the project plays, since copying does not change the time line.
        state->Enable(!TimeLineSelection::Instances().empty());
    } else if (itemId == kCut || itemId == kDuplicate || itemId == kDelete) {
        state->Enable(!IsPlaying() && !TimeLineSelection::Instances().empty());
    }
}

bool EditMenuHandler::Copy()
{
    ClipContents clip;
    // Nothing goes to the clipboard when the selection gives no clip, and the false result lets
    // the caller report that.
    if (!CopySelection(clip, true)) return false;
    // setMimeData hands the QMimeData over to the clipboard, which then owns it.
    auto* data = new QMimeData;
    const std::vector<unsigned char> bytes = WriteClip(clip);
    data->setData(kClipMimeType,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

void EditMenuHandler::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kClipMimeType)) {
        ShowStatus("Nothing to paste: the clipboard holds no copied instances");
        return;
    }
    const QByteArray bytes = data->data(kClipMimeType);
    ClipContents clip;
    String why;
    // PasteClip runs only on a clip that ReadClip accepted. Whichever of the two fails leaves its
    // reason in `why` for the status bar.
    if (!ReadClip(std::vector<unsigned char>(bytes.begin(), bytes.end()), clip, why) ||
        !PasteClip(clip, CurrentFrame(), SelectedTrack(), why)) {
        ShowStatus(QString("Nothing pasted: %1").arg(why.c_str()));
        UpdateAllMDIChildWindows();
        return;
    }
    // The step name follows the number of instances pasted: one gives "Paste Instance", two or
    // more give "Paste Instances".
    NotifyProjectEdited(clip.instances.size() > 1 ? "Paste Instances" : "Paste Instance");
}

void EditMenuHandler::OnMenuItem(int itemId)
{
    EditHistory* history = EditHistory::Get();
    // Undo, Redo and Copy run before the playing check, so they work while the project plays. They
    // then find no matching case in the switch.
    if (itemId == kUndo && history) history->Undo();
    if (itemId == kRedo && history) history->Redo();
    if (itemId == kCopy && !Copy()) ShowStatus("Nothing copied: no instance is selected");
    // The commands below change the time line, which stays as it is while the project plays.
    if (IsPlaying()) return;
    switch (itemId) {
        case kCut:
            // Cut copies first and deletes only when the copy succeeded, so nothing is removed
            // when nothing was selected.
            if (!Copy()) {
                ShowStatus("Nothing cut: no instance is selected");
            } else {
                // What was copied goes: the instances, not key frames selected in them.
                TimeLineSelection::SetKeyFrames({});
                if (TimeLineWindow* window = GetTimeLineWindow()) window->SetSelectedKeyFrame(nullptr);
                // Unlike Delete, Cut passes no window and ignores the returned step name; the edit
                // is recorded as "Cut".
                DeleteSelection(nullptr);
                NotifyProjectEdited("Cut");
            }
            break;
        case kPaste:
            Paste();
            break;
        case kDuplicate: {
            String why;
            if (DuplicateSelection(why))
                NotifyProjectEdited("Duplicate");
            else
                ShowStatus(QString("Nothing duplicated: %1").arg(why.c_str()));
            break;
        }
        case kDelete:
            // An edit is recorded only when DeleteSelection returns a step name; a null result
            // records nothing.
            if (const char* step = DeleteSelection(GetTimeLineWindow())) NotifyProjectEdited(step);
            break;
        case kSelectAll:
            // Select All changes only the selection, not the project, so no edit is recorded; the
            // windows are updated to show the new selection.
            TimeLineSelection::SelectAll();
            UpdateAllMDIChildWindows();
            break;
        default:
            break;
    }
}
