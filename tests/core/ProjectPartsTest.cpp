/*
 * Tests the cast list and time line directly: track and frame queries, trimming empty tracks,
 * writing property holders, and saving and loading both parts through OwnsFile into a multi-file
 * container. SaveParts writes the cast list, then the time line, into a fresh container, and
 * LoadParts reads them back in the same order. The fixture resets both shared parts after each
 * test. The last test loads damaged counts and class names and checks that each is reported and
 * only whole records are kept.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CastMember.h"
#include "CorePlugins.h"
#include "DiskFile.h"
#include "FieldIO.h"
#include "KeyFramedInstance.h"
#include "MultiFile.h"
#include "RecordBytes.h"
#include "RecordingDebugger.h"
#include "ScratchPath.h"
#include "TimeLineStdImpl.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ScratchPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}
Pointer<CastList> GetCastList()
{
    return GetSharedInterface<CastList>(kCastListName);
}

// The instance is only built and named; it is not placed on the time line.
Pointer<Instance> NamedInstance(const char* name)
{
    Pointer<Instance> instance = Create<Instance>("TestInstance");
    instance->InitialiseProperties();
    instance->SetPropertyValue("InstanceName", name);
    return instance;
}

std::string NameOf(Instance* instance)
{
    String name;
    instance->GetPropertyValue("InstanceName", name);
    return name.c_str();
}

std::vector<std::string> Names(Array<Pointer<Instance>>& instances)
{
    std::vector<std::string> names;
    for (int i = 0; i < instances.GetSize(); ++i) names.push_back(NameOf(instances[i]));
    return names;
}

// Saves the cast list and time line into a new container at `path`.
void SaveParts(const std::string& path)
{
    // ASSERT inside a void helper returns from the helper only, so the test goes on after a failed
    // step; the failure is still recorded.
    ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(path.c_str()));
    Pointer<MultiFile> container = new MultiFile;
    ASSERT_TRUE(container->OpenMultiFile(nullptr, path.c_str()));
    // A null source container means member data is read from the members' own files.
    ASSERT_TRUE(InterfaceOf<OwnsFile>(GetCastList())->SaveToProject(container, nullptr, path.c_str()));
    ASSERT_TRUE(InterfaceOf<OwnsFile>(GetTimeLine())->SaveToProject(container, nullptr, path.c_str()));
    // Closing finishes the container before OpenContainer opens it again.
    container->CloseMultiFile();
}

Pointer<MultiFile> OpenContainer(const std::string& path)
{
    Pointer<MultiFile> container = new MultiFile;
    EXPECT_TRUE(container->OpenMultiFile(nullptr, path.c_str()));
    return container;
}

void LoadParts(Pointer<MultiFile> container)
{
    // The MultiFile is passed as a plain QVFile; the cast list loads before the time line,
    // matching the save order.
    InterfaceOf<OwnsFile>(GetCastList())->LoadFromProject(Pointer<QVFile>(container.Get()));
    InterfaceOf<OwnsFile>(GetTimeLine())->LoadFromProject(Pointer<QVFile>(container.Get()));
}

class ProjectParts : public testing::Test {
  protected:
    void TearDown() override
    {
        // Both shared parts are emptied so instances and members do not carry into the next test.
        InterfaceOf<OwnsFile>(GetCastList())->ResetContents();
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
    }
};

}  // namespace

TEST_F(ProjectParts, TimeLineScansTracksInOrder)
{
    Pointer<TimeLine> timeLine = GetTimeLine();
    timeLine->AddInstance(NamedInstance("A"), 1, 1, 10);
    timeLine->AddInstance(NamedInstance("B"), 3, 5, 8);
    timeLine->AddInstance(NamedInstance("C"), 1, 20, 30);
    // Instances come track by track, each in start order: A and C on track 1 before B on track 3.
    EXPECT_EQ(Names(timeLine->GetInstances(0, 0, -1)), (std::vector<std::string>{"A", "C", "B"}));
    // Frames 9..21 overlap A (1..10) and C (20..30) but not B (5..8).
    EXPECT_EQ(Names(timeLine->GetInstances(0, 9, 21)), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(timeLine->GetInstances(0, 11, 19)), std::vector<std::string>{});
    // An empty track and track 4, past the last track, both give an empty list rather than an
    // error.
    EXPECT_EQ(Names(timeLine->GetInstances(2, 0, -1)), std::vector<std::string>{});
    EXPECT_EQ(Names(timeLine->GetInstances(4, 0, -1)), std::vector<std::string>{});
    EXPECT_EQ(NameOf(timeLine->FindInstance("c")), "C");
    EXPECT_TRUE(timeLine->FindInstance("D").IsNull());
    Pointer<Instance> b = timeLine->FindInstance("B");
    // Moves B to track 2 with frames 40..50; the later query at frame 45 finds it there.
    timeLine->MoveInstance(b, 2, 40, 50, 3);
    EXPECT_EQ(Names(timeLine->GetInstances(2, 45, 45)), std::vector<std::string>{"B"});
    timeLine->SetSelectedInstance(b);
    EXPECT_TRUE(b->IsSelected());
    // Passing null clears the selection on the instance that had it.
    timeLine->SetSelectedInstance(nullptr);
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(ProjectParts, RemoveEmptyTracksKeepsGapsBetweenTracks)
{
    // The cast reaches GetTrackCount and RemoveEmptyTracks, which only the standard implementation
    // offers.
    auto* timeLine = static_cast<TimeLineStdImpl*>(InterfaceOf<TimeLineStdImpl>(GetTimeLine()));
    Pointer<Instance> a = NamedInstance("A");
    Pointer<Instance> b = NamedInstance("B");
    timeLine->AddInstance(a, 1, 1, 2);
    timeLine->AddInstance(b, 3, 1, 2);
    timeLine->AddInstance(NamedInstance("gone"), 5, 1, 2);
    timeLine->RemoveInstance(timeLine->FindInstance("gone"), 0);
    // Removing "gone" empties track 5, but the track count stays at 5.
    ASSERT_EQ(timeLine->GetTrackCount(), 5);
    // Only trailing empty tracks go: tracks 4 and 5 are dropped, and the empty track 2 between A
    // and B stays, leaving 3.
    timeLine->RemoveEmptyTracks();
    EXPECT_EQ(timeLine->GetTrackCount(), 3);
}

TEST_F(ProjectParts, HolderListsWriteCompactedAndPersistentOnly)
{
    const std::string path = ScratchPath("holders.bin");
    Pointer<Instance> empty = Create<Instance>("TestInstance");
    {
        Pointer<QVFile> file = new DiskFile;
        ASSERT_TRUE(file->OpenFile(path.c_str(), "wb"));
        // An instance without initialised properties writes only a zero holder count: four zero
        // bytes.
        empty->HasProperties::WriteToFile(file);
        file->CloseFile();
    }
    EXPECT_EQ(ReadFile(path), std::string(4, '\0'));

    Pointer<Instance> instance = NamedInstance("Kept");
    Array<Pointer<PropertyHolder>>& holders = instance->GetPropertyHolders();
    // Setting past the end grows the array and leaves a null slot at the old size.
    holders.SetAt(holders.GetSize() + 1, Create<PropertyHolder>("TransientProperties"));  // leaves a null slot
    {
        Pointer<QVFile> file = new DiskFile;
        ASSERT_TRUE(file->OpenFile(path.c_str(), "wb"));
        instance->HasProperties::WriteToFile(file);
        file->CloseFile();
    }
    // Writing drops the null slot: the three initialised holders plus the transient one make 4.
    EXPECT_EQ(holders.GetSize(), 4);  // compacted
    Pointer<Instance> reloaded = Create<Instance>("TestInstance");
    Pointer<QVFile> file = new DiskFile;
    ASSERT_TRUE(file->OpenFile(path.c_str(), "rb"));
    reloaded->HasProperties::LoadFromFile(file);
    // The transient holder is not written, so the reload has the three holders.
    EXPECT_EQ(reloaded->GetPropertyHolders().GetSize(), 3);
    String value;
    // The unsaved property is gone after the reload, while InstanceName survives.
    EXPECT_FALSE(reloaded->GetPropertyValue("FrameCalls", value));
    EXPECT_TRUE(reloaded->GetPropertyValue("InstanceName", value));
    EXPECT_STREQ(value, "Kept");
}

TEST_F(ProjectParts, CastListAndTimeLineSurviveASaveAndReload)
{
    const std::string media1 = WriteFile("first.dat", "first member data");
    // The explicit length 9 keeps the leading zero bytes in the string.
    const std::string media2 = WriteFile("second.dat", std::string("\0\1\2second", 9));
    Pointer<CastList> castList = GetCastList();
    for (const std::string& media : {media1, media2}) {
        Pointer<CastMember> member = Create<CastMember>("TestMember");
        member->SetFilePath(nullptr, media.c_str());
        castList->AddCastMember(member);
    }
    Pointer<TimeLine> timeLine = GetTimeLine();
    Pointer<Instance> moving = NamedInstance("Moving");
    // A key frame at frame 4 with a non-default TranslateX checks that key frames round-trip along
    // with their owner.
    Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(moving)->AddKeyFrame(4);
    keyFrame->SetPropertyValue("TranslateX", "2.5");
    timeLine->AddInstance(moving, 2, 3, 9);
    timeLine->AddInstance(NamedInstance("Still"), 2, 10, 12);

    const std::string path = ScratchPath("parts.slv");
    SaveParts(path);
    LoadParts(OpenContainer(path));

    Array<Pointer<CastMember>>& members = castList->GetCastMembers();
    ASSERT_EQ(members.GetSize(), 2);
    // After loading, member paths name their container elements: "@" plus the original file name.
    EXPECT_STREQ(members[0]->GetFilePath(), "@first.dat");
    EXPECT_STREQ(members[1]->GetFilePath(), "@second.dat");
    Pointer<MultiFile> container = OpenContainer(path);
    ASSERT_TRUE(container->OpenFile("@second.dat", "rb"));
    std::string stored(container->GetFileSize(), '\0');
    container->ReadData(stored.data(), stored.size(), 1);
    // The stored element holds the exact bytes of the source file, embedded zeros included.
    EXPECT_EQ(stored, ReadFile(media2));

    EXPECT_EQ(Names(timeLine->GetInstances(2, 0, -1)), (std::vector<std::string>{"Moving", "Still"}));
    EXPECT_TRUE(timeLine->GetInstances(1, 0, -1).GetSize() == 0);
    Pointer<Instance> reloaded = timeLine->FindInstance("Moving");
    EXPECT_EQ(reloaded->GetFrameStart(), 3);
    // Searching from frame 1 finds the frame-4 key, and that key points back to the reloaded
    // instance.
    Pointer<KeyFrame> reloadedKey = InterfaceOf<AllowsKeyFrames>(reloaded)->GetKeyFrameAtOrAfter(1);
    ASSERT_TRUE(reloadedKey);
    EXPECT_EQ(reloadedKey->GetFrameNo(), 4);
    EXPECT_EQ(reloadedKey->GetInstance(), reloaded.Get());
    String value;
    reloadedKey->GetPropertyValue("TranslateX", value);
    // The value reads back with six decimals, not as the text that was set.
    EXPECT_STREQ(value, "2.500000");

    // Saved again, the member data comes from the container it was loaded from.
    std::filesystem::remove(media1);
    const std::string again = ScratchPath("again.slv");
    ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(again.c_str()));
    Pointer<MultiFile> fresh = OpenContainer(again);
    EXPECT_TRUE(InterfaceOf<OwnsFile>(castList)->SaveToProject(fresh, container, again.c_str()));
}

TEST_F(ProjectParts, AnEmptyCastListIsTheSingleCountZero)
{
    const std::string path = ScratchPath("empty.slv");
    SaveParts(path);
    Pointer<MultiFile> container = OpenContainer(path);
    ASSERT_TRUE(container->OpenFile("@@CAST_LIST@", "rb"));
    // An empty cast list is stored as just its member count: four bytes holding zero.
    EXPECT_EQ(container->GetFileSize(), 4u);
    EXPECT_EQ(ReadInt32(container), 0);
}

namespace {

// A complete instance record of TestInstance: holder list with its name holder, no key frames.
std::string InstanceRecord(const std::string& name)
{
    // The trailing zero is the key-frame count; the record is complete, so a reader can go on to
    // the next instance.
    return Str("TestInstance") + Int32(1) + Str("InstanceStdProperties") + Int32(1) + Int32(5) + Str(name) + Int32(0);
}

}  // namespace

TEST_F(ProjectParts, HostileRecordsAreRefusedWithAMessage)
{
    // Each case pairs cast-list and time-line bytes with the number of members and instances that
    // should survive loading.
    const struct {
        const char* what;
        std::string castList;
        std::string timeLine;
        size_t members, instances;
    } cases[] = {
        {"huge track count", Int32(0), Int32(0x7fffffff), 0, 0},
        {"negative instance count", Int32(0), Int32(1) + Int32(-4), 0, 0},
        {"unknown instance class", Int32(0), Int32(1) + Int32(2) + InstanceRecord("ok") + Str("Nope") + Int32(0), 0, 1},
        {"unknown holder class", Int32(0), Int32(1) + Int32(1) + Str("TestInstance") + Int32(1) + Str("Nope"), 0, 0},
        {"truncated holder list", Int32(0), Int32(1) + Int32(1) + Str("TestInstance") + Int32(500), 0, 0},
        {"huge member count", Int32(1 << 30), Int32(0), 0, 0},
        {"unknown member class", Int32(2) + Str("Nope") + Str("@a") + Str("TestMember") + Str("@b"), Int32(0), 1, 0},
    };
    for (const auto& c : cases) {
        const std::string path = ScratchPath("hostile.slv");
        // The container file is removed and recreated so no elements carry over from the previous
        // case.
        std::filesystem::remove(path);
        ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(path.c_str()));
        {
            Pointer<MultiFile> container = OpenContainer(path);
            ASSERT_TRUE(container->InsertFile(nullptr, WriteFile("cast", c.castList).c_str(), "@@CAST_LIST@"));
            ASSERT_TRUE(container->InsertFile(nullptr, WriteFile("time", c.timeLine).c_str(), "@@TIME_LINE@"));
        }
        ScopedRecordingDebugger debugger;
        // LoadFromProject returns no status here, so failure is judged only from the recorded
        // errors.
        LoadParts(OpenContainer(path));
        EXPECT_FALSE(debugger.Errors().empty()) << c.what;
        EXPECT_EQ(static_cast<size_t>(GetCastList()->GetCastMembers().GetSize()), c.members) << c.what;
        Array<Pointer<Instance>>& instances = GetTimeLine()->GetInstances(0, 0, -1);
        EXPECT_EQ(static_cast<size_t>(instances.GetSize()), c.instances) << c.what;
        // Every kept entry must be non-null; a partly read instance must not leave an empty slot.
        for (int i = 0; i < instances.GetSize(); ++i) EXPECT_TRUE(instances[i]) << c.what;
    }
}
