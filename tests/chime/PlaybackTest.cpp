#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CastMember.h"
#include "Project.h"
#include "RecordingDebugger.h"
#include "SoundPlugins.h"

TARN_REGISTER_CLASS(TestPlayerTimer, SharedObject, PlayerTimer);

namespace {

testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new SoundPlugins(true));

constexpr int kRate = 44100;

// Plays through the next `seconds` of output without measuring it.
void Skip(double seconds)
{
    Listen(SoundPlugins::Device(), static_cast<int>(seconds * kRate));
}

Loudness Now()
{
    return ListenNow(SoundPlugins::Device());
}

// The loudness once half a second has passed: enough for the room's reverberation of anything
// that stopped to die away.
Loudness Later()
{
    Skip(0.5);
    return Now();
}

// Every test starts from an empty project with the timer stopped; dropping the project's
// instances deletes their sources, so nothing plays on into the next test.
class Playback : public testing::Test {
  protected:
    void SetUp() override { GetSharedInterface<Project>(kProjectName)->NewProject(); }
    void TearDown() override
    {
        SetTimer(false);
        GetSharedInterface<Project>(kProjectName)->NewProject();
        EXPECT_TRUE(Later().IsSilent());
    }
};

}  // namespace

TEST_F(Playback, ModelInstancesHaveOneSoundHolderAndKeyFramesNone)
{
    Pointer<Instance> instance = Create<Instance>("Instance3D");
    instance->InitialiseProperties();
    int sounds = 0;
    Array<Pointer<PropertyHolder>>& holders = instance->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) sounds += holders[i]->GetClass()->GetName() == "SoundProperties";
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(Value(instance, "Sound"), "");
    EXPECT_EQ(Value(instance, "soundloop"), "y");
    Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(5);
    EXPECT_EQ(Value(keyFrame, "Sound"), "<none>");
}

TEST_F(Playback, PlaysInItsRangeOnlyWhileTheTimerRuns)
{
    AddWaveMember("hiss.wav");
    AddSoundingInstance("hiss", 10, 20);
    const struct {
        bool running;
        int frame;
        bool audible;
    } steps[] = {
        {false, 10, false},                                       // a frame change while stopped starts nothing
        {true, 9, false},                                         // before the range
        {true, 10, true},   {true, 15, true}, {true, 21, false},  // after the range
        {true, 12, true},                                         // back in the range
        {false, 13, false},                                       // the next change after the timer stopped silences it
    };
    for (const auto& step : steps) {
        SetTimer(step.running);
        GoTo(step.frame);
        if (step.audible) {
            EXPECT_TRUE(Now().IsAudible()) << "frame " << step.frame;
        } else {
            EXPECT_TRUE(Later().IsSilent()) << "frame " << step.frame;
        }
    }
}

TEST_F(Playback, IsHeardOnTheSideOfTheMovingInstance)
{
    AddWaveMember("hiss.wav");
    // From six units left of the view's centre at frame 1 to six right of it at frame 9.
    Pointer<Instance> ship = AddSoundingInstance("hiss", 1, 20);
    ship->SetPropertyValue("TranslateX", "-6");
    InterfaceOf<AllowsKeyFrames>(ship)->AddKeyFrame(9)->SetPropertyValue("TranslateX", "12");
    SetTimer(true);
    GoTo(1);
    const Loudness left = Now();
    EXPECT_GT(left.left, 2 * left.right);
    GoTo(5);
    const Loudness centre = Now();
    EXPECT_NEAR(centre.left / centre.right, 1.0, 0.1);
    GoTo(9);
    const Loudness right = Now();
    EXPECT_GT(right.right, 2 * right.left);
}

TEST_F(Playback, StartsFromTheBeginningWhenItsRangeIsEnteredAgain)
{
    // A tenth of a second of a tone, then a second of silence, played once.
    AddWaveMember("beep.wav");
    Pointer<Instance> instance = AddSoundingInstance("beep", 10, 20);
    instance->SetPropertyValue("SoundLoop", "n");
    SetTimer(true);
    GoTo(10);
    EXPECT_TRUE(Now().IsAudible());
    Skip(0.6);
    GoTo(11);  // in range and already playing: only moved, still in the silent part
    EXPECT_TRUE(Now().IsSilent());
    GoTo(21);
    GoTo(10);
    EXPECT_TRUE(Now().IsAudible());
    // A jump made while a script holds the timer stopped stops the sound; the next tick starts
    // it again from the beginning.
    Skip(0.6);
    SetTimer(false);
    GoTo(15);
    SetTimer(true);
    GoTo(16);
    EXPECT_TRUE(Now().IsAudible());
}

TEST_F(Playback, SoundLoopDecidesWhetherTheSoundRepeats)
{
    AddWaveMember("hiss.wav");  // half a second long
    const struct {
        const char* value;
        const char* readBack;
        bool heardAfterTheEnd;
    } cases[] = {{"Y", "y", true}, {"yes", "n", false}, {"n", "n", false}, {"y", "y", true}};
    for (const auto& c : cases) {
        Pointer<Instance> instance = AddSoundingInstance("hiss", 1, 20);
        EXPECT_TRUE(instance->SetPropertyValue("SoundLoop", c.value));
        EXPECT_EQ(Value(instance, "SoundLoop"), c.readBack);
        SetTimer(true);
        GoTo(1);
        Skip(1.0);
        const Loudness heard = Now();
        EXPECT_EQ(heard.IsAudible(), c.heardAfterTheEnd) << c.value;
        EXPECT_EQ(heard.IsSilent(), !c.heardAfterTheEnd) << c.value;
        SetTimer(false);
        GoTo(2);
        GetSharedInterface<TimeLine>(kTimeLineName)->RemoveInstance(instance, 1);
    }
}

TEST_F(Playback, NamingAMemberThatIsNoWaveLeavesTheInstanceSilent)
{
    AddWaveMember("hiss.wav");
    Pointer<CastMember> model = Create<CastMember>("CastMember3D");
    model->SetFilePath(nullptr, "@Crate");
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(model);
    Pointer<Instance> instance = AddSoundingInstance("hiss", 1, 20);
    SetTimer(true);
    GoTo(1);
    ASSERT_TRUE(Now().IsAudible());
    for (const char* name : {"Crate", "nothing"}) {
        EXPECT_TRUE(instance->SetPropertyValue("Sound", name));
        EXPECT_EQ(Value(instance, "Sound"), "") << name;
        EXPECT_TRUE(Later().IsSilent()) << name;
        GoTo(2);
        EXPECT_TRUE(Now().IsSilent()) << name;
        instance->SetPropertyValue("Sound", "hiss");
        GoTo(3);
        EXPECT_TRUE(Now().IsAudible()) << name;
    }
}

TEST_F(Playback, ChangingTheSoundWhilePlayingPlaysTheNewOne)
{
    AddWaveMember("hiss.wav");
    AddWaveMember("beep.wav");  // a tenth of a second of a tone, then a second of silence
    Pointer<Instance> instance = AddSoundingInstance("hiss", 1, 20);
    SetTimer(true);
    GoTo(1);
    ASSERT_TRUE(Now().IsAudible());
    EXPECT_TRUE(instance->SetPropertyValue("Sound", "beep"));
    GoTo(2);
    EXPECT_TRUE(Now().IsAudible());
    EXPECT_TRUE(Later().IsSilent());  // the hiss would still be heard
}

TEST_F(Playback, ProjectsKeepSoundAndSoundLoop)
{
    AddWaveMember("hiss.wav");
    Pointer<Instance> ship = AddSoundingInstance("hiss", 1, 20);
    ship->SetPropertyValue("InstanceName", "Ship");
    ship->SetPropertyValue("SoundLoop", "n");
    Pointer<Instance> quiet = AddSoundingInstance("", 1, 20);
    quiet->SetPropertyValue("InstanceName", "Quiet");
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("solvane-sound-" + std::to_string(getpid()) + ".slv");
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    ASSERT_TRUE(project->SaveProject(nullptr, path.c_str()));
    project->NewProject();
    ship = quiet = nullptr;
    ASSERT_TRUE(project->OpenProject(nullptr, path.c_str()));
    std::filesystem::remove(path);

    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    ship = timeLine->FindInstance("Ship");
    quiet = timeLine->FindInstance("Quiet");
    ASSERT_TRUE(ship && quiet);
    EXPECT_EQ(Value(ship, "Sound"), "hiss");
    EXPECT_EQ(Value(ship, "SoundLoop"), "n");
    EXPECT_EQ(Value(quiet, "Sound"), "");
    EXPECT_EQ(Value(quiet, "SoundLoop"), "y");
    // The member was read back from the project's own copy of the file.
    Pointer<CastMember> member = GetSharedInterface<CastList>(kCastListName)->FindCastMember("hiss");
    ASSERT_TRUE(member);
    EXPECT_STREQ(member->GetFilePath(), "@hiss");
    ALint size = 0;
    alGetBufferi(InterfaceOf<WaveCM>(member)->GetBuffer(), AL_SIZE, &size);
    EXPECT_EQ(size, kRate);  // half a second of 16-bit mono
    SetTimer(true);
    GoTo(1);
    EXPECT_TRUE(Now().IsAudible());
}

// A project made before sounds were converted on import may hold a wave file of a layout the
// member cannot play: opening it says so, naming the member, and the member stays silent.
TEST_F(Playback, AMemberOfALayoutItCannotPlaySaysSoWhenItsProjectOpens)
{
    const char* expected =
        "The sound member \"float\" cannot be played: its wave file holds 32-bit floating-point samples. Insert the "
        "sound file again to convert it.\n";
    {
        ScopedRecordingDebugger reports;
        AddWaveMember("float.wav");
        EXPECT_EQ(reports.Errors(), std::vector<std::string>({expected}));
    }
    AddSoundingInstance("float", 1, 20);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("solvane-unplayable-" + std::to_string(getpid()) + ".slv");
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    ASSERT_TRUE(project->SaveProject(nullptr, path.c_str()));
    project->NewProject();
    {
        ScopedRecordingDebugger reports;
        ASSERT_TRUE(project->OpenProject(nullptr, path.c_str()));
        EXPECT_EQ(reports.Errors(), std::vector<std::string>({expected}));
    }
    std::filesystem::remove(path);
    SetTimer(true);
    GoTo(1);
    EXPECT_TRUE(Now().IsSilent());
}

namespace {

// Records what a member draws.
class RecordingSurface : public DrawingSurface {
  public:
    void DrawImage(const IconImage& image, const SurfaceRect& rect) override
    {
        m_images.push_back(image);
        m_rect = rect;
    }
    void FillRect(const SurfaceRect&, SurfaceColour) override {}
    void DrawLine(int, int, int, int, SurfaceColour) override {}
    void DrawText(const SurfaceRect&, const String&, SurfaceColour) override {}

    std::vector<IconImage> m_images;
    SurfaceRect m_rect;
};

ALint BufferValue(ALuint buffer, ALenum parameter)
{
    ALint value = -1;
    alGetBufferi(buffer, parameter, &value);
    return value;
}

}  // namespace

TEST(WaveMembers, AreReadOnceIntoOneBuffer)
{
    Pointer<WaveCM> member = InterfaceOf<WaveCM>(Create<CastMember>("WaveCM"));
    member->SetFilePath(nullptr, DataFile("stereo16.wav").c_str());
    ASSERT_TRUE(member->LoadFromFile());
    const ALuint buffer = member->GetBuffer();
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(BufferValue(buffer, AL_FREQUENCY), 44100);
    EXPECT_EQ(BufferValue(buffer, AL_CHANNELS), 2);
    EXPECT_EQ(BufferValue(buffer, AL_BITS), 16);
    EXPECT_EQ(BufferValue(buffer, AL_SIZE), 1764);
    // A second load answers at once: same buffer, same samples, the new file is not read.
    member->SetFilePath(nullptr, DataFile("mono8.wav").c_str());
    EXPECT_TRUE(member->LoadFromFile());
    EXPECT_EQ(member->GetBuffer(), buffer);
    EXPECT_EQ(BufferValue(buffer, AL_FREQUENCY), 44100);
    EXPECT_STREQ(member->GetFilePath(), DataFile("mono8.wav").c_str());

    // Nothing to read still gives a (silent) buffer.
    for (const char* path : {"", "/nonexistent/door.wav"}) {
        Pointer<WaveCM> empty = InterfaceOf<WaveCM>(Create<CastMember>("WaveCM"));
        empty->SetFilePath(nullptr, path);
        EXPECT_TRUE(empty->LoadFromFile()) << path;
        EXPECT_NE(empty->GetBuffer(), 0u) << path;
        EXPECT_EQ(BufferValue(empty->GetBuffer(), AL_SIZE), 0) << path;
    }
}

TEST(WaveMembers, NamesExtensionsAndIcon)
{
    Pointer<CastMember> member = Create<CastMember>("WaveCM");
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"@door", "door"}, {"D:/a.b/c", "c"}, {"x.y.wav", "x.y"}, {"C:\\sounds\\door.wav", "door"}, {".wav", ".wav"}};
    for (const auto& c : cases) {
        member->SetFilePath(nullptr, c.path);
        EXPECT_STREQ(member->GetShortName(), c.name) << c.path;
    }
    Array<String> extensions = member->GetSupportedExtensions();
    ASSERT_EQ(extensions.GetSize(), 1);
    EXPECT_STREQ(extensions[0], "Wave Audio Files (*.wav)\n*.wav");
    EXPECT_FALSE(member->FindInterface("Renderable"));

    RecordingSurface surface;
    member->DrawIcon(surface, SurfaceRect{4, 5, 59, 46});
    ASSERT_EQ(surface.m_images.size(), 1u);
    EXPECT_EQ(surface.m_images[0].width, 55);
    EXPECT_EQ(surface.m_images[0].height, 41);
    EXPECT_EQ(surface.m_rect.left, 4);
    EXPECT_EQ(surface.m_rect.top, 5);
}
