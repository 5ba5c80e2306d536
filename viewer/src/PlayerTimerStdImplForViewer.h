// PlayerTimerStdImplForViewer: the viewer's "Player Timer". The viewer's idle loop asks it once per
// step to tick; a tick advances the player one frame when a tick's length (kPlayerTickMilliseconds)
// of the platform clock has passed, so playback keeps its pace whether the loop runs fast (it
// sleeps until the next tick is due) or slow (it never catches up with more than one frame per
// step).
#pragma once

#include <cstdint>

#include "Player.h"
#include "SharedObjects.h"

class PlayerTimerStdImplForViewer : public virtual SharedObject, public virtual PlayerTimer {
    TARN_CLASS(PlayerTimerStdImplForViewer)
  public:
    String GetSharedObjectName() override { return kPlayerTimerName; }
    // The first tick comes one tick length of the platform clock after Start.
    void Start() override;
    void Stop() override { m_running = false; }
    bool IsRunning() override { return m_running; }

    // One idle step at platform time `now`: advances the player by one frame when a tick is due.
    // True when it did.
    bool Tick(uint32_t now);
    // How long the loop may sleep before the next tick is due; a full period while stopped.
    uint32_t MillisecondsToNextTick(uint32_t now) const;

  private:
    bool m_running = false;
    uint32_t m_lastTick = 0;
};
