// How a menu handler puts its items into the menu bar and its shortcuts into the accelerator
// tables: one table of item records, registered in order, the shortcuts as one block. A record
// names only the fields it sets: {.path = kFileMenu, .separator = true}.
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "AcceleratorManager.h"
#include "MenuManager.h"

struct MenuItemSpec {
    int itemId = -1;  // -1 for pop-ups and separators
    const char* path = "";
    const char* text = "";
    bool popUp = false;
    bool separator = false;
    const char* prompt = "";
    uint8_t shortcutFlags = 0;  // 0: no shortcut
    uint16_t shortcutKey = 0;   // virtual-key code
};

// Adds every item through the "Menu Manager" and the shortcuts of the command items through the
// "KBAccel Manager", each with the command id its item received. Returns the command id of every
// command item by its item id (-1 for an item not inserted).
TARN_EXPORT std::map<int, int> RegisterMenuItems(MenuHandler* handler, std::span<const MenuItemSpec> items);
