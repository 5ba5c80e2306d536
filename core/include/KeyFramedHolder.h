// KeyFramedHolder: the common body of key-framed property holders (light colour and position,
// 3D transformation, text colour and alpha). A concrete holder names its values once, each
// absolute or accumulating, and inherits the property lookup and the key-frame arithmetic.
#pragma once

#include "PropertyHolder.h"

class TARN_EXPORT KeyFramedHolder : public virtual PropertyHolderForKeyFrame {
    TARN_INTERFACE(KeyFramedHolder)
  public:
    // One animated value: its property name on a plain holder, its name on an accumulated holder
    // (null when it has none), and whether key frames add to it rather than replace it.
    struct ValueSpec {
        const char* plainName;
        const char* accumName;
        bool accumulating;
    };

    bool GetPropertyValue(const String& name, String& value) override;
    bool SetPropertyValue(const String& name, const String& value) override;
    Array<String> GetPropertyNames() override;

    void ApplyKeyFrame(Pointer<PropertyHolderForKeyFrame> target, int segmentStart, int currentFrame,
                       int keyFrameNo) override;
    void CopyValuesTo(Pointer<PropertyHolderForKeyFrame> other) override;
    void SubtractAccumulating(Pointer<PropertyHolderForKeyFrame> other) override;
    void AddAccumulating(Pointer<PropertyHolderForKeyFrame> other) override;
    void ApplyKeyFrameFraction(Pointer<PropertyHolderForKeyFrame> target, double fraction) override;

    bool IsAccumulated() const { return m_type == "Accum"; }
    // Whether key frames add to the value `name` (as this holder names it) rather than replace it;
    // false for a name the holder lacks.
    bool IsAccumulating(const String& name) const;

  protected:
    // `specs` and `values` are owned by the concrete holder and outlive this object.
    KeyFramedHolder(const ValueSpec* specs, float* values, int count);

    String m_type;

  private:
    // The same holder class on the other side, or null.
    KeyFramedHolder* Peer(PropertyHolderForKeyFrame* other) const;
    int FindValue(const String& name) const;

    const ValueSpec* m_specs;
    float* m_values;
    int m_count;
};
