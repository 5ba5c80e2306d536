/*
 * Implements the model importer, a registered cast-member class whose loading hands the work to a
 * COB 3D member. SetFilePath keeps the path and drops any earlier import. LoadFromFile converts
 * the model with modelconvert into a new numbered import folder, creates a member of the class
 * registered as "CastMember3D" and loads the converted file into it. DrawIcon draws that member's
 * icon once it exists.
 */
#include "ModelImportCM.h"

#include <QDir>
#include <QFile>

#include <string>

#include "ImportConversion.h"
#include "Instance3D.h"
#include "Tarn.h"

TARN_REGISTER_CLASS(ModelImportCM, BasePlugin, CastMember, ModelImportCM);

namespace {

constexpr const char* kModelFormats =
    "3D Models (*.glb *.gltf *.obj *.fbx *.dae *.ply *.stl *.3ds)\n"
    "*.glb;*.gltf;*.obj;*.fbx;*.dae;*.ply;*.stl;*.3ds";

}  // namespace

void ModelImportCM::SetFilePath(Pointer<QVFile>, const String& path)
{
    m_path = path;
    // With the imported member cleared, the next LoadFromFile converts the new path.
    m_imported = nullptr;
}

String ModelImportCM::GetShortName()
{
    return ShortNameOfPath(m_path);
}

Array<String> ModelImportCM::GetSupportedExtensions()
{
    Array<String> extensions;
    extensions.Add(kModelFormats);
    return extensions;
}

bool ModelImportCM::LoadFromFile()
{
    // A model that has already been converted and loaded is not converted again.
    if (m_imported) return true;
    const String name = GetShortName();
    // A short name "ship" gives "<import folder>/<n>/ship.cob", with n counting up for each
    // import.
    const QString output = NewImportPath(QFile::decodeName(name.c_str()) + ".cob");
    if (output.isEmpty()) {
        Tarn::GetDebugger()->ErrorOut("Unable to import the model %s: no folder for the converted file in %s\n",
                                      m_path.c_str(), QFile::encodeName(QDir::tempPath()).constData());
        return false;
    }
    const std::string cobPath = QFile::encodeName(output).toStdString();
    std::string reason;
    bool cancelled;
    if (!RunImportConverter("modelconvert", name, "a 3D member", m_path, cobPath, reason, cancelled)) {
        Tarn::GetDebugger()->ErrorOut("Unable to import the model %s:\n%s\n", m_path.c_str(), reason.c_str());
        return false;
    }
    // The 3D member class is found by name at run time, so its absence is reported rather than
    // failing at link time.
    const RTTIClass* modelClass = RTTIClass::FindClass("CastMember3D");
    Pointer<CastMember> member =
        modelClass ? static_cast<CastMember*>(modelClass->CreateObject(CastMember::kInterfaceName)) : nullptr;
    if (!member) {
        Tarn::GetDebugger()->ErrorOut("Unable to import the model %s: the 3D member class is missing\n",
                                      m_path.c_str());
        return false;
    }
    member->SetFilePath(Pointer<QVFile>(), cobPath.c_str());
    // When loading fails, m_imported stays null, so a later call converts the model again into a
    // new numbered folder.
    if (!member->LoadFromFile()) return false;
    m_imported = member;
    return true;
}

void ModelImportCM::DrawIcon(DrawingSurface& surface, const SurfaceRect& rect)
{
    // Until a load succeeds there is no icon to draw.
    if (m_imported) m_imported->DrawIcon(surface, rect);
}
