#include "PlayerTimerStdImpl.h"

#include "AtelierWindow.h"
#include "TimeLine.h"

TARN_REGISTER_CLASS(PlayerTimerStdImpl, SharedObject, PlayerTimer, PlayerTimerStdImpl)

void PlayerTimerStdImpl::Start()
{
    if (IsRunning()) return;
    // Selection handles would be drawn over a moving scene: playing starts with none.
    if (const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName))
        timeLine->SetSelectedInstance(Pointer<Instance>());
    QMainWindow* window = GetMainWindow();
    m_timerId = window ? window->startTimer(kTickMilliseconds, Qt::PreciseTimer) : 0;
}

void PlayerTimerStdImpl::Stop()
{
    if (!IsRunning()) return;
    if (QMainWindow* window = GetMainWindow()) window->killTimer(m_timerId);
    m_timerId = 0;
}
