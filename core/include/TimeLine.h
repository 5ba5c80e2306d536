// The time line: instances in numbered tracks (from 1), and the frame notification interface.
#pragma once

#include "Instance.h"

// The name the time line is published under.
inline constexpr const char* kTimeLineName = "Time Line";

class TARN_EXPORT TimeLine : public virtual BaseObject {
    TARN_INTERFACE(TimeLine)
  public:
    // Track 0 scans every track; fromFrame 0 with toFrame -1 returns every instance. The result
    // array is reused by the next call.
    virtual Array<Pointer<Instance>>& GetInstances(int track, int fromFrame, int toFrame) = 0;
    virtual void AddInstance(Pointer<Instance> instance, int track, int frameStart, int frameStop) = 0;
    virtual void RemoveInstance(Pointer<Instance> instance, int track) = 0;
    virtual void MoveInstance(Pointer<Instance> instance, int newTrack, int frameStart, int frameStop,
                              int oldTrack) = 0;
    virtual void SetSelectedInstance(Pointer<Instance> instance) = 0;
    virtual Pointer<Instance> GetSelectedInstance() = 0;
    virtual void RemoveEmptyTracks() = 0;
    // First instance whose "InstanceName" matches ignoring case.
    virtual Pointer<Instance> FindInstance(const String& name) = 0;
};

// Told of every change of the player's frame.
class TARN_EXPORT NotifyFrameChange : public virtual BaseObject {
    TARN_INTERFACE(NotifyFrameChange)
  public:
    virtual void FrameChanged(int oldFrame, int newFrame) = 0;
};
