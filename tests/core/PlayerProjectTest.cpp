/*
 * Tests the shared Player and Project objects that the CorePlugins global environment sets up. It
 * covers frame changes reaching listeners and the time line, render order and GL selection
 * picking, and saving and opening projects as multi-file containers. The helpers write and read
 * scratch files, read a property through either property interface, and place instances on the
 * shared time line. After each test the fixture calls NewProject to reset the project. Each test
 * checks return values and, where a step fails, the messages captured by ScopedRecordingDebugger.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CorePlugins.h"
#include "DiskFile.h"
#include "FieldIO.h"
#include "HeadlessGL.h"
#include "MultiFile.h"
#include "Player.h"
#include "Project.h"
#include "RecordBytes.h"
#include "RecordingDebugger.h"
#include "ScratchPath.h"
#include "TimeLine.h"
#include "modules/TestObjectNames.h"

namespace {

// Registering at namespace scope runs during static initialisation, so gtest sets up the plugins
// before any test; gtest owns the environment object.
testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new CorePlugins);

// Reads the whole file as raw bytes; if the file cannot be opened the stream fails and the result
// is empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates any earlier content and returns the scratch path; the temporary stream flushes and
// closes at the end of the statement.
std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ScratchPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Property(RTTI* object, const char* name)
{
    String value = "<none>";
    if (auto* holder = InterfaceOf<PropertyHolder>(object)) holder->GetPropertyValue(name, value);
    if (auto* properties = InterfaceOf<HasProperties>(object)) properties->GetPropertyValue(name, value);
    return value.c_str();
}

// Gives the instance a fresh cast member of class `member` and puts it on the shared time line;
// the tests show the range is inclusive (frames 4 to 6 are alive at 6, not at 7).
Pointer<Instance> AddInstance(const char* member, const char* name, int track, int start, int stop)
{
    Pointer<Instance> instance = Create<Instance>("TestInstance");
    instance->InitialiseProperties();
    instance->SetPropertyValue("InstanceName", name);
    instance->SetCastMember(Create<CastMember>(member));
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, track, start, stop);
    return instance;
}

class PlayerAndProject : public testing::Test {
  protected:
    // NewProject empties the shared time line (the save test checks this), so the next test starts
    // from an empty project.
    void TearDown() override { GetSharedInterface<Project>(kProjectName)->NewProject(); }
    Pointer<Player> m_player = GetSharedInterface<Player>(kPlayerName);
    Pointer<Project> m_project = GetSharedInterface<Project>(kProjectName);
};

}  // namespace

TEST_F(PlayerAndProject, SetFrameTellsEveryListenerOnceEvenForTheSameFrame)
{
    Pointer<SharedObject> counter = GetSharedObjects().GetObject(kFrameCounterName);
    ASSERT_TRUE(counter);
    // The counter object counts frame notifications in "Calls"; taking a baseline first keeps the
    // test independent of earlier tests.
    const int before = std::stoi(Property(counter, "Calls"));
    m_player->SetFrame(5);
    EXPECT_EQ(m_player->GetCurrentFrame(), 5);
    EXPECT_EQ(Property(counter, "Calls"), std::to_string(before + 1));
    // Setting the frame it already has still notifies, and "Last" records the change as old->new,
    // here "5->5".
    m_player->SetFrame(5);
    EXPECT_EQ(Property(counter, "Calls"), std::to_string(before + 2));
    EXPECT_EQ(Property(counter, "Last"), "5->5");
    // The time line is told too: its instances follow the frame.
    Pointer<Instance> instance = AddInstance("TestModelCM", "Box", 1, 4, 6);
    // Frame 6 is the last frame of the 4..6 range, so the instance is still alive; at 7 it is not.
    m_player->SetFrame(6);
    EXPECT_TRUE(instance->IsAlive());
    m_player->SetFrame(7);
    EXPECT_FALSE(instance->IsAlive());
}

TEST_F(PlayerAndProject, RendersLightsFirstAndPicksTheLastDrawnList)
{
    // Render issues real GL calls, so a 64x64 off-screen context must be current first.
    HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.IsReady()) << gl.GetError();
    Pointer<Instance> model = AddInstance("TestModelCM", "Model", 1, 1, 10);
    Pointer<Instance> lamp = AddInstance("TestLampCM", "Lamp", 2, 1, 10);
    Pointer<Instance> second = AddInstance("TestModelCM", "Second", 3, 1, 10);
    // "Later" covers frames 20..30, so at frame 3 it must not be among the rendered instances.
    AddInstance("TestModelCM", "Later", 1, 20, 30);
    m_player->SetFrame(3);
    m_player->Render(false);
    // The lamp is drawn ahead of the model on a lower track. Indices past the end and negative
    // ones give a null pointer rather than failing.
    EXPECT_EQ(m_player->GetRenderedInstance(0), lamp);
    EXPECT_EQ(m_player->GetRenderedInstance(1), model);
    EXPECT_EQ(m_player->GetRenderedInstance(2), second);  // equal orders keep their order
    EXPECT_TRUE(m_player->GetRenderedInstance(3).IsNull());
    EXPECT_TRUE(m_player->GetRenderedInstance(-1).IsNull());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // At least one pixel differs from the cleared background, so something was actually drawn.
    EXPECT_GT(gl.CentroidOfNonBackground({0, 0, 0, 0}).count, 0);

    // A picking pass after a frame change without drawing names the list last drawn.
    m_player->SetFrame(25);
    GLuint hits[64];
    glSelectBuffer(64, hits);
    // In GL_SELECT mode hit records go into `hits`; switching back to GL_RENDER returns the record
    // count.
    glRenderMode(GL_SELECT);
    m_player->Render(true);
    const GLint hitCount = glRenderMode(GL_RENDER);
    ASSERT_EQ(hitCount, 3);
    std::vector<GLuint> names;
    // Each record is a name count, a min depth, a max depth, then the names. The loop keeps the
    // last name of each record; for example {1, zmin, zmax, 2} yields 2 and advances `at` by 4.
    for (GLint i = 0, at = 0; i < hitCount; ++i) {
        names.push_back(hits[at + 3 + hits[at] - 1]);
        at += 3 + hits[at];
    }
    EXPECT_EQ(names, (std::vector<GLuint>{0, 1, 2}));
    // A picking pass leaves lighting off, unlike the normal draw above.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING) == GL_FALSE);
    EXPECT_EQ(m_player->GetRenderedInstance(0), lamp);
}

namespace {

// Lists element names in stored order; an unopenable container gives an empty list.
std::vector<std::string> ElementNames(const std::string& path)
{
    Pointer<MultiFile> container = new MultiFile;
    std::vector<std::string> names;
    if (!container->OpenMultiFile(nullptr, path.c_str())) return names;
    for (int i = 0; i < container->GetElementCount(); ++i) names.push_back(container->GetElement(i)->GetName());
    return names;
}

// The member's data comes from a scratch file; on save the file name becomes the element name with
// an "@" prefix.
void AddMember(const std::string& name, const std::string& bytes)
{
    Pointer<CastMember> member = Create<CastMember>("TestMember");
    member->SetFilePath(nullptr, WriteFile(name, bytes).c_str());
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
}

}  // namespace

TEST_F(PlayerAndProject, SavingWritesEveryPartAndTheSameBytesTwice)
{
    AddMember("wave.dat", "sound bytes");
    AddMember("model.dat", std::string(5000, 'm'));
    AddInstance("TestModelCM", "Box", 1, 1, 5);
    const std::string path = ScratchPath("project.slv");
    // An empty path is refused.
    EXPECT_FALSE(m_project->SaveProject(nullptr, ""));
    ASSERT_TRUE(m_project->SaveProject(nullptr, path.c_str()));
    EXPECT_STREQ(m_project->GetProjectPath(), path.c_str());
    // The owners write in class-list order: the time line, then the cast list with its members.
    EXPECT_EQ(ElementNames(path), (std::vector<std::string>{"@@TIME_LINE@", "@wave.dat", "@model.dat", "@@CAST_LIST@",
                                                            "@@PLUGIN_DEPENDENCIES@"}));
    // A second save over the same file must give identical bytes and leave no ".tmp" sibling
    // behind.
    const std::string first = ReadFile(path);
    ASSERT_TRUE(m_project->SaveProject(nullptr, path.c_str()));  // over the file it came from
    EXPECT_EQ(ReadFile(path), first);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Reopened, the project is the same and saves to the same bytes again.
    m_project->NewProject();
    // Track 0 with frames 0 to -1 lists every instance on every track (see the time-line test), so
    // zero means the reset emptied it.
    EXPECT_EQ(GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1).GetSize(), 0);
    ASSERT_TRUE(m_project->OpenProject(nullptr, path.c_str()));
    EXPECT_EQ(GetSharedInterface<CastList>(kCastListName)->GetCastMembers().GetSize(), 2);
    // FindInstance ignores case: "box" finds "Box".
    EXPECT_TRUE(GetSharedInterface<TimeLine>(kTimeLineName)->FindInstance("box"));
    const std::string copy = ScratchPath("copy.slv");
    // A copy saved from the reopened project must match the first save byte for byte, which proves
    // load and save round-trip exactly.
    ASSERT_TRUE(m_project->SaveProject(nullptr, copy.c_str()));
    EXPECT_EQ(ReadFile(copy), first);
}

TEST_F(PlayerAndProject, AFailedSaveLeavesTheOldFileUntouched)
{
    const std::string path = ScratchPath("keep.slv");
    AddMember("kept.dat", "kept");
    ASSERT_TRUE(m_project->SaveProject(nullptr, path.c_str()));
    const std::string before = ReadFile(path);
    // A member whose data file has gone makes the save fail half-way.
    const std::string vanishing = WriteFile("vanishing.dat", "soon gone");
    Pointer<CastMember> member = Create<CastMember>("TestMember");
    member->SetFilePath(nullptr, vanishing.c_str());
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
    std::filesystem::remove(vanishing);
    ScopedRecordingDebugger debugger;
    EXPECT_FALSE(m_project->SaveProject(nullptr, path.c_str()));
    // The old file keeps its bytes, no temporary is left, and the last error names the target
    // path.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_FALSE(debugger.Errors().empty());
    EXPECT_NE(debugger.Errors().back().find(path), std::string::npos);
    // Nor can a save write where no file can be made.
    EXPECT_FALSE(m_project->SaveProject(nullptr, ScratchPath("no/such/folder/x.slv").c_str()));
}

namespace {

// A container holding the given elements.
std::string Container(const std::string& name, const std::vector<std::pair<std::string, std::string>>& elements)
{
    // Removing first makes CreateEmptyMultiFile start from nothing when a test reuses a name.
    const std::string path = ScratchPath(name);
    std::filesystem::remove(path);
    EXPECT_TRUE(MultiFile::CreateEmptyMultiFile(path.c_str()));
    Pointer<MultiFile> container = new MultiFile;
    EXPECT_TRUE(container->OpenMultiFile(nullptr, path.c_str()));
    for (const auto& [element, bytes] : elements) {
        // Every element goes through the same scratch file "element", which is rewritten for each
        // element before its insert.
        EXPECT_TRUE(container->InsertFile(nullptr, WriteFile("element", bytes).c_str(), element.c_str()));
    }
    return path;
}

}  // namespace

TEST_F(PlayerAndProject, OpeningChecksTheProjectsPlugIns)
{
    // A container holding only a time line with a zero count opens; no plug-in list is needed.
    const std::string plain = Container("plain.slv", {{"@@TIME_LINE@", Int32(0)}});
    EXPECT_TRUE(m_project->OpenProject(nullptr, plain.c_str()));

    // A current instance is added so the test can show that a refused open leaves the project
    // unchanged.
    AddInstance("TestModelCM", "Current", 1, 1, 5);
    // The dependency list is a count followed by class/module name pairs. Only the GlowCM pair is
    // unresolvable, so exactly one error is expected.
    const std::string missing = Container(
        "missing.slv", {{"@@PLUGIN_DEPENDENCIES@",
                         Int32(2) + Str("TestInstance") + Str("CoreTestPlugins.so") + Str("GlowCM") + Str("Glow.so")},
                        {"@@TIME_LINE@", Int32(0)}});
    ScopedRecordingDebugger debugger;
    EXPECT_FALSE(m_project->OpenProject(nullptr, missing.c_str()));
    ASSERT_EQ(debugger.Errors().size(), 1u);
    EXPECT_EQ(debugger.Errors()[0],
              "Unable to load plugin dependency!\n\nPlugin GlowCM requires Glow.so to load! Please copy this DLL file "
              "and place it in the Plugin sub-directory.");
    // A refused dependency check keeps the previous project path and its instances.
    EXPECT_STREQ(m_project->GetProjectPath(), plain.c_str());  // nothing changed
    EXPECT_TRUE(GetSharedInterface<TimeLine>(kTimeLineName)->FindInstance("Current"));

    // Entries without names are damage; the bytes of a name are shown, never sent raw.
    const struct {
        std::string record;
        const char* error;
    } damaged[] = {
        {Str("") + Str("Glow.so"), "The plug-in list of this project is damaged: entry 1 names no class\n"},
        {Str("GlowCM") + Str(""), "The plug-in list of this project is damaged: entry 1 names no plug-in module\n"},
        {Str("Glow\x1b[2J\xff") + Str("G\nlow.so"),
         "Unable to load plugin dependency!\n\nPlugin Glow\\x1B[2J\\xFF requires G\\x0Alow.so to load! Please copy "
         "this DLL file and place it in the Plugin sub-directory."},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.error);
        // Each case rewrites names.slv; Container deletes the old file first.
        const std::string path = Container("names.slv", {{"@@PLUGIN_DEPENDENCIES@", Int32(1) + d.record}});
        ScopedRecordingDebugger recorder;
        EXPECT_FALSE(m_project->OpenProject(nullptr, path.c_str()));
        // Each damaged list produces exactly one message, matching the expected text.
        EXPECT_EQ(recorder.Errors(), std::vector<std::string>{d.error});
    }
}

TEST_F(PlayerAndProject, ADamagedProjectIsReportedAndLeavesAnEmptyProject)
{
    const std::string damaged =
        Container("damaged.slv", {{"@@TIME_LINE@", Int32(1) + Int32(1) + Str("TestInstance") + Int32(99)}});
    const std::string garbage = WriteFile("garbage.slv", "not a container at all");
    AddInstance("TestModelCM", "Current", 1, 1, 5);
    // Three ways to fail: truncated data, a file that is not a container, and a missing file.
    for (const std::string& path : {damaged, garbage, ScratchPath("absent.slv")}) {
        ScopedRecordingDebugger debugger;
        EXPECT_FALSE(m_project->OpenProject(nullptr, path.c_str())) << path;
        EXPECT_FALSE(debugger.Errors().empty()) << path;
        // A refused container keeps the first line and says why on the next.
        if (path == garbage) {
            EXPECT_EQ(debugger.Errors()[0],
                      "Unable to open multifile " + garbage +
                          "\nThe file does not begin with the mark of a project file (bad magic).\n");
        }
    }
    // Unlike the plug-in refusal above, these failures leave an empty project with no path.
    EXPECT_STREQ(m_project->GetProjectPath(), "");
    EXPECT_EQ(GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1).GetSize(), 0);
}
