// An insertion killed at any moment leaves the container as it was or as the complete new one, and
// nothing behind that a later insertion would trip over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "FileTestSupport.h"
#include "KilledChild.h"
#include "MultiFile.h"
#include "TarnException.h"

namespace {

std::set<std::string> FileNamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

void WriteNoise(const std::filesystem::path& path, size_t size, uint32_t seed)
{
    const std::string bytes = NoiseBytes(size, seed);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(InterruptedInsertion, LeavesTheOldContainerOrTheCompleteNewOne)
{
    // Room for the media, the old and the new container and the insertion's temporary file.
    KillScratchFolder scratch(300u << 20);
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path media = scratch.Path() / "media", store = scratch.Path() / "store";
    std::filesystem::create_directories(media);
    std::filesystem::create_directories(store);
    const std::string path = store / "big.slv";
    // About 50 MB: the insertion copies all of it, so a kill can strike anywhere in the copy.
    WriteNoise(media / "bulk", 48u << 20, 1);
    WriteNoise(media / "notes", 1000, 2);
    WriteNoise(media / "addition", 2u << 20, 3);
    {
        ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(path.c_str()));
        Pointer<MultiFile> container = new MultiFile;
        ASSERT_TRUE(container->OpenMultiFile(nullptr, path.c_str()));
        ASSERT_TRUE(container->InsertFile(nullptr, (media / "bulk").c_str(), "@bulk"));
        ASSERT_TRUE(container->InsertFile(nullptr, (media / "notes").c_str(), "@notes"));
    }
    const Bytes before = ReadAllBytes(path);
    auto insert = [&] {
        Pointer<MultiFile> container = new MultiFile;
        return container->OpenMultiFile(nullptr, path.c_str()) &&
               container->InsertFile(nullptr, (media / "addition").c_str(), "@addition");
    };
    std::chrono::microseconds duration{};
    ASSERT_TRUE(RunInChildToTheEnd(insert, duration));
    const Bytes after = ReadAllBytes(path);
    ASSERT_GT(after.size(), before.size());
    // The kills start from the old container: on the new one the insertion would refuse the name it
    // already holds.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));

    auto view = [](const Bytes& bytes) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    const KillCount count =
        KillDuringWork("Insertion into a container", insert, duration, path, view(before), view(after), 7);
    EXPECT_EQ(count.failed, 0);
    EXPECT_EQ(count.killed, 30);

    // Whatever the kills left behind, the next insertion works, takes it away, and reopens the result.
    ASSERT_TRUE(insert());
    EXPECT_EQ(ReadAllBytes(path), after);
    EXPECT_EQ(FileNamesIn(store), std::set<std::string>{"big.slv"});
}

TEST(InterruptedInsertion, AChildWhoseWorkThrowsEndsAtOnceAndLeavesTheParentsFilesAlone)
{
    KillScratchFolder scratch(1u << 20);
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path kept = scratch.Path() / "kept";
    WriteNoise(kept, 1000, 4);
    const auto throwing = []() -> bool { throw new Exception("the work failed"); };
    // Had the throw left the child's work, the child would have gone on as a copy of this test and
    // removed the scratch folder on its way out.
    EXPECT_EQ(RunInChild(throwing, std::chrono::microseconds(-1)), ChildEnd::kFailed);
    EXPECT_TRUE(std::filesystem::exists(kept));
}
