#include "MenuRegistration.h"

#include <vector>

#include "AcceleratorManager.h"
#include "SharedObjects.h"

void RegisterMenuItems(MenuHandler* handler, const MenuItemSpec* items, int count, std::vector<int>* commandIds)
{
    const Pointer<MenuManager> menus = GetSharedInterface<MenuManager>(kMenuManagerName);
    std::vector<AcceleratorEntry> shortcuts;
    for (int i = 0; i < count; ++i) {
        const MenuItemSpec& item = items[i];
        const int commandId = menus ? menus->AddMenuItem(item.itemId, item.path, item.text, handler, item.popUp,
                                                         item.separator, item.prompt)
                                    : -1;
        if (commandIds) commandIds->push_back(commandId);
        // An item that could not be inserted keeps its shortcut with a command nobody owns.
        if (item.shortcutFlags != 0)
            shortcuts.push_back({item.shortcutFlags, 0, item.shortcutKey, static_cast<uint16_t>(commandId)});
    }
    if (shortcuts.empty()) return;
    if (const Pointer<AcceleratorManager> keys = GetSharedInterface<AcceleratorManager>(kAcceleratorManagerName))
        keys->AddAccelerators(shortcuts.data(), static_cast<int>(shortcuts.size()));
}
