// PlayerTimerStdImpl: the "Player Timer" of the authoring program. It owns its tick, a timer of
// the user-interface thread, and moves the player on one frame each tick.
#pragma once

#include <QObject>

#include "Player.h"
#include "SharedObjects.h"

class PlayerTimerStdImpl : public QObject, public virtual SharedObject, public virtual PlayerTimer {
    TARN_CLASS(PlayerTimerStdImpl)
  public:
    String GetSharedObjectName() override { return kPlayerTimerName; }
    // Clears the selections and starts ticking; nothing when running already, or while there is no
    // main window to play in.
    void Start() override;
    void Stop() override;
    bool IsRunning() override { return m_timerId != 0; }

    // The id of the running timer among this object's timer events; 0 while stopped.
    int GetTimerId() const { return m_timerId; }

  protected:
    // A tick of the running timer: the next frame, then every window painted once.
    void timerEvent(QTimerEvent* event) override;

  private:
    int m_timerId = 0;
};
