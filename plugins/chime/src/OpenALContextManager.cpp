/*
 * Starts and stops the sound library for the whole program. Initialise opens a device (the one
 * handed over by UseSoundDevice, else the default), makes a context current, places the listener
 * and, when the EFX extension is present, builds a reverb room. Only then does it set the ready
 * flag and the room slot in SoundLibrary, which SoundProperties and WaveCM read. Uninitialise
 * undoes this in reverse order: it frees every holder's sound names before clearing the flag.
 */
#include "OpenALContextManager.h"

#include <vector>

#include <AL/efx-presets.h>
#include <AL/efx.h>

#include "SoundLibrary.h"
#include "Tarn.h"

TARN_REGISTER_CLASS(OpenALContextManager, BasePlugin, StaticInstancePlugin, OpenALContextManager);

namespace {

// The device handed over by UseSoundDevice for the next start, with its context attributes.
ALCdevice* g_nextDevice = nullptr;
std::vector<ALCint> g_nextAttributes;

}  // namespace

void UseSoundDevice(ALCdevice* device, const ALCint* attributes)
{
    // Only the latest handed-over device is kept; an earlier one never used is closed here.
    if (g_nextDevice) alcCloseDevice(g_nextDevice);
    g_nextDevice = device;
    g_nextAttributes.clear();
    // Attributes are key/value pairs ended by a 0 key, copied pair by pair so the caller's array
    // need not outlive the call: {A, 1, B, 2, 0} becomes {A, 1, B, 2, 0}, and null gives just {0}.
    for (const ALCint* a = attributes; a && *a; a += 2) g_nextAttributes.insert(g_nextAttributes.end(), {a[0], a[1]});
    g_nextAttributes.push_back(0);
}

OpenALContextManager::~OpenALContextManager()
{
    Uninitialise();
}

void OpenALContextManager::Initialise()
{
    // A second call while a context exists changes nothing.
    if (m_context) return;
    std::vector<ALCint> attributes = {0};
    if (g_nextDevice) {
        m_device = g_nextDevice;
        // The swap takes the handed-over list and leaves the global holding a lone 0.
        attributes.swap(g_nextAttributes);
        g_nextDevice = nullptr;
    } else {
        m_device = alcOpenDevice(nullptr);
    }
    if (m_device) m_context = alcCreateContext(m_device, attributes.data());
    if (!m_context || !alcMakeContextCurrent(m_context)) {
        Tarn::GetDebugger()->Notice("No sound device could be opened; sounds stay silent.\n");
        // Uninitialise also closes a device that was opened without getting a context.
        Uninitialise();
        return;
    }
    // The listener stands where the player's view is and looks the way it does, down the negative
    // Z axis with Y up, so a sound left of the picture is heard on the left.
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, zero);
    alListenerfv(AL_VELOCITY, zero);
    alListenerfv(AL_ORIENTATION, orientation);
    if (alcIsExtensionPresent(m_device, "ALC_EXT_EFX")) CreateEnvironment();
    SetSoundReady(true);
}

// The room every source sends to: the standard reverb with the "room" preset, its high
// frequencies decaying as fast as the low ones.
void OpenALContextManager::CreateEnvironment()
{
    // Clears any older error, so the check below sees only these calls.
    alGetError();
    alGenEffects(1, &m_reverb);
    alGenAuxiliaryEffectSlots(1, &m_environment);
    if (alGetError() == AL_NO_ERROR) {
        const EFXEAXREVERBPROPERTIES room = EFX_REVERB_PRESET_ROOM;
        alEffecti(m_reverb, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        alEffectf(m_reverb, AL_REVERB_DENSITY, room.flDensity);
        alEffectf(m_reverb, AL_REVERB_DIFFUSION, room.flDiffusion);
        alEffectf(m_reverb, AL_REVERB_GAIN, room.flGain);
        alEffectf(m_reverb, AL_REVERB_GAINHF, room.flGainHF);
        alEffectf(m_reverb, AL_REVERB_DECAY_TIME, room.flDecayTime);
        alEffectf(m_reverb, AL_REVERB_DECAY_HFRATIO, 1.0f);
        alEffectf(m_reverb, AL_REVERB_REFLECTIONS_GAIN, room.flReflectionsGain);
        alEffectf(m_reverb, AL_REVERB_REFLECTIONS_DELAY, room.flReflectionsDelay);
        alEffectf(m_reverb, AL_REVERB_LATE_REVERB_GAIN, room.flLateReverbGain);
        alEffectf(m_reverb, AL_REVERB_LATE_REVERB_DELAY, room.flLateReverbDelay);
        alEffectf(m_reverb, AL_REVERB_AIR_ABSORPTION_GAINHF, room.flAirAbsorptionGainHF);
        alEffectf(m_reverb, AL_REVERB_ROOM_ROLLOFF_FACTOR, room.flRoomRolloffFactor);
        alEffecti(m_reverb, AL_REVERB_DECAY_HFLIMIT, room.iDecayHFLimit);
        alAuxiliaryEffectSloti(m_environment, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_reverb));
    }
    // Catches a failed generation or any refused setting; both objects are dropped, so no source
    // is given a half-made room.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteAuxiliaryEffectSlots(1, &m_environment);
        alDeleteEffects(1, &m_reverb);
        alGetError();
        m_environment = m_reverb = 0;
        Tarn::GetDebugger()->ErrorOut("- Error creating environments !!\n");
        return;
    }
    // Sources created from now on send to this slot.
    SetSoundRoom(m_environment);
}

void OpenALContextManager::Uninitialise()
{
    if (m_context) {
        // Must come before SetSoundReady(false): each holder deletes its names only while sound is
        // ready, so after that call nothing would be deleted.
        ReleaseAllSoundNames();
        SetSoundReady(false);
        SetSoundRoom(0);
        if (m_environment) alDeleteAuxiliaryEffectSlots(1, &m_environment);
        if (m_reverb) alDeleteEffects(1, &m_reverb);
        m_environment = m_reverb = 0;
        // The context is unset as current before it is destroyed.
        if (alcGetCurrentContext() == m_context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device) alcCloseDevice(m_device);
    m_device = nullptr;
}

Array<String> OpenALContextManager::GetDependencies()
{
    return Array<String>();
}
