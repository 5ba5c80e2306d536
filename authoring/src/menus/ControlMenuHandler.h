// ControlMenuHandler: Play, Stop and Rewind through the "Player Timer" and the "Player". Play is
// enabled while stopped and ticked while playing; Stop the other way round.
#pragma once

#include "MenuManager.h"
#include "PluginInterfaces.h"

class TARN_EXPORT ControlMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(ControlMenuHandler)
  public:
    enum Item { kPlay = 1, kStop = 2, kRewind = 3 };

    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    void UpdateMenuItem(int itemId, Pointer<MenuItemState> state) override;
    void OnMenuItem(int itemId) override;
};
