/*
 * Implements the sound importer, a registered cast-member class whose loading hands the work to a
 * wave member. SetFilePath keeps the path and drops any earlier import. LoadFromFile runs
 * soundconvert into a new numbered import folder, creates a member of the class registered as
 * "WaveCM" and loads the written wave file into it. Failed conversions are reported by file name,
 * and the wording depends on why the conversion failed. DrawIcon draws the wave member's icon once
 * it exists.
 */
#include "SoundImportCM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

#include "ImportConversion.h"
#include "Instance3D.h"
#include "Tarn.h"

TARN_REGISTER_CLASS(SoundImportCM, BasePlugin, CastMember, SoundImportCM);

namespace {

constexpr const char* kSoundFormats =
    "Sound Files (*.wav *.flac *.ogg *.oga *.opus *.mp3)\n"
    "*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3";

}  // namespace

void SoundImportCM::SetFilePath(Pointer<QVFile>, const String& path)
{
    m_path = path;
    m_imported = nullptr;
}

String SoundImportCM::GetShortName()
{
    return ShortNameOfPath(m_path);
}

Array<String> SoundImportCM::GetSupportedExtensions()
{
    Array<String> extensions;
    extensions.Add(kSoundFormats);
    return extensions;
}

bool SoundImportCM::LoadFromFile()
{
    // A sound that has already been converted and loaded is not converted again.
    if (m_imported) return true;
    const String name = GetShortName();
    // "door.flac", with short name "door", goes to "<import folder>/<n>/door.wav"; a ".wav" input
    // is also written to its own copy there.
    const QString output = NewImportPath(QFile::decodeName(name.c_str()) + ".wav");
    if (output.isEmpty()) {
        Tarn::GetDebugger()->ErrorOut("Unable to import the sound %s: no folder for the converted file in %s\n",
                                      m_path.c_str(), QFile::encodeName(QDir::tempPath()).constData());
        return false;
    }
    const std::string wavePath = QFile::encodeName(output).toStdString();
    std::string reason;
    bool cancelled;
    if (!RunImportConverter("soundconvert", name, "a sound member", m_path, wavePath, reason, cancelled)) {
        // These messages name only the file name, e.g. "door.mp3", not its full path.
        const QFileInfo file(QFile::decodeName(m_path.c_str()));
        const std::string fileName = QFile::encodeName(file.fileName()).toStdString();
        // A cancelled run gives "Unable to import the sound door.ogg: the conversion was
        // cancelled"; otherwise a ".wav" suffix in any case gives "door.WAV is not a wave sound:
        // REASON", and any other suffix gives "door.mp3 cannot be read as a sound: REASON".
        if (cancelled) {
            Tarn::GetDebugger()->ErrorOut("Unable to import the sound %s: %s\n", fileName.c_str(), reason.c_str());
        } else if (file.suffix().compare("wav", Qt::CaseInsensitive) == 0) {
            Tarn::GetDebugger()->ErrorOut("%s is not a wave sound: %s\n", fileName.c_str(), reason.c_str());
        } else {
            Tarn::GetDebugger()->ErrorOut("%s cannot be read as a sound: %s\n", fileName.c_str(), reason.c_str());
        }
        return false;
    }
    // The wave member class is found by name at run time, so its absence is reported rather than
    // failing at link time.
    const RTTIClass* waveClass = RTTIClass::FindClass("WaveCM");
    Pointer<CastMember> member =
        waveClass ? static_cast<CastMember*>(waveClass->CreateObject(CastMember::kInterfaceName)) : nullptr;
    if (!member) {
        Tarn::GetDebugger()->ErrorOut("Unable to import the sound %s: the wave member class is missing\n",
                                      m_path.c_str());
        return false;
    }
    member->SetFilePath(Pointer<QVFile>(), wavePath.c_str());
    // When loading fails, m_imported stays null, so a later call converts again into a new
    // numbered folder.
    if (!member->LoadFromFile()) return false;
    m_imported = member;
    return true;
}

void SoundImportCM::DrawIcon(DrawingSurface& surface, const SurfaceRect& rect)
{
    // Until a load succeeds there is no icon to draw.
    if (m_imported) m_imported->DrawIcon(surface, rect);
}
