// Menus: plug-ins put their commands into the one menu bar of the main window through the "Menu
// Manager", which hands out a command id per item and routes the command, its state and its
// status-bar prompt back to the plug-in that owns the item.
#pragma once

#include "TarnClass.h"

// What a menu item's owner may change while the item is about to be shown.
class TARN_EXPORT MenuItemState : public virtual BaseObject {
    TARN_INTERFACE(MenuItemState)
  public:
    virtual void SetCheck(bool checked) = 0;  // the tick mark
    virtual void SetRadio(bool checked) = 0;  // the radio mark
    virtual void Enable(bool enabled) = 0;    // enabled or greyed
    // The caption, "&" and "\t" parts as in AddMenuItem; by default the caption stays as it is.
    virtual void SetText(const String& text) { (void)text; }
    // Shown or hidden; by default the item stays shown.
    virtual void Show(bool shown) { (void)shown; }
};

// The owner of menu items; it numbers its own items 1, 2, 3, ...
class TARN_EXPORT MenuHandler : public virtual BaseObject {
    TARN_INTERFACE(MenuHandler)
  public:
    // May enable, disable or tick the item; by default the item stays enabled and unticked.
    virtual void UpdateMenuItem(int itemId, Pointer<MenuItemState> state)
    {
        (void)itemId;
        (void)state;
    }
    // Performs the item's command.
    virtual void OnMenuItem(int itemId) = 0;
};

// The name the menu manager is published under.
inline constexpr const char* kMenuManagerName = "Menu Manager";

class TARN_EXPORT MenuManager : public virtual BaseObject {
    TARN_INTERFACE(MenuManager)
  public:
    // Inserts one item into the main menu bar. `path` is a list of "\n"-separated segments: every
    // segment but the last names a pop-up to descend into, the last the item to insert before; a
    // segment that is a number in canonical decimal form is a position, any other is compared with
    // the item captions exactly ("&" and "\t" parts included). A position of -1, past the end, or
    // naming nothing appends. Returns the new command id (from 101 on) for a command item, and -1
    // for a pop-up, a separator, a pop-up that exists already, or when there is no menu bar.
    virtual int AddMenuItem(int itemId, String path, String text, Pointer<MenuHandler> handler, bool popUp,
                            bool separator, String prompt) = 0;
    // Calls the owner's OnMenuItem; ids nobody registered are ignored.
    virtual void OnCommand(int commandId) = 0;
    // Calls the owner's UpdateMenuItem; ids nobody registered leave the state untouched.
    virtual void OnUpdateCommand(int commandId, Pointer<MenuItemState> state) = 0;
    // The prompt given with the item ("status text\nshort name"), or empty.
    virtual String GetPromptString(int commandId) = 0;
};
