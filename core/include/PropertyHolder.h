// Property holders: small plug-in objects that own named, text-valued properties of an instance,
// key frame or script. Marker interfaces say which kind of object receives a holder of a class.
#pragma once

#include "TarnArray.h"
#include "TarnClass.h"

class Instance;

class TARN_EXPORT PropertyHolder : public virtual BaseObject {
    TARN_INTERFACE(PropertyHolder)
  public:
    // True (and `value` set) when this holder owns `name`; `value` is untouched otherwise.
    virtual bool GetPropertyValue(const String& name, String& value) = 0;
    // True when this holder owns `name`; an unparsable value is stored as 0.
    virtual bool SetPropertyValue(const String& name, const String& value) = 0;
    // Before the owning instance is drawn; may set render state. By default nothing.
    virtual void PreRenderInstance(Instance* instance) { (void)instance; }
    // After the instance is drawn; undoes what PreRenderInstance set. By default nothing.
    virtual void PostRenderInstance(Instance* instance) { (void)instance; }
    // The player's frame changed while the owning instance is or was alive. By default nothing.
    virtual void PlayerFrameChange(int oldFrame, int newFrame, Instance* instance)
    {
        (void)oldFrame;
        (void)newFrame;
        (void)instance;
    }
    // The names the property editor offers.
    virtual Array<String> GetPropertyNames() = 0;
};

// Every instance, whatever its kind, receives a holder of such a class.
class TARN_EXPORT PropertyHolderForAllInstances : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderForAllInstances)
};

// 3D instances and their key frames.
class TARN_EXPORT PropertyHolderFor3DObjects : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderFor3DObjects)
};

// Light instances and their key frames.
class TARN_EXPORT PropertyHolderForLight : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderForLight)
};

// Frame-script objects.
class TARN_EXPORT PropertyHolderForFrameScript : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderForFrameScript)
};

// Text instances and their key frames.
class TARN_EXPORT PropertyHolderForText : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderForText)
};

// A holder animated by key frames. Its "Type" is "" for a plain holder (base values on an
// instance, the key frame's own values on a key frame) or "Accum" for the accumulated holder of an
// instance, which holds the current animated values. Every argument is a holder of the same class.
class TARN_EXPORT PropertyHolderForKeyFrame : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderForKeyFrame)
  public:
    // Blends this key frame's values into `target` at `currentFrame` of the segment that starts at
    // `segmentStart` and ends at `keyFrameNo`: absolute values move towards this holder's,
    // accumulating values add the matching fraction of this holder's.
    virtual void ApplyKeyFrame(Pointer<PropertyHolderForKeyFrame> target, int segmentStart, int currentFrame,
                               int keyFrameNo) = 0;
    // Copies every value (not the type) into `other`.
    virtual void CopyValuesTo(Pointer<PropertyHolderForKeyFrame> other) = 0;
    virtual void SubtractAccumulating(Pointer<PropertyHolderForKeyFrame> other) = 0;
    virtual void AddAccumulating(Pointer<PropertyHolderForKeyFrame> other) = 0;
    // Blends as ApplyKeyFrame does, at the given fraction of the segment (0 at its start, 1 at the
    // key frame): the key frame's easing has already turned the frame's place into this fraction.
    virtual void ApplyKeyFrameFraction(Pointer<PropertyHolderForKeyFrame> target, double fraction) = 0;
};

// The interpolation factor of a key-frame segment: the fraction of the way from segmentStart to
// keyFrameNo at currentFrame, or 1 at and after the key frame.
TARN_EXPORT double KeyFrameFraction(int segmentStart, int currentFrame, int keyFrameNo);

// The holder's "Type" ("" or "Accum"), read through its "Type" property.
TARN_EXPORT String GetHolderType(PropertyHolder* holder);
