#include "WaveCM.h"

#include <cstdlib>
#include <memory>

#include "IconResource.h"
#include "Instance3D.h"
#include "ModuleResources.h"
#include "Tarn.h"
#include "WaveFile.h"

TARN_REGISTER_CLASS(WaveCM, BasePlugin, CastMember, WaveCM);

namespace {

// The "IDB_WAV" picture all wave members draw, read by the first member and let go by the last.
int g_liveMembers = 0;
std::unique_ptr<IconPicture> g_icon;

}  // namespace

WaveCM::WaveCM() : SoundNameHolder(kBuffers)
{
    if (g_liveMembers++ == 0) {
        g_icon = std::make_unique<IconPicture>(ReadIconResource(TarnOwnModuleHandle(), "IDB_WAV"));
    }
}

WaveCM::~WaveCM()
{
    if (--g_liveMembers == 0) g_icon.reset();
    ReleaseSoundNames();
}

void WaveCM::ReleaseSoundNames()
{
    if (IsSoundReady() && m_buffer && alIsBuffer(m_buffer)) alDeleteBuffers(1, &m_buffer);
    m_buffer = 0;
}

void WaveCM::SetFilePath(Pointer<QVFile> file, const String& path)
{
    m_file = file;
    m_path = path;
}

String WaveCM::GetShortName()
{
    return ShortNameOfPath(m_path);
}

Array<String> WaveCM::GetSupportedExtensions()
{
    Array<String> extensions;
    extensions.Add("Wave Audio Files (*.wav)\n*.wav");
    return extensions;
}

bool WaveCM::LoadFromFile()
{
    if (m_loaded) return true;
    const Pointer<QVFile> file = m_file;
    m_file = nullptr;
    // Without a sound device the member is kept, silent, so projects still open and import it.
    if (!IsSoundReady()) return m_loaded = true;
    alGetError();
    alGenBuffers(1, &m_buffer);
    if (alGetError() != AL_NO_ERROR) {
        m_buffer = 0;
        Tarn::GetDebugger()->ErrorOut("- Error creating buffer!!\n");
        return false;
    }
    int format = 0, size = 0, frequency = 0;
    void* data = nullptr;
    String unplayable;
    LoadWaveFile(file, m_path, format, data, size, frequency, unplayable);
    // A file written by a newer sound editor, put into a project before sounds were converted on
    // import: the author learns which member is silent and how to mend it.
    if (!unplayable.IsEmpty()) {
        Tarn::GetDebugger()->ErrorOut(
            "The sound member \"%s\" cannot be played: its wave file holds %s. Insert the sound file again to "
            "convert it.\n",
            GetShortName().c_str(), unplayable.c_str());
    }
    // The library copies the samples. A layout it refuses (a frequency of 0, a size that is not
    // a whole number of its frames) leaves the buffer empty, like a file without samples.
    alBufferData(m_buffer, format, data, size, frequency);
    std::free(data);
    alGetError();
    m_loaded = true;
    return true;
}

void WaveCM::DrawIcon(DrawingSurface& surface, const SurfaceRect& rect)
{
    if (g_icon && !g_icon->IsEmpty()) surface.DrawImage(g_icon->GetImage(), rect);
}
