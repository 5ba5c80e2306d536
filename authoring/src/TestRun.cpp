/*
 * Holds one snapshot of the authored project from a test run's start until it is restored or
 * dropped; a repeated BeginTestRun keeps the first snapshot.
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
    if (const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>("Player Timer")) timer->Stop();
    if (!AuthoredState()) return;
    // The snapshot is taken out and cleared before Restore, so IsTestRunUnderWay is already false
    // while Restore runs.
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
