// What a sound test program runs on: the core and the sound module loaded the way an application
// loads them, a "Player Timer" the test starts and stops by hand, and an OpenAL Soft loopback
// device that mixes only when asked, so tests can listen to exactly what the sources play.
#pragma once

#include <gtest/gtest.h>

#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "CastMember.h"
#include "HasProperties.h"
#include "OpenALContextManager.h"
#include "Player.h"
#include "PluginEnvironment.h"
#include "TimeLine.h"
#include "WaveCM.h"

class TestPlayerTimer : public virtual SharedObject, public virtual PlayerTimer {
    TARN_CLASS(TestPlayerTimer)
  public:
    String GetSharedObjectName() override { return kPlayerTimerName; }
    void Start() override { m_running = true; }
    void Stop() override { m_running = false; }
    bool IsRunning() override { return m_running; }

  private:
    bool m_running = false;
};

// A stereo float loopback device at 44.1 kHz, plain panning (no head-related filters).
inline ALCdevice* OpenLoopbackDevice(std::vector<ALCint>& attributes)
{
    attributes = {ALC_FORMAT_CHANNELS_SOFT,
                  ALC_STEREO_SOFT,
                  ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,
                  ALC_FREQUENCY,
                  44100,
                  ALC_HRTF_SOFT,
                  ALC_FALSE,
                  0};
    return alcLoopbackOpenDeviceSOFT(nullptr);
}

// Loads the plug-ins once for the program; with `loopback` the sound module plays into a
// loopback device (Device()), otherwise it opens the default output like an application.
class SoundPlugins : public PluginEnvironment {
  public:
    explicit SoundPlugins(bool loopback)
        : PluginEnvironment({AppPluginPath("SolvaneCore.so"), AppPluginPath("Chime.so")}), m_loopback(loopback)
    {
    }

    void SetUp() override
    {
        if (m_loopback) {
            std::vector<ALCint> attributes;
            s_device = OpenLoopbackDevice(attributes);
            ASSERT_TRUE(s_device);
            UseSoundDevice(s_device, attributes.data());
        }
        PluginEnvironment::SetUp();
        GetSharedObjects().AddObject(new TestPlayerTimer);
    }
    void TearDown() override
    {
        PluginEnvironment::TearDown();
        s_device = nullptr;
    }

    // The loopback device the plug-ins play into; the sound module owns it.
    static ALCdevice* Device() { return s_device; }

  private:
    bool m_loopback;
    static inline ALCdevice* s_device = nullptr;
};

// A new object of a registered class, asked for interface I.
template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}

// The loudness of each channel of some mixed output: root mean square of its samples.
struct Loudness {
    double left = 0.0;
    double right = 0.0;
    bool IsSilent() const { return left < 1e-4 && right < 1e-4; }
    bool IsAudible() const { return left > 1e-3 || right > 1e-3; }
};

// Mixes `frames` frames on `device` and measures them.
inline Loudness Listen(ALCdevice* device, int frames)
{
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    alcRenderSamplesSOFT(device, samples.data(), frames);
    Loudness loudness;
    for (int i = 0; i < frames; ++i) {
        loudness.left += samples[2 * i] * samples[2 * i];
        loudness.right += samples[2 * i + 1] * samples[2 * i + 1];
    }
    loudness.left = std::sqrt(loudness.left / frames);
    loudness.right = std::sqrt(loudness.right / frames);
    return loudness;
}

// Lets the mixer settle on what the sources were just told (positions and gains move in small
// steps over the first block), then measures the next 40 milliseconds.
inline Loudness ListenNow(ALCdevice* device)
{
    Listen(device, 1024);
    return Listen(device, 1764);
}

// A wave file the build made for the tests.
inline std::string DataFile(const char* name)
{
    return std::string(CHIME_DATA_DIR "/") + name;
}

inline std::string Value(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

inline void SetTimer(bool running)
{
    Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    if (running) {
        timer->Start();
    } else {
        timer->Stop();
    }
}

inline void GoTo(int frame)
{
    GetSharedInterface<Player>(kPlayerName)->SetFrame(frame);
}

// A wave member read from one of the test files and put in the cast list.
inline Pointer<WaveCM> AddWaveMember(const char* file)
{
    Pointer<CastMember> member = Create<CastMember>("WaveCM");
    member->SetFilePath(nullptr, DataFile(file).c_str());
    EXPECT_TRUE(member->LoadFromFile());
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
    return InterfaceOf<WaveCM>(member);
}

// A 3D instance on track 1 from `start` to `stop` that plays `sound`.
inline Pointer<Instance> AddSoundingInstance(const char* sound, int start, int stop)
{
    Pointer<Instance> instance = Create<Instance>("Instance3D");
    instance->InitialiseProperties();
    EXPECT_TRUE(instance->SetPropertyValue("Sound", sound));
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, 1, start, stop);
    return instance;
}
