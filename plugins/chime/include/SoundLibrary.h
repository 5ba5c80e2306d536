// The sound library as every object of this module sees it: whether it has been started, the room
// every source sends to, and the objects that hold names of sources and buffers. Shut-down takes
// those names back (sources first, since a buffer still attached to a source cannot be deleted)
// before the context goes, so no object ever calls the library after it has been shut down.
#pragma once

#include <AL/al.h>

// Set by OpenALContextManager::Initialise once the library is usable, cleared by its Uninitialise.
bool IsSoundReady();
void SetSoundReady(bool ready);

// The auxiliary effect slot of the reverb room; 0 when the device offers no effects.
ALuint GetSoundRoom();
void SetSoundRoom(ALuint slot);

// An object that holds names the sound library gave it. It registers itself while it lives.
class SoundNameHolder {
  public:
    enum Kind { kSources, kBuffers };

    // Deletes the names this object holds and forgets them, leaving the object usable but silent.
    virtual void ReleaseSoundNames() = 0;

  protected:
    explicit SoundNameHolder(Kind kind);
    virtual ~SoundNameHolder();
    SoundNameHolder(const SoundNameHolder&) = delete;
    SoundNameHolder& operator=(const SoundNameHolder&) = delete;

  private:
    Kind m_kind;
};

// Calls ReleaseSoundNames on every living holder of sources, then on every holder of buffers.
void ReleaseAllSoundNames();
