#include "SoundProperties.h"

#include <AL/efx.h>

#include "FieldIO.h"
#include "HasProperties.h"
#include "Player.h"
#include "PropertyText.h"
#include "SharedObjects.h"
#include "Tarn.h"

TARN_REGISTER_CLASS(SoundProperties, BasePlugin, Persistent, PropertyHolder, PropertyHolderFor3DObjects,
                    PropertyHolderForText, SoundProperties);

namespace {

// The player's view stands 12 units in front of the stage; sources keep the same distance.
constexpr float kViewDistance = 12.0f;

double InstanceReal(Instance* instance, const char* name)
{
    String text;
    instance->GetPropertyValue(name, text);
    return ParseReal(text);
}

int InstanceInteger(Instance* instance, const char* name)
{
    String text;
    instance->GetPropertyValue(name, text);
    return ParseInteger(text);
}

}  // namespace

SoundProperties::SoundProperties() : SoundNameHolder(kSources)
{
    if (!IsSoundReady()) return;
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        m_source = 0;
        Tarn::GetDebugger()->ErrorOut("- Error creating source!!\n");
        return;
    }
    const ALfloat still[3] = {0.0f, 0.0f, 0.0f};
    alSourcef(m_source, AL_PITCH, 1.0f);
    alSourcef(m_source, AL_GAIN, 1.0f);
    alSourcefv(m_source, AL_VELOCITY, still);
    alSourcei(m_source, AL_LOOPING, AL_TRUE);
    if (const ALuint room = GetSoundRoom()) {
        alSource3i(m_source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(room), 0, AL_FILTER_NULL);
    }
}

SoundProperties::~SoundProperties()
{
    ReleaseSoundNames();
}

void SoundProperties::ReleaseSoundNames()
{
    if (HasLiveSource()) alDeleteSources(1, &m_source);
    m_source = 0;
}

bool SoundProperties::HasLiveSource() const
{
    return IsSoundReady() && m_source && alIsSource(m_source);
}

void SoundProperties::Stop()
{
    if (HasLiveSource()) alSourceStop(m_source);
    m_playing = false;
}

bool SoundProperties::GetPropertyValue(const String& name, String& value)
{
    if (name.EqualsNoCase("Sound")) {
        value = m_sound ? m_sound->GetShortName() : String();
        return true;
    }
    if (name.EqualsNoCase("SoundLoop")) {
        value = m_loop ? "y" : "n";
        return true;
    }
    return false;
}

bool SoundProperties::SetPropertyValue(const String& name, const String& value)
{
    // The values are kept even without a live source (no sound device), so a project opened and
    // saved again on such a machine keeps every instance's sound.
    if (name.EqualsNoCase("Sound")) {
        Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
        Pointer<CastMember> member = castList ? castList->FindCastMember(value) : nullptr;
        m_sound = InterfaceOf<WaveCM>(member);
        // A source takes a new buffer only while stopped; without a member it keeps none, so a
        // member removed from the cast list can delete its buffer.
        Stop();
        if (HasLiveSource()) alSourcei(m_source, AL_BUFFER, m_sound ? static_cast<ALint>(m_sound->GetBuffer()) : 0);
        return true;
    }
    if (name.EqualsNoCase("SoundLoop")) {
        m_loop = value.EqualsNoCase("y");
        if (HasLiveSource()) alSourcei(m_source, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
        return true;
    }
    return false;
}

void SoundProperties::PlayerFrameChange(int, int newFrame, Instance* instance)
{
    if (!m_sound || !HasLiveSource()) return;
    Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    if (!timer || !timer->IsRunning() || newFrame < InstanceInteger(instance, "FrameStart") ||
        newFrame > InstanceInteger(instance, "FrameStop")) {
        Stop();
        return;
    }
    if (!m_playing) {
        alSourcePlay(m_source);
        m_playing = true;
    }
    const ALfloat position[3] = {static_cast<ALfloat>(InstanceReal(instance, "AccumTranslateX")),
                                 static_cast<ALfloat>(InstanceReal(instance, "AccumTranslateY")),
                                 static_cast<ALfloat>(InstanceReal(instance, "AccumTranslateZ") - kViewDistance)};
    alSourcefv(m_source, AL_POSITION, position);
}

Array<String> SoundProperties::GetPropertyNames()
{
    Array<String> names;
    names.Add("Sound");
    names.Add("SoundLoop");
    return names;
}

void SoundProperties::WriteToFile(Pointer<QVFile> file)
{
    String value;
    GetPropertyValue("Sound", value);
    WriteString(file, value);
    GetPropertyValue("SoundLoop", value);
    WriteString(file, value);
}

void SoundProperties::LoadFromFile(Pointer<QVFile> file)
{
    // Both strings are read even when a value is refused, so the stream stays in step.
    String value;
    ReadString(file, value);
    SetPropertyValue("Sound", value);
    ReadString(file, value);
    SetPropertyValue("SoundLoop", value);
}
