// AllowsKeyFrames: an instance whose key-framed holders are animated by a sorted list of key
// frames, at most one per frame number.
#pragma once

#include "KeyFrame.h"

class TARN_EXPORT AllowsKeyFrames : public virtual BaseObject {
    TARN_INTERFACE(AllowsKeyFrames)
  public:
    virtual Pointer<KeyFrame> GetKeyFrameAtOrAfter(int frame) = 0;
    // The key frame at `frame`, created (with values that leave the animation unchanged) if none.
    virtual Pointer<KeyFrame> AddKeyFrame(int frame) = 0;
    virtual void RemoveKeyFrame(int frame) = 0;
    // Recomputes the accumulated holders for a frame relative to the instance.
    virtual void UpdateToFrame(int relativeFrame) = 0;
};
