// The sound module without a sound device, and across a shut-down of the sound library. The test
// program runs with ALSOFT_DRIVERS=none, so the default output cannot be opened, as on a machine
// without a sound card; the plug-in manager's own OpenALContextManager therefore stays silent.
#include <gtest/gtest.h>

#include "Project.h"
#include "RecordingDebugger.h"
#include "SoundPlugins.h"

TARN_REGISTER_CLASS(TestPlayerTimer, SharedObject, PlayerTimer);

namespace {

testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new SoundPlugins(false));

// A sound library started by a manager of its own, on its own loopback device.
struct StartedLibrary {
    Pointer<StaticInstancePlugin> manager = Create<StaticInstancePlugin>("OpenALContextManager");
    ALCdevice* device = nullptr;

    StartedLibrary()
    {
        std::vector<ALCint> attributes;
        device = OpenLoopbackDevice(attributes);
        UseSoundDevice(device, attributes.data());
        manager->Initialise();
    }
    ~StartedLibrary() { manager->Uninitialise(); }
};

}  // namespace

TEST(WithoutASoundDevice, ProjectsWorkSilentlyAndKeepTheirSounds)
{
    ScopedRecordingDebugger debugger;
    Pointer<WaveCM> member = AddWaveMember("hiss.wav");
    EXPECT_EQ(member->GetBuffer(), 0u);  // loaded, without a buffer
    Pointer<Instance> instance = AddSoundingInstance("hiss", 1, 20);
    EXPECT_TRUE(instance->SetPropertyValue("SoundLoop", "n"));
    SetTimer(true);
    GoTo(1);
    GoTo(2);
    SetTimer(false);
    // Kept, so saving the project again loses nothing.
    EXPECT_EQ(Value(instance, "Sound"), "hiss");
    EXPECT_EQ(Value(instance, "SoundLoop"), "n");
    EXPECT_TRUE(debugger.Errors().empty());
    GetSharedInterface<TimeLine>(kTimeLineName)->RemoveInstance(instance, 1);
    GetSharedInterface<CastList>(kCastListName)->RemoveCastMember(member);
}

TEST(ShutDown, ObjectsThatOutliveTheLibraryNeverCallItAgain)
{
    Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    Pointer<WaveCM> oldMember;
    Pointer<Instance> oldInstance;
    {
        StartedLibrary first;
        oldMember = AddWaveMember("hiss.wav");
        ASSERT_NE(oldMember->GetBuffer(), 0u);
        oldInstance = AddSoundingInstance("hiss", 1, 20);
        SetTimer(true);
        GoTo(1);
        ASSERT_TRUE(ListenNow(first.device).IsAudible());
    }
    // The library is gone; its names went with it.
    EXPECT_EQ(oldMember->GetBuffer(), 0u);
    GoTo(2);
    EXPECT_TRUE(oldInstance->SetPropertyValue("SoundLoop", "n"));

    // A library started afterwards gives out the same names again: the objects of the first one
    // must not take them from the objects of the second when they go.
    StartedLibrary second;
    Pointer<WaveCM> member = AddWaveMember("beep.wav");
    AddSoundingInstance("beep", 1, 20);
    GoTo(3);
    GetSharedInterface<TimeLine>(kTimeLineName)->RemoveInstance(oldInstance, 1);
    castList->RemoveCastMember(oldMember);
    oldInstance = nullptr;
    oldMember = nullptr;
    EXPECT_TRUE(alIsBuffer(member->GetBuffer()));
    EXPECT_TRUE(ListenNow(second.device).IsAudible());
    SetTimer(false);
    GetSharedInterface<Project>(kProjectName)->NewProject();
}
