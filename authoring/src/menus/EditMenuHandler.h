// EditMenuHandler: the Edit menu's Undo (Ctrl+Z) and Redo (Ctrl+Y, Ctrl+Shift+Z) of the edit
// history, each naming the step it would take and greyed when there is none; and Cut (Ctrl+X),
// Copy (Ctrl+C), Paste (Ctrl+V), Duplicate (Ctrl+D), Delete (Del) and Select All (Ctrl+A) of the
// time line's selection, through the system clipboard under the program's own type, so that a
// paste reaches another open EaselTool. Each command that changes the project is one step.
#pragma once

#include "MenuManager.h"
#include "PluginInterfaces.h"

class TARN_EXPORT EditMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(EditMenuHandler)
  public:
    enum Item { kUndo = 1, kRedo = 2, kCut = 3, kCopy = 4, kPaste = 5, kDuplicate = 6, kDelete = 7, kSelectAll = 8 };

    void Initialise() override;
    void Uninitialise() override {}
    Array<String> GetDependencies() override;
    void UpdateMenuItem(int itemId, Pointer<MenuItemState> state) override;
    void OnMenuItem(int itemId) override;

  private:
    // Puts the selection on the clipboard; false when nothing is selected or it could not be read.
    static bool Copy();
    // Pastes the clipboard's instances; what went wrong goes to the status bar.
    static void Paste();
};
