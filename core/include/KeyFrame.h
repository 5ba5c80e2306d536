// KeyFrame: the values of an instance's key-framed holders at one frame, relative to the
// instance (key frame 1 is the instance's first frame).
#pragma once

#include "HasProperties.h"

class Instance;

class TARN_EXPORT KeyFrame : public HasProperties {
    TARN_INTERFACE(KeyFrame)
  public:
    int GetFrameNo() const { return m_frameNo; }
    void SetFrameNo(int frameNo) { m_frameNo = frameNo; }
    Instance* GetInstance() const { return m_instance; }
    void SetInstance(Instance* instance) { m_instance = instance; }

    // The holder list, then the frame number.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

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
