// Lights: a light is an instance with its own private cast member (LightCM) that positions and
// colours one OpenGL light unit while it is alive, drawn in the authoring views as a small model.
#pragma once

#include "CastMember.h"
#include "KeyFramedInstance.h"
#include "PluginInterfaces.h"

class TARN_EXPORT Light : public virtual BasePlugin, public KeyFramedInstance {
    TARN_CLASS(Light)
  public:
    // A light's member is always its own LightCM: it accepts none from the cast list.
    bool AcceptsCastMember(Pointer<CastMember>) override { return false; }
    // The holders of every instance and of lights (each key-framed one with its accumulated
    // twin), and a fresh LightCM.
    void InitialiseProperties() override;
    // The holder list, then the key frames; no cast member is written.
    void WriteToFile(Pointer<QVFile> file) override;
    void LoadFromFile(Pointer<QVFile> file) override;

  protected:
    Pointer<KeyFrame> CreateKeyFrame() override;
};

class TARN_EXPORT KeyFrameLight : public KeyFrame {
    TARN_CLASS(KeyFrameLight)
  public:
    void InitialiseProperties() override;
};

// The member of one light: draws the light's icon model, unlit, in the light's colour.
class TARN_EXPORT LightCM : public virtual BasePlugin, public virtual CastMember, public virtual Renderable {
    TARN_CLASS(LightCM)
  public:
    ~LightCM() override;

    void SetFilePath(Pointer<QVFile>, const String&) override {}
    String GetFilePath() override { return String(); }
    String GetShortName() override { return String(); }
    Array<String> GetSupportedExtensions() override { return Array<String>(); }
    bool LoadFromFile() override { return false; }
    void DrawIcon(DrawingSurface&, const SurfaceRect&) override {}

    // Draws the icon when the light got a unit of its own, and takes that unit.
    void Render(Pointer<Instance> instance) override;
    int GetRenderOrder() override { return 250; }
};

// Loads the light icon model from the core's resources, once, where no platform window exists
// (in the authoring tool: the standalone viewer draws no icons).
void LoadLightIconIfNeeded();

// Lets the light icon model go; the core does so as it is uninitialised, while the model library
// that made the icon is still loaded.
void ReleaseLightIcon();
