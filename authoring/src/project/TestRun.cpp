/*
 * One function-local optional snapshot is shared by all four functions. BeginTestRun fills it only
 * while it is empty, and EndTestRun stops the timer, then empties it and restores.
 */
#include "TestRun.h"

#include <optional>

#include "Player.h"
#include "ProjectSnapshot.h"
#include "SharedObjects.h"

namespace {

std::optional<ProjectSnapshot>& AuthoredState()
{
    static std::optional<ProjectSnapshot> state;
    return state;
}

}  // namespace

void BeginTestRun()
{
    if (!AuthoredState()) AuthoredState() = ProjectSnapshot::Take();
}

void EndTestRun()
{
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    if (timer && timer->IsRunning()) timer->Stop();
    if (!AuthoredState()) return;
    // The slot is emptied before Restore, so IsTestRunUnderWay already answers false while
    // restoring runs.
    const ProjectSnapshot authored = std::move(*AuthoredState());
    AuthoredState().reset();
    authored.Restore();
}

bool IsTestRunUnderWay()
{
    return AuthoredState().has_value();
}

void DiscardTestRun()
{
    AuthoredState().reset();
}
