// EditMenuHandler: the Edit menu's Undo (Ctrl+Z) and Redo (Ctrl+Y, Ctrl+Shift+Z) of the edit
// history. Each item names the step it would take and is greyed when there is none.
#pragma once

#include "MenuManager.h"
#include "PluginInterfaces.h"

class TARN_EXPORT EditMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(EditMenuHandler)
  public:
    enum Item { kUndo = 1, kRedo = 2 };

    void Initialise() override;
    void Uninitialise() override {}
    Array<String> GetDependencies() override;
    void UpdateMenuItem(int itemId, Pointer<MenuItemState> state) override;
    void OnMenuItem(int itemId) override;
};
