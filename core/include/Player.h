// The player owns the current frame and draws the stage for it; the "Player Timer" of the hosting
// application advances it one frame per tick.
#pragma once

#include <climits>

#include "Instance.h"

// The name the player is published under.
inline constexpr const char* kPlayerName = "Player";

class TARN_EXPORT Player : public virtual BaseObject {
    TARN_INTERFACE(Player)
  public:
    // Makes `frame` current and tells every frame listener, even when it is the current frame.
    virtual void SetFrame(int frame) = 0;
    virtual int GetCurrentFrame() = 0;
    // Moves the stage to its default viewing distance: a translation of (0, 0, -12).
    virtual void ApplyViewTranslation() = 0;
    // Draws the current frame; picking draws the same list with selection names, unlit.
    virtual void Render(bool picking) = 0;
    // The instance drawn under selection name `index` in the last render list, or null.
    virtual Pointer<Instance> GetRenderedInstance(int index) = 0;
};

// The frame a tick of playback moves on to: the next one, but the last frame a number can hold
// (where a script's "goto" may send the player) stays where it is instead of overflowing.
inline int FrameAfter(int frame)
{
    return frame < INT_MAX ? frame + 1 : frame;
}

// The name the hosting application publishes its timer under.
inline constexpr const char* kPlayerTimerName = "Player Timer";
// The length of one tick of playback, in both the authoring program and the viewer.
inline constexpr int kPlayerTickMilliseconds = 16;

// Playback: each tick calls the player's SetFrame(FrameAfter(GetCurrentFrame())).
class TARN_EXPORT PlayerTimer : public virtual BaseObject {
    TARN_INTERFACE(PlayerTimer)
  public:
    virtual void Start() = 0;
    virtual void Stop() = 0;  // no tick happens after it returns
    virtual bool IsRunning() = 0;
};
