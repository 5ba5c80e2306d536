// ControlMenuHandler: Play, Stop and Rewind through the "Player Timer" and the "Player". Play is
// enabled while stopped and ticked while playing; Stop the other way round. The transport keys
// (Space plays or stops; a frame back or forward, the first frame, the last frame holding an
// instance, or a frame asked for) move the player while it stands still, and the time line
// scrolls to show the frame.
#pragma once

#include "MenuManager.h"
#include "PluginInterfaces.h"

class TARN_EXPORT ControlMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(ControlMenuHandler)
  public:
    enum Item {
        kPlay = 1,
        kStop = 2,
        kRewind = 3,
        kPlayOrStop = 4,
        kStepBack = 5,
        kStepForward = 6,
        kFirstFrame = 7,
        kLastFrame = 8,
        kGoToFrame = 9,
    };

    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    void UpdateMenuItem(int itemId, Pointer<MenuItemState> state) override;
    void OnMenuItem(int itemId) override;
};
