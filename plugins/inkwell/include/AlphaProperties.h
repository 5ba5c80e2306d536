// AlphaProperties: the opacity of a text or 3D instance (1 = opaque), animated by key frames
// towards each key frame's value. The accumulated holder makes the animated alpha the current
// alpha while the instance is drawn, keeping the current red, green and blue.
#pragma once

#include "KeyFramedHolder.h"
#include "Persistent.h"
#include "PluginInterfaces.h"

class AlphaProperties : public virtual BasePlugin,
                        public virtual KeyFramedHolder,
                        public virtual PropertyHolderFor3DObjects,
                        public virtual PropertyHolderForText,
                        public virtual Persistent {
    TARN_CLASS(AlphaProperties)
  public:
    AlphaProperties();
    void PreRenderInstance(Instance* instance) override;
    void PostRenderInstance(Instance* instance) override;
    // "Alpha" on both kinds of holder: the editor edits the base value.
    Array<String> GetPropertyNames() override;

    // Alpha as a float, then the type.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    float m_alpha = 1.0f;
};
