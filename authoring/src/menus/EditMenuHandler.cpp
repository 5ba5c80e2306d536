#include "EditMenuHandler.h"

#include <iterator>
#include <string>
#include <vector>

#include "MenuRegistration.h"
#include "SharedObjects.h"
#include "VirtualKeys.h"
#include "project/EditHistory.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(EditMenuHandler, MenuHandler, EditMenuHandler, StaticInstancePlugin, BasePlugin)

namespace {

constexpr const char* kEditMenu = "&Edit\n*";
constexpr uint8_t kCtrlKey = kAccelVirtualKey | kAccelNoInvert | kAccelControl;

const MenuItemSpec kItems[] = {
    // Between File and View, as in every editor.
    {-1, "&View", "&Edit", true, false, "", 0, 0},
    {EditMenuHandler::kUndo, kEditMenu, "&Undo\tCtrl+Z", false, false, "Undo the last action\nUndo (Ctrl+Z)", kCtrlKey,
     'Z'},
    {EditMenuHandler::kRedo, kEditMenu, "&Redo\tCtrl+Y", false, false,
     "Redo the previously undone action\nRedo (Ctrl+Y)", kCtrlKey, 'Y'},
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
    std::vector<int> commandIds;
    RegisterMenuItems(this, kItems, static_cast<int>(std::size(kItems)), &commandIds);
    // Redo has a second shortcut, the one most Linux editors use.
    const int redo = commandIds[2];
    if (redo < 0) return;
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
