// PlayerTimerStdImpl: the "Player Timer" of the authoring program, a 16 ms timer on the main
// window whose ticks the main frame turns into one player frame each.
#pragma once

#include "Player.h"
#include "SharedObjects.h"

class PlayerTimerStdImpl : public virtual SharedObject, public virtual PlayerTimer {
    TARN_CLASS(PlayerTimerStdImpl)
  public:
    static constexpr int kTickMilliseconds = 16;

    String GetSharedObjectName() override { return kPlayerTimerName; }
    // Clears the selections and starts ticking; nothing when running already.
    void Start() override;
    void Stop() override;
    bool IsRunning() override { return m_timerId != 0; }

    // The main window's id of the running timer; 0 while stopped.
    int GetTimerId() const { return m_timerId; }

  private:
    int m_timerId = 0;
};
