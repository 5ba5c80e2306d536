#include "PlayerTimerStdImplForViewer.h"

#include "Tarn.h"

TARN_REGISTER_CLASS(PlayerTimerStdImplForViewer, SharedObject, PlayerTimer, PlayerTimerStdImplForViewer);

namespace {

// The tick length in the platform clock's unsigned milliseconds.
constexpr uint32_t kTickLength = kPlayerTickMilliseconds;

}  // namespace

void PlayerTimerStdImplForViewer::Start()
{
    m_running = true;
    m_lastTick = Tarn::GetTimer() ? Tarn::GetTimer()->GetTime() : 0;
}

bool PlayerTimerStdImplForViewer::Tick(uint32_t now)
{
    // Unsigned differences keep the pace across the wrap of the millisecond clock.
    const uint32_t passed = now - m_lastTick;
    if (!m_running || passed < kTickLength) return false;
    // A step that came late does not make the next one early: after a long stall the pace starts
    // again from now rather than running a burst of frames.
    m_lastTick = passed < 2 * kTickLength ? m_lastTick + kTickLength : now;
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (player) player->SetFrame(FrameAfter(player->GetCurrentFrame()));
    return true;
}

uint32_t PlayerTimerStdImplForViewer::MillisecondsToNextTick(uint32_t now) const
{
    const uint32_t passed = now - m_lastTick;
    if (!m_running) return kTickLength;
    return passed >= kTickLength ? 0 : kTickLength - passed;
}
