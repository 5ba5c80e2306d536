#include "PlayerTimerStdImpl.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include "AtelierWindow.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TimeLine.h"

TARN_REGISTER_CLASS(PlayerTimerStdImpl, SharedObject, PlayerTimer, PlayerTimerStdImpl);

void PlayerTimerStdImpl::Start()
{
    if (IsRunning() || !GetMainWindow()) return;
    // Selection handles would be drawn over a moving scene: playing starts with none.
    if (const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName))
        timeLine->SetSelectedInstance(Pointer<Instance>());
    m_timerId = startTimer(kPlayerTickMilliseconds, Qt::PreciseTimer);
}

void PlayerTimerStdImpl::Stop()
{
    if (!IsRunning()) return;
    killTimer(m_timerId);
    m_timerId = 0;
}

void PlayerTimerStdImpl::timerEvent(QTimerEvent* event)
{
    if (!IsRunning() || event->timerId() != m_timerId) return;
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (!player) return;
    try {
        player->SetFrame(FrameAfter(player->GetCurrentFrame()));
    } catch (Exception* e) {
        // A failing frame would fail again 60 times a second, each time with a box of its own.
        Stop();
        const ExceptionGuard guard(e);
        if (const CTPointer<Debugger> debugger = Tarn::GetDebugger())
            debugger->ErrorOut("%s\n", e->GetDescription().c_str());
    }
    // The frame changes of the tick only invalidated the windows: each one is painted now, once,
    // and the screen updated once for all of them, so no tick passes unseen however busy the
    // program is.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}
