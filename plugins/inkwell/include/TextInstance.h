// TextInstance: a 3D text on the time line. Its string is the "Text" property, it is placed by
// the core's TransformationProperties and key-framed like any instance (with KeyFrameText), and it
// owns its own TextCM, which draws it; it takes no member from the cast list.
#pragma once

#include "KeyFramedInstance.h"
#include "PluginInterfaces.h"

class TextInstance : public virtual BasePlugin, public KeyFramedInstance {
    TARN_CLASS(TextInstance)
  public:
    bool AcceptsCastMember(Pointer<CastMember>) override { return false; }
    // The holders of every instance, then the placement, script and text holders, each key-framed
    // one followed by its accumulated twin, in the order the module's holder list has them.
    void InitialiseProperties() override;
    // The holder list only: key frames and the member are not stored, so a loaded text has no key
    // frames and a new TextCM.
    void LoadFromFile(Pointer<QVFile> file) override;

  protected:
    Pointer<KeyFrame> CreateKeyFrame() override;
};

// One key frame of a text: a holder of each key-framed placement or text class.
class KeyFrameText : public KeyFrame {
    TARN_CLASS(KeyFrameText)
  public:
    void InitialiseProperties() override;
};
