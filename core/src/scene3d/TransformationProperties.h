// TransformationProperties: where a 3D (or text) instance stands, how it is turned and scaled.
// Translation and rotation accumulate under key frames; scale is absolute.
#pragma once

#include "KeyFramedHolder.h"
#include "Persistent.h"
#include "PluginInterfaces.h"

class TARN_EXPORT TransformationProperties : public virtual BasePlugin,
                                             public virtual KeyFramedHolder,
                                             public virtual PropertyHolderFor3DObjects,
                                             public virtual Persistent {
    TARN_CLASS(TransformationProperties)
  public:
    enum Value { kTranslateX, kTranslateY, kTranslateZ, kRotationX, kRotationY, kRotationZ, kScaleX, kScaleY, kScaleZ };

    TransformationProperties();
    // An accumulated holder places the model: T · Rx · Ry · Rz · S, inside a pushed matrix.
    void PreRenderInstance(Instance* instance) override;
    void PostRenderInstance(Instance* instance) override;
    // The transform tools edit the placement, not the property editor.
    Array<String> GetPropertyNames() override { return Array<String>(); }

    // Nine floats (translation, rotation, scale), then the type.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    float m_values[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
};
