// KeyFrame: the values of an instance's key-framed holders at one frame, relative to the
// instance (key frame 1 is the instance's first frame).
#pragma once

#include "Easing.h"
#include "HasProperties.h"

class Instance;

class TARN_EXPORT KeyFrame : public HasProperties {
    TARN_INTERFACE(KeyFrame)
  public:
    int GetFrameNo() const { return m_frameNo; }
    void SetFrameNo(int frameNo) { m_frameNo = frameNo; }
    Instance* GetInstance() const { return m_instance; }
    void SetInstance(Instance* instance) { m_instance = instance; }

    // The holder list, then the frame number. A linear easing is not written, and a key frame
    // read without an easing gets a linear one.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

    // Gives the key frame its easing holder (linear) unless it has one.
    void AddEasingHolder();
    // The easing of the segment that ends at this key frame (linear without an easing holder).
    EasingCurve GetEasing();
    // Blends `holder`, one of this key frame's holders, into `target` at `currentFrame` of the
    // segment that starts at `segmentStart` and ends here, along this key frame's easing.
    void ApplyKeyFrame(PropertyHolderForKeyFrame* holder, Pointer<PropertyHolderForKeyFrame> target, int segmentStart,
                       int currentFrame);

  protected:
    // Creates one holder of every key-framed class that answers `marker`, then gives them the
    // values the animation has at this frame.
    void InitialiseKeyFrameHolders(const char* marker);
    // Gives the new key frame's holders the values the animation has at its frame, so that
    // inserting it changes nothing; the following key frame's change is reduced to match.
    void InitialiseProperties_ForAccumulated();

  private:
    int m_frameNo = 0;
    Instance* m_instance = nullptr;  // the instance owns its key frames
};
