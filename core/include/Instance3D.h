// 3D models on the stage: the cast member that holds one model read from a COB file, and the
// instance (with its key frames) that shows it, placed by a TransformationProperties holder.
#pragma once

#include "CastMember.h"
#include "IconResource.h"
#include "KeyFramedInstance.h"
#include "PluginInterfaces.h"

class QV3DObject;

class TARN_EXPORT CastMember3D : public virtual BasePlugin, public virtual CastMember, public virtual Renderable {
    TARN_CLASS(CastMember3D)
  public:
    void SetFilePath(Pointer<QVFile> file, const String& path) override;
    String GetFilePath() override { return m_path; }
    // "@name" gives name; otherwise the file name without its last extension.
    String GetShortName() override;
    Array<String> GetSupportedExtensions() override;
    // Reads the model once (smoothed at 42 degrees); later calls answer at once.
    bool LoadFromFile() override;
    // A textured model shows its first picture, scaled to the rectangle; others the model icon.
    void DrawIcon(DrawingSurface& surface, const SurfaceRect& rect) override;

    void Render(Pointer<Instance> instance) override;
    int GetRenderOrder() override { return 500; }

    Pointer<QV3DObject> GetModel() const;

  private:
    Pointer<BaseObject> m_model;  // the QV3DObject, held through its counted base
    bool m_loaded = false;
    String m_path;
    String m_shortName;  // of m_path, asked for by every lookup of a member by name
    Pointer<QVFile> m_file;
    IconPicture m_textureIcon;  // the picture scaled for the last rectangle drawn into
};

// The short name of a member stored at `path` (see CastMember3D::GetShortName).
TARN_EXPORT String ShortNameOfPath(const String& path);

class TARN_EXPORT Instance3D : public virtual BasePlugin, public KeyFramedInstance {
    TARN_CLASS(Instance3D)
  public:
    // Exactly the members of class "CastMember3D".
    bool AcceptsCastMember(Pointer<CastMember> member) override;
    void InitialiseProperties() override;
    // The holder list, the member's short name, then the key frames.
    void WriteToFile(Pointer<QVFile> file) override;
    // Finds the member again by short name in the "Cast List" (loaded before the time line).
    void LoadFromFile(Pointer<QVFile> file) override;

  protected:
    Pointer<KeyFrame> CreateKeyFrame() override;
};

class TARN_EXPORT KeyFrame3D : public KeyFrame {
    TARN_CLASS(KeyFrame3D)
  public:
    void InitialiseProperties() override;
};
