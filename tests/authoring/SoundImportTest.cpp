// Sounds inserted through Insert > Cast Member with the real engine, authoring and sound modules:
// a 24-bit wave file and a FLAC file become wave members that play at their instances' frames on
// a loopback device, a 16-bit wave file is kept byte for byte, and a damaged or fake file is
// refused with its reason while the cast list stays as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "MenuTestSupport.h"
#include "Project.h"
#include "RecordingDebugger.h"
#include "SoundPlugins.h"
#include "menus/InsertMenuHandler.h"

TARN_REGISTER_CLASS(TestPlayerTimer, SharedObject, PlayerTimer);

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The engine, the authoring module and the sound module loaded as the program loads them, under a
// main window, the sound module playing into a loopback device; every test starts from an empty
// project with the timer stopped.
class SoundImport : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        s_window = new SkeletonWindow;
        s_window->show();
        UseDefaultDebugger();
        std::vector<ALCint> attributes;
        s_device = OpenLoopbackDevice(attributes);
        ASSERT_TRUE(s_device);
        UseSoundDevice(s_device, attributes.data());
        LoadPluginModules({AppPluginPath("SolvaneCore.so"), AppPluginPath("Atelier.so"), AppPluginPath("Chime.so")},
                          kAuthoringPluginList | kProjectorPluginList);
        GetSharedObjects().AddObject(new TestPlayerTimer);
    }
    static void TearDownTestSuite()
    {
        delete s_window;
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    void SetUp() override
    {
        GetSharedInterface<Project>(kProjectName)->NewProject();
        m_handler = static_cast<InsertMenuHandler*>(
            RTTIClass::FindClass("InsertMenuHandler")->CreateObject(InsertMenuHandler::kInterfaceName));
    }
    void TearDown() override
    {
        SetTimer(false);
        GetSharedInterface<Project>(kProjectName)->NewProject();
    }

    // A file of 1,001 frames of a tone made by sox with the given layout.
    std::string Sox(const char* name, const std::string& layout)
    {
        const std::string path = QFile::encodeName(m_folder.filePath(name)).toStdString();
        const std::string command = "sox " + layout + " -n " + layout + " '" + path + "' synth 1001s sine 440 gain -6";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return path;
    }
    std::string Write(const char* name, const std::string& bytes)
    {
        const std::string path = QFile::encodeName(m_folder.filePath(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    bool Import(const std::string& path) { return m_handler->ImportCastMember(QFile::decodeName(path.c_str())); }

    std::vector<std::string> MemberNames()
    {
        std::vector<std::string> names;
        Array<Pointer<CastMember>>& members = GetSharedInterface<CastList>(kCastListName)->GetCastMembers();
        for (int i = 0; i < members.GetSize(); ++i) names.push_back(members[i]->GetShortName().c_str());
        return names;
    }
    Pointer<CastMember> Member(const char* name)
    {
        return GetSharedInterface<CastList>(kCastListName)->FindCastMember(name);
    }

    static inline SkeletonWindow* s_window = nullptr;
    static inline ALCdevice* s_device = nullptr;
    Pointer<InsertMenuHandler> m_handler;
    QTemporaryDir m_folder;
};

}  // namespace

TEST_F(SoundImport, A24BitWaveAndAFlacFilePlayAtTheirInstancesFrames)
{
    const std::string wave = Sox("tone24.wav", "-r 48000 -c 1 -b 24");
    const std::string flac = Sox("chord.flac", "-r 44100 -c 2 -b 16");
    ModalBoxCloser boxes;
    ASSERT_TRUE(Import(wave));
    ASSERT_TRUE(Import(flac));
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_EQ(MemberNames(), std::vector<std::string>({"tone24", "chord"}));
    for (const char* name : {"tone24", "chord"}) {
        const Pointer<WaveCM> member = InterfaceOf<WaveCM>(Member(name));
        ASSERT_TRUE(member) << name;
        ALint bits = 0, channels = 0;
        alGetBufferi(member->GetBuffer(), AL_BITS, &bits);
        alGetBufferi(member->GetBuffer(), AL_CHANNELS, &channels);
        EXPECT_EQ(bits, 16) << name;
        EXPECT_EQ(channels, name[0] == 't' ? 1 : 2) << name;
    }

    AddSoundingInstance("tone24", 1, 10);
    AddSoundingInstance("chord", 21, 30);
    SetTimer(true);
    GoTo(5);
    EXPECT_TRUE(ListenNow(s_device).IsAudible());
    GoTo(15);
    Listen(s_device, 22050);
    EXPECT_TRUE(ListenNow(s_device).IsSilent());
    GoTo(25);
    EXPECT_TRUE(ListenNow(s_device).IsAudible());
    GoTo(35);
    Listen(s_device, 22050);
    EXPECT_TRUE(ListenNow(s_device).IsSilent());
}

TEST_F(SoundImport, ASixteenBitWaveIsKeptByteForByte)
{
    const std::string wave = Sox("door.wav", "-r 22050 -c 2 -b 16");
    ASSERT_TRUE(Import(wave));
    const Pointer<CastMember> member = Member("door");
    ASSERT_TRUE(member);
    EXPECT_NE(std::string(member->GetFilePath().c_str()), wave);  // the import folder's copy
    EXPECT_EQ(FileText(member->GetFilePath().c_str()), FileText(wave));
}

TEST_F(SoundImport, DamagedOrFakeFilesAreRefusedWithTheirReasonAndNothingIsAdded)
{
    const std::string whole = FileText(Sox("whole.wav", "-r 44100 -c 2 -b 16"));
    // Three gigabytes behind the header of a wave file, without taking the disk space.
    const std::string huge = Write("huge.wav", whole.substr(0, 44));
    ASSERT_EQ(truncate(huge.c_str(), int64_t{3} << 30), 0);
    const struct {
        std::string path;
        const char* report;  // the start of what the debugger reports
    } cases[] = {
        {Write("fake.wav", "hello world"), "fake.wav is not a wave sound: "},
        {Write("cut.wav", whole.substr(0, 100)), "cut.wav is not a wave sound: it is cut off"},
        {Write("notes.mp3", "just some notes, no sound"), "notes.mp3 cannot be read as a sound: "},
        {huge, "huge.wav is not a wave sound: it is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ScopedRecordingDebugger reports;
        ModalBoxCloser boxes;
        EXPECT_FALSE(Import(c.path));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Unable to load cast member!\n");
        ASSERT_EQ(reports.Errors().size(), 1u);
        EXPECT_EQ(reports.Errors()[0].rfind(c.report, 0), 0u) << reports.Errors()[0];
        EXPECT_GT(reports.Errors()[0].size(), std::string(c.report).size() + 1) << "no reason given";
        EXPECT_TRUE(MemberNames().empty());
    }
}
