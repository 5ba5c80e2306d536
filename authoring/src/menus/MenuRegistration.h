// How a menu handler puts its items into the menu bar and its shortcuts into the accelerator
// tables: one table of item records, registered in order, the shortcuts as one block.
#pragma once

#include <cstdint>
#include <vector>

#include "AcceleratorManager.h"
#include "MenuManager.h"

struct MenuItemSpec {
    int itemId;  // -1 for pop-ups and separators
    const char* path;
    const char* text;
    bool popUp;
    bool separator;
    const char* prompt;
    uint8_t shortcutFlags;  // 0: no shortcut
    uint16_t shortcutKey;   // virtual-key code
};

// Adds every item through the "Menu Manager" and the shortcuts of the command items through the
// "KBAccel Manager", each with the command id its item received. `commandIds`, when given, receives
// the id of every item in order (-1 for pop-ups, separators and items not inserted).
TARN_EXPORT void RegisterMenuItems(MenuHandler* handler, const MenuItemSpec* items, int count,
                                   std::vector<int>* commandIds = nullptr);
