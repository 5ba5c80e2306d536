// A project save killed at any moment leaves the project file as it was or as the complete new
// one, and nothing behind that a later save would trip over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "CastMember.h"
#include "CorePlugins.h"
#include "KilledChild.h"
#include "Project.h"
#include "TimeLine.h"

namespace {

namespace fs = std::filesystem;

testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new CorePlugins);

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::string();
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void WriteWhole(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> FileNamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

class InterruptedSave : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.Path().empty());
        fs::create_directories(m_media);
        fs::create_directories(m_store);
    }
    void TearDown() override { m_project->NewProject(); }
    Pointer<CastMember> AddMember(const std::string& name, const std::string& bytes)
    {
        WriteWhole(m_media / name, bytes);
        Pointer<CastMember> member = Create<CastMember>("TestMember");
        member->SetFilePath(nullptr, (m_media / name).c_str());
        GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
        return member;
    }

    // Room for the media, the old and the new project and the save's temporary files.
    KillScratchFolder m_scratch{400u << 20};
    const fs::path m_media = m_scratch.Path() / "media";
    const fs::path m_store = m_scratch.Path() / "store";
    Pointer<Project> m_project = GetSharedInterface<Project>(kProjectName);
};

}  // namespace

TEST_F(InterruptedSave, LeavesTheOldProjectOrTheCompleteNewOne)
{
    // About 50 MB of member data, saved once: the old file.
    Pointer<CastMember> model = AddMember("model.dat", NoiseBytes(20u << 20, 1));
    AddMember("sound.dat", NoiseBytes(20u << 20, 2));
    AddMember("picture.dat", NoiseBytes(10u << 20, 3));
    const std::string path = (m_store / "big.slv").string();
    ASSERT_TRUE(m_project->SaveProject(nullptr, path.c_str()));
    const std::string before = ReadWhole(path);

    // The change each killed save was writing over the file it reads its members from.
    Pointer<Instance> instance = Create<Instance>("TestInstance");
    instance->InitialiseProperties();
    instance->SetPropertyValue("InstanceName", "Added");
    instance->SetCastMember(model);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, 1, 1, 40);
    auto save = [&] { return m_project->SaveProject(nullptr, path.c_str()); };
    std::chrono::microseconds duration{};
    ASSERT_TRUE(RunInChildToTheEnd(save, duration));
    const std::string after = ReadWhole(path);
    ASSERT_NE(after, before);
    WriteWhole(path, before);

    const KillCount count = KillDuringWork("Save of a project", save, duration, path, before, after, 11);
    EXPECT_EQ(count.failed, 0);
    EXPECT_EQ(count.killed, 30);

    // Whatever the kills left behind, the next save works and takes it away, and the result opens.
    ASSERT_TRUE(save());
    EXPECT_EQ(ReadWhole(path), after);
    EXPECT_EQ(FileNamesIn(m_store), std::set<std::string>{"big.slv"});
    m_project->NewProject();
    ASSERT_TRUE(m_project->OpenProject(nullptr, path.c_str()));
    EXPECT_EQ(GetSharedInterface<CastList>(kCastListName)->GetCastMembers().GetSize(), 3);
    EXPECT_TRUE(GetSharedInterface<TimeLine>(kTimeLineName)->FindInstance("Added"));
}
