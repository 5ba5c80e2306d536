// SoundProperties: the holder every 3D and text instance gets for its sound. It owns one source of
// the sound library, plays the wave member named by "Sound" while the player timer runs and the
// instance is in its frame range, and moves the source with the instance's animated translation.
#pragma once

#include <AL/al.h>

#include "Persistent.h"
#include "PluginInterfaces.h"
#include "PropertyHolder.h"
#include "SoundLibrary.h"
#include "WaveCM.h"

class TARN_EXPORT SoundProperties : public virtual BasePlugin,
                                    public virtual Persistent,
                                    public virtual PropertyHolderFor3DObjects,
                                    public virtual PropertyHolderForText,
                                    private SoundNameHolder {
    TARN_CLASS(SoundProperties)
  public:
    // Creates the source when the sound library is started; reports a source it could not create.
    SoundProperties();
    ~SoundProperties() override;

    // "Sound": the member's short name or ""; "SoundLoop": "y" or "n".
    bool GetPropertyValue(const String& name, String& value) override;
    // "Sound" takes a wave member found in the "Cast List" by name, or nothing for any other name,
    // and stops the source either way. Without a live source the values are only kept.
    bool SetPropertyValue(const String& name, const String& value) override;
    // Starts the sound when the frame enters the instance's range while the timer runs, stops it
    // outside the range or when the timer is stopped, and places it at the instance's translation.
    void PlayerFrameChange(int oldFrame, int newFrame, Instance* instance) override;
    Array<String> GetPropertyNames() override;

    // "Sound" then "SoundLoop", as strings.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    bool HasLiveSource() const;
    void Stop();
    void ReleaseSoundNames() override;

    ALuint m_source = 0;
    Pointer<WaveCM> m_sound;
    bool m_loop = true;
    bool m_playing = false;
};
