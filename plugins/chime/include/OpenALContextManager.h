// OpenALContextManager: starts the sound library when the plug-ins are initialised and shuts it
// down at the end. It opens one output device and one context, places the listener where the
// player's view looks from, and builds one reverb room when the device offers effects. Without a
// sound device the module stays silent: nothing is created and nothing is reported per sound.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "PluginInterfaces.h"

class TARN_EXPORT OpenALContextManager : public virtual StaticInstancePlugin {
    TARN_CLASS(OpenALContextManager)
  public:
    ~OpenALContextManager() override;

    void Initialise() override;
    // Takes back every source and buffer of the module's objects, then closes the library, so
    // objects that outlive it never call it again.
    void Uninitialise() override;
    Array<String> GetDependencies() override;

  private:
    void CreateEnvironment();

    ALuint m_environment = 0;  // the room's auxiliary effect slot; 0 when there is none
    ALuint m_reverb = 0;       // the effect loaded into that slot
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};

// Makes the next Initialise play through `device`, which it then owns and closes, creating the
// context with `attributes` (zero-terminated, copied; null for none), instead of opening the
// system's default output. This renders sound without a sound card: an OpenAL Soft loopback
// device mixes only when asked. C linkage: a program that loads this module by name (the viewer
// recording a movie) finds it as "UseSoundDevice".
extern "C" TARN_EXPORT void UseSoundDevice(ALCdevice* device, const ALCint* attributes);
