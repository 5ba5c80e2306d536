// WaveCM: the cast member of a wave file. It is never drawn and has no instances of its own:
// instances name it through their "Sound" property and play its one sound buffer.
#pragma once

#include <AL/al.h>

#include "CastMember.h"
#include "PluginInterfaces.h"
#include "SoundLibrary.h"

class TARN_EXPORT WaveCM : public virtual BasePlugin, public virtual CastMember, private SoundNameHolder {
    TARN_CLASS(WaveCM)
  public:
    WaveCM();
    ~WaveCM() override;

    // Keeps both; the member stays loaded if it was.
    void SetFilePath(Pointer<QVFile> file, const String& path) override;
    String GetFilePath() override { return m_path; }
    // "@name" gives name; otherwise the file name without its last extension.
    String GetShortName() override;
    Array<String> GetSupportedExtensions() override;
    // Reads the file into a new sound buffer, once: later calls answer true at once. A file that
    // cannot be read, or holds no PCM samples, gives an empty buffer and still counts as loaded
    // (samples of a layout the member cannot play are reported, naming the member);
    // so does every member while the sound library is not started (no buffer at all). False when
    // no buffer could be created (reported). The file reference is dropped either way.
    bool LoadFromFile() override;
    void DrawIcon(DrawingSurface& surface, const SurfaceRect& rect) override;

    // The sound library's name of the member's buffer; 0 when it has none.
    ALuint GetBuffer() const { return m_buffer; }

  private:
    void ReleaseSoundNames() override;

    ALuint m_buffer = 0;
    bool m_loaded = false;
    String m_path;
    Pointer<QVFile> m_file;
};
