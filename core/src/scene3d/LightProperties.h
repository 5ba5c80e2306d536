// LightProperties: the colour and position of a light. The colour is absolute under key frames,
// the position accumulates; an accumulated holder sets up one OpenGL light unit while its light
// is drawn.
#pragma once

#include "KeyFramedHolder.h"
#include "Persistent.h"
#include "PluginInterfaces.h"

class TARN_EXPORT LightProperties : public virtual BasePlugin,
                                    public virtual KeyFramedHolder,
                                    public virtual PropertyHolderForLight,
                                    public virtual Persistent {
    TARN_CLASS(LightProperties)
  public:
    enum Value { kRed, kGreen, kBlue, kTranslateX, kTranslateY, kTranslateZ };

    LightProperties();
    void PreRenderInstance(Instance* instance) override;
    void PostRenderInstance(Instance* instance) override;
    // The colour is edited as properties; the position with the transform tools.
    Array<String> GetPropertyNames() override;

    // Blue, green, red, the translation, then the type.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    // A new light is white until the code that inserts it chooses a colour.
    float m_values[6] = {1, 1, 1, 0, 0, 0};
};
