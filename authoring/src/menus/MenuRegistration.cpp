/*
 * Registers a handler's item table through the menu manager, then all shortcuts in one
 * AddAccelerators call, each bound to the command id its item received.
 */
#include "MenuRegistration.h"

#include <vector>

#include "AcceleratorManager.h"
#include "SharedObjects.h"

std::map<int, int> RegisterMenuItems(MenuHandler* handler, std::span<const MenuItemSpec> items)
{
    const Pointer<MenuManager> menus = GetSharedInterface<MenuManager>(kMenuManagerName);
    std::map<int, int> commandIds;
    std::vector<AcceleratorEntry> shortcuts;
    for (const MenuItemSpec& item : items) {
        // Without a menu manager, every item gets -1.
        const int commandId = menus ? menus->AddMenuItem(item.itemId, item.path, item.text, handler, item.popUp,
                                                         item.separator, item.prompt)
                                    : -1;
        // Pop-ups and separators, which have item id -1, are left out of the returned map.
        if (item.itemId >= 0) commandIds[item.itemId] = commandId;
        // An item that could not be inserted keeps its shortcut with a command nobody owns.
        if (item.shortcutFlags != 0)
            shortcuts.push_back({item.shortcutFlags, 0, item.shortcutKey, static_cast<uint16_t>(commandId)});
    }
    if (shortcuts.empty()) return commandIds;
    if (const Pointer<AcceleratorManager> keys = GetSharedInterface<AcceleratorManager>(kAcceleratorManagerName))
        keys->AddAccelerators(shortcuts.data(), static_cast<int>(shortcuts.size()));
    return commandIds;
}
