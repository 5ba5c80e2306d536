// SoundImportCM: what the Insert menu offers for sound files (WAVE of any layout, FLAC, Ogg Vorbis,
// Opus, MP3). It is never a member of the cast list itself: loading it runs the app folder's
// soundconvert tool, which checks the file and writes the plain wave file a sound member plays
// (a wave file the member plays already is copied byte for byte), and loads that file as an
// ordinary wave member, which the cast list receives. Projects and viewers therefore only ever
// hold plain wave files, and no module of the program runs the decoder inside its own process.
#pragma once

#include "CastMember.h"
#include "PluginInterfaces.h"

class SoundImportCM : public virtual BasePlugin, public virtual CastMember {
    TARN_CLASS(SoundImportCM)
  public:
    // The sound's path on disk; a file object is not used (the converter reads the file itself).
    void SetFilePath(Pointer<QVFile> file, const String& path) override;
    String GetFilePath() override { return m_path; }
    // The file name without its extension: the name of the wave member it becomes.
    String GetShortName() override;
    // One entry for every format: "Sound Files (*.wav *.flac ...)" with the patterns between ";".
    Array<String> GetSupportedExtensions() override;
    // Converts the sound into "<short name>.wav" in a folder of its own inside the session's import
    // folder and loads it as a wave member; false when the file is no sound that can be read (the
    // converter's reason reported: "door.wav is not a wave sound: REASON").
    bool LoadFromFile() override;
    void DrawIcon(DrawingSurface& surface, const SurfaceRect& rect) override;

    // The wave member of the converted file after a successful LoadFromFile, else null.
    Pointer<CastMember> GetImportedMember() const { return m_imported; }

  private:
    String m_path;
    Pointer<CastMember> m_imported;
};
