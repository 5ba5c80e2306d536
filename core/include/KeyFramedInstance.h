// KeyFramedInstance: the common body of instances with key frames (lights, 3D models, texts).
// A concrete class says which key-frame class it uses and which holders it starts with.
#pragma once

#include "AllowsKeyFrames.h"
#include "Instance.h"

class TARN_EXPORT KeyFramedInstance : public Instance, public virtual AllowsKeyFrames {
    TARN_INTERFACE(KeyFramedInstance)
  public:
    Pointer<KeyFrame> GetKeyFrameAtOrAfter(int frame) override;
    Pointer<KeyFrame> AddKeyFrame(int frame) override;
    void RemoveKeyFrame(int frame) override;
    void UpdateToFrame(int relativeFrame) override;

    Array<Pointer<KeyFrame>>& GetKeyFrames() { return m_keyFrames; }
    // The first holder of this instance of `holderClass` whose type is "".
    Pointer<PropertyHolderForKeyFrame> FindPlainHolder(const RTTIClass* holderClass);
    // A new plain holder of `holderClass` with the animated values at `relativeFrame`, as the
    // accumulated holder holds them while that frame plays; null when the instance has no plain
    // holder of the class.
    Pointer<PropertyHolderForKeyFrame> AnimatedValuesAt(const RTTIClass* holderClass, int relativeFrame);

  protected:
    // A new, empty key frame of the instance's key-frame class.
    virtual Pointer<KeyFrame> CreateKeyFrame() = 0;
    // The key-frame count, then each key frame's record (and the reverse, with this instance as
    // the key frames' owner). Null entries are dropped before counting.
    void WriteKeyFrameList(Pointer<QVFile> file);
    void LoadKeyFrameList(Pointer<QVFile> file);

    Array<Pointer<KeyFrame>> m_keyFrames;

  private:
    // Sets `target` to the values of `plain` animated by the key frames up to `relativeFrame`.
    void Animate(PropertyHolderForKeyFrame* plain, Pointer<PropertyHolderForKeyFrame> target, int relativeFrame);
};

// The first holder of `holders` of class `holderClass` (maybe with a given type), or null.
TARN_EXPORT Pointer<PropertyHolderForKeyFrame> FindHolderOfClass(Array<Pointer<PropertyHolder>>& holders,
                                                                 const RTTIClass* holderClass, const char* type);
