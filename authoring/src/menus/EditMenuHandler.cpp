#include "EditMenuHandler.h"

#include <map>
#include <string>

#include "MenuRegistration.h"
#include "SharedObjects.h"
#include "VirtualKeys.h"
#include "project/EditHistory.h"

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
};

// "&Undo Move Instance\tCtrl+Z": the step's name goes before the shortcut.
String ItemText(const char* verb, const String& step, const char* shortcut)
{
    std::string text = verb;
    if (!step.IsEmpty()) text += std::string(" ") + step.c_str();
    return (text + "\t" + shortcut).c_str();
}

}  // namespace

void EditMenuHandler::Initialise()
{
    const std::map<int, int> commandIds = RegisterMenuItems(this, kItems);
    // Redo has a second shortcut, the one most Linux editors use.
    const auto found = commandIds.find(kRedo);
    if (found == commandIds.end() || found->second < 0) return;
    const int redo = found->second;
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
        state->Enable(history && history->CanUndo());
        state->SetText(ItemText("&Undo", history ? history->GetUndoName() : String(), "Ctrl+Z"));
    } else if (itemId == kRedo) {
        state->Enable(history && history->CanRedo());
        state->SetText(ItemText("&Redo", history ? history->GetRedoName() : String(), "Ctrl+Y"));
    }
}

void EditMenuHandler::OnMenuItem(int itemId)
{
    EditHistory* history = EditHistory::Get();
    if (!history) return;
    if (itemId == kUndo) history->Undo();
    if (itemId == kRedo) history->Redo();
}
