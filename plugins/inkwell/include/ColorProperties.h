// ColorProperties: the colour of a text or 3D instance. While the instance is drawn it makes its
// red, green and blue the current colour and keeps the current alpha, so it combines with
// AlphaProperties in either order. Not animated.
#pragma once

#include "Persistent.h"
#include "PluginInterfaces.h"
#include "PropertyHolder.h"

class ColorProperties : public virtual BasePlugin,
                        public virtual PropertyHolderFor3DObjects,
                        public virtual PropertyHolderForText,
                        public virtual Persistent {
    TARN_CLASS(ColorProperties)
  public:
    enum Component { kRed, kGreen, kBlue };

    bool GetPropertyValue(const String& name, String& value) override;
    bool SetPropertyValue(const String& name, const String& value) override;
    // Saves the current-colour state, then sets (red, green, blue, current alpha).
    void PreRenderInstance(Instance* instance) override;
    // Pops the current-colour state.
    void PostRenderInstance(Instance* instance) override;
    Array<String> GetPropertyNames() override;

    // Blue, green, red as three floats.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    int FindComponent(const String& name) const;

    float m_rgb[3] = {1.0f, 1.0f, 1.0f};
};
