// MDIChildUpdater: repaints every document window and shows the new frame number in the main
// window's status bar whenever the player's frame changes. It keeps no state, so the player may
// use a new object for every change.
#pragma once

#include "PluginInterfaces.h"
#include "TimeLine.h"

class TARN_EXPORT MDIChildUpdater : public virtual BasePlugin, public virtual NotifyFrameChange {
    TARN_CLASS(MDIChildUpdater)
  public:
    void FrameChanged(int oldFrame, int newFrame) override;
};
