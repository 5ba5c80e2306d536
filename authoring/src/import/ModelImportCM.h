// ModelImportCM: what the Insert menu offers for models of other formats (glTF, OBJ, FBX, COLLADA,
// PLY, STL, 3DS). It is never a member of the cast list itself: loading it converts the model into
// a COB file with the app folder's modelconvert tool and loads that file as an ordinary 3D member,
// which the cast list receives. Projects and viewers therefore only ever hold COB models, and no
// module of the program runs the importer inside its own process.
#pragma once

#include "CastMember.h"
#include "PluginInterfaces.h"

class ModelImportCM : public virtual BasePlugin, public virtual CastMember {
    TARN_CLASS(ModelImportCM)
  public:
    // The model's path on disk; a file object is not used (the converter reads the file itself).
    void SetFilePath(Pointer<QVFile> file, const String& path) override;
    String GetFilePath() override { return m_path; }
    // The model's file name without its extension: the name of the 3D member it becomes.
    String GetShortName() override;
    // One entry for every format: "3D Models (*.glb ... *.3ds)" with the patterns between ";".
    Array<String> GetSupportedExtensions() override;
    // Converts the model into "<short name>.cob" in a folder of its own inside the session's import
    // folder and loads it as a 3D member; false (the converter's reason reported) when the model
    // cannot be read. The user interface stays painted while the converter runs.
    bool LoadFromFile() override;
    void DrawIcon(DrawingSurface& surface, const SurfaceRect& rect) override;

    // The 3D member of the converted file after a successful LoadFromFile, else null.
    Pointer<CastMember> GetImportedMember() const { return m_imported; }

  private:
    String m_path;
    Pointer<CastMember> m_imported;
};
