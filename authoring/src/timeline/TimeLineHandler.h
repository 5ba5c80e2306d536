// The common body of the time line window's input handlers: they attach to the time line window
// only, ignore every event they do not name, and reach the player, its timer and the time line by
// their published names.
#pragma once

#include "InputEvents.h"
#include "Player.h"
#include "PluginInterfaces.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "TimeLineFrame.h"

class TimeLineHandler : public virtual BasePlugin, public virtual BaseInputEventHandler {
  public:
    // Accepts a window that answers "TimeLineWindow".
    bool AttachToSource(InputEventSource* source) override { return InterfaceOf<TimeLineWindow>(source) != nullptr; }

  protected:
    static TimeLineFrame* WindowOf(InputEventSource* source) { return InterfaceOf<TimeLineFrame>(source); }
    static Pointer<Player> GetPlayer() { return GetSharedInterface<Player>(kPlayerName); }
    static Pointer<TimeLine> GetTimeLine() { return GetSharedInterface<TimeLine>(kTimeLineName); }
    // Clicks on the time line do nothing while the project plays.
    static bool IsPlaying()
    {
        const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
        return timer && timer->IsRunning();
    }
    // The first instance of `row` whose range holds `frame`, or null.
    static Pointer<Instance> InstanceAt(TimeLine* timeLine, int row, int frame)
    {
        Array<Pointer<Instance>>& instances = timeLine->GetInstances(row, frame, frame);
        for (int i = 0; i < instances.GetSize(); ++i) {
            if (instances[i]) return instances[i];
        }
        return nullptr;
    }
    // Recomputes the instance's life and animated values at the player's frame, as a frame change
    // to the same frame does.
    static void Reevaluate(Instance* instance)
    {
        const Pointer<Player> player = GetPlayer();
        if (instance && player) instance->PlayerFrameChange(player->GetCurrentFrame(), player->GetCurrentFrame());
    }
};
