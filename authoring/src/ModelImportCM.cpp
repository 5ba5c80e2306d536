#include "ModelImportCM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "AppFolder.h"
#include "Instance3D.h"
#include "Tarn.h"
#include "ToolProcess.h"

TARN_REGISTER_CLASS(ModelImportCM, BasePlugin, CastMember, ModelImportCM)

namespace {

constexpr const char* kModelFormats =
    "3D Models (*.glb *.gltf *.obj *.fbx *.dae *.ply *.stl *.3ds)\n"
    "*.glb;*.gltf;*.obj;*.fbx;*.dae;*.ply;*.stl;*.3ds";

// The converted files of this session. A 3D member keeps reading its file from disk until the
// project is saved with it (then it is in the project file), so they live as long as the program.
const QTemporaryDir& ImportFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + "/solvane-import-XXXXXX");
    return folder;
}

// A new folder of its own for every import, so a file converted earlier (still used by an
// instance that was removed and may come back) is never overwritten by a model of the same name.
QString NewImportPath(const QString& fileName)
{
    static int count = 0;
    const QTemporaryDir& folder = ImportFolder();
    if (!folder.isValid()) return QString();
    const QString subfolder = folder.filePath(QString::number(++count));
    if (!QDir().mkpath(subfolder)) return QString();
    return subfolder + "/" + fileName;
}

// Keeps the windows painted while the converter runs; the author's input waits.
void Idle()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Why the converter did not write the file: its own reason ("modelconvert: FILE cannot be
// converted: REASON") without the part the message names already, else how it ended.
std::string ConverterReason(const ToolResult& result)
{
    static const std::string kLead = " cannot be converted: ";
    std::string reason = result.errors.empty() ? result.failure : result.errors;
    const size_t lead = reason.find(kLead);
    if (lead != std::string::npos) reason.erase(0, lead + kLead.size());
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return reason;
}

}  // namespace

void ModelImportCM::SetFilePath(Pointer<QVFile>, const String& path)
{
    m_path = path;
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
    if (m_imported) return true;
    const String name = GetShortName();
    const QString output = NewImportPath(QFile::decodeName(name.c_str()) + ".cob");
    if (output.isEmpty()) {
        Tarn::GetDebugger()->ErrorOut("Unable to import the model %s: no folder for the converted file in %s\n",
                                      m_path.c_str(), QFile::encodeName(QDir::tempPath()).constData());
        return false;
    }
    const std::string app = AppFolder();
    const std::string cobPath = QFile::encodeName(output).toStdString();
    const ToolResult result =
        RunTool({app + "tools/modelconvert", "--quiet", "--", m_path.c_str(), cobPath}, app, Idle);
    if (!result.succeeded) {
        const std::string reason = ConverterReason(result);
        Tarn::GetDebugger()->ErrorOut("Unable to import the model %s:\n%s\n", m_path.c_str(), reason.c_str());
        QFile::remove(output);
        return false;
    }
    const RTTIClass* modelClass = RTTIClass::FindClass("CastMember3D");
    Pointer<CastMember> member =
        modelClass ? static_cast<CastMember*>(modelClass->CreateObject(CastMember::kInterfaceName)) : nullptr;
    if (!member) {
        Tarn::GetDebugger()->ErrorOut("Unable to import the model %s: the 3D member class is missing\n",
                                      m_path.c_str());
        return false;
    }
    member->SetFilePath(Pointer<QVFile>(), cobPath.c_str());
    if (!member->LoadFromFile()) return false;
    m_imported = member;
    return true;
}

void ModelImportCM::DrawIcon(DrawingSurface& surface, const SurfaceRect& rect)
{
    if (m_imported) m_imported->DrawIcon(surface, rect);
}
