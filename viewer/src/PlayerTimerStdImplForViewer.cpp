#include "PlayerTimerStdImplForViewer.h"

#include "Tarn.h"

TARN_REGISTER_CLASS(PlayerTimerStdImplForViewer, SharedObject, PlayerTimer, PlayerTimerStdImplForViewer)

void PlayerTimerStdImplForViewer::Start()
{
    m_running = true;
    m_lastTick = Tarn::GetTimer() ? Tarn::GetTimer()->GetTime() : 0;
}

bool PlayerTimerStdImplForViewer::Tick(uint32_t now)
{
    // Unsigned differences keep the pace across the wrap of the millisecond clock.
    const uint32_t passed = now - m_lastTick;
    if (!m_running || passed < kTickMilliseconds) return false;
    // A step that came late does not make the next one early: after a long stall the pace starts
    // again from now rather than running a burst of frames.
    m_lastTick = passed < 2 * kTickMilliseconds ? m_lastTick + kTickMilliseconds : now;
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (player) player->SetFrame(player->GetCurrentFrame() + 1);
    return true;
}

uint32_t PlayerTimerStdImplForViewer::MillisecondsToNextTick(uint32_t now) const
{
    const uint32_t passed = now - m_lastTick;
    if (!m_running) return kTickMilliseconds;
    return passed >= kTickMilliseconds ? 0 : kTickMilliseconds - passed;
}
