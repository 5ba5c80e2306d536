#include "ModelImportCM.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <string>

#include "AtelierWindow.h"
#include "Instance3D.h"
#include "Tarn.h"
#include "module/AppFolder.h"
#include "module/ToolProcess.h"

TARN_REGISTER_CLASS(ModelImportCM, BasePlugin, CastMember, ModelImportCM);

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

// Shown while a conversion takes longer than a moment: the author sees that the program works,
// and can stop a model that takes too long (or a hostile file on which the importer never ends).
class ConversionProgress {
  public:
    explicit ConversionProgress(const String& name)
        : m_dialog(QString("Converting \"%1\" into a 3D member...").arg(QFile::decodeName(name.c_str())), "Cancel", 0,
                   0, GetMainWindow())
    {
        m_dialog.setWindowTitle("Insert Cast Member");
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(kShowAfterMs);
        m_dialog.reset();  // shown only by Idle, once the conversion is not over in a moment
        m_clock.start();
    }
    ~ConversionProgress()
    {
        if (m_cursor) QApplication::restoreOverrideCursor();
    }

    // Keeps the windows painted; the author's input waits, except for the dialog once it shows.
    void Idle()
    {
        if (!m_dialog.isVisible() && m_clock.elapsed() >= kShowAfterMs) {
            m_dialog.show();
            QApplication::setOverrideCursor(Qt::ArrowCursor);  // over the wait cursor, for Cancel
            m_cursor = true;
        }
        QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
    }
    bool Cancelled() const { return m_dialog.wasCanceled(); }

  private:
    static constexpr int kShowAfterMs = 700;
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
    bool m_cursor = false;
};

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
    ToolResult result;
    bool cancelled;
    {
        ConversionProgress progress(name);
        result = RunTool(
            {app + "tools/modelconvert", "--quiet", "--", m_path.c_str(), cobPath}, app, [&] { progress.Idle(); },
            [&] { return progress.Cancelled(); });
        cancelled = progress.Cancelled();
    }
    if (!result.succeeded) {
        const std::string reason = cancelled ? "the conversion was cancelled" : ConverterReason(result);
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
