// Resource archives appended to a program file: what the viewer generation writes and the viewer
// reads back. Files come from anywhere, so every damaged form must be refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ResourceArchive.h"

namespace {

// Two resources: one whose bytes include zero values and one with no bytes at all, so a round trip
// must carry both an embedded zero and an empty payload.
std::vector<ArchiveResource> SampleResources()
{
    return {{"IDR_PROJECT", "SLV", {'Q', 'V', 'M', 'F', 0, 1, 2}}, {"IDR_EMPTY", "BIN", {}}};
}

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros can only be used in
// functions returning void.
std::vector<unsigned char> SampleArchive()
{
    std::vector<unsigned char> archive;
    EXPECT_TRUE(EncodeResourceArchive(SampleResources(), archive));
    return archive;
}

// Each test gets a fresh file at m_path that begins with the ELF magic byte; TearDown deletes it,
// and Bytes and Rewrite let a test inspect the file and damage it in place.
class ProgramFile : public testing::Test {
  protected:
    void SetUp() override
    {
        // The literal is split after \x7f because a hex escape runs on through every following hex
        // digit, so in one literal the E would join the escape.
        std::ofstream(m_path, std::ios::binary) << "\x7f"
                                                   "ELF pretend program bytes";
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    std::vector<unsigned char> Bytes()
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Rewrite(const std::vector<unsigned char>& bytes)
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The process id in the name keeps test processes that run at the same time from sharing one
    // file; tests within one process reuse it in turn.
    const std::string m_path =
        (std::filesystem::temp_directory_path() / ("solvane-archive-" + std::to_string(getpid()))).string();
};

}  // namespace

TEST(ResourceArchive, DecodesWhatItEncodes)
{
    const std::vector<unsigned char> archive = SampleArchive();
    std::vector<ArchiveResource> resources;
    ASSERT_TRUE(DecodeResourceArchive(archive.data(), archive.size(), resources));
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_STREQ(resources[0].name, "IDR_PROJECT");
    EXPECT_STREQ(resources[0].type, "SLV");
    EXPECT_EQ(resources[0].bytes, SampleResources()[0].bytes);
    EXPECT_STREQ(resources[1].name, "IDR_EMPTY");
    EXPECT_TRUE(resources[1].bytes.empty());
}

TEST(ResourceArchive, RefusesNamesThatCannotBeOpenedAgain)
{
    std::vector<unsigned char> archive;
    // Three kinds of text the encoder must refuse: empty, holding a newline, and one character
    // over kMaxArchiveNameLength; each is tried as the name and again as the type.
    for (const std::string& name :
         {std::string(), std::string("TWO\nLINES"), std::string(kMaxArchiveNameLength + 1, 'N')}) {
        EXPECT_FALSE(EncodeResourceArchive({{name.c_str(), "SLV", {}}}, archive)) << name;
        EXPECT_FALSE(EncodeResourceArchive({{"IDR_X", name.c_str(), {}}}, archive)) << name;
    }
}

TEST(ResourceArchive, RefusesEveryDamagedArchive)
{
    const std::vector<unsigned char> good = SampleArchive();
    auto with = [&](size_t at, unsigned char value) {
        std::vector<unsigned char> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // By these offsets the archive has a 12-byte header with a four-byte little-endian count at
    // 8..11 (byte 8 set to 3 claims three resources, byte 11 set to 0x7f claims over two billion),
    // then a two-byte name length at 12, the 11 name bytes, a two-byte type length, the 3 type
    // bytes, and a size whose fourth byte is at 33.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } damaged[] = {
        {"empty", {}},
        {"wrong magic", with(0, 'X')},
        {"count beyond the bytes", with(11, 0x7f)},
        {"one resource more than there is", with(8, 3)},
        {"name longer than the rest", with(12, 0xff)},
        {"size beyond the end", with(12 + 2 + 11 + 2 + 3 + 3, 0x7f)},
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"bytes after the last resource",
         [&] {
             std::vector<unsigned char> bytes = good;
             bytes.push_back(0);
             return bytes;
         }()},
        {"a NUL inside a name", with(12 + 2 + 3, 0)},
    };
    // The linker checks an archive file as it streams it, without reading the bytes into memory.
    auto checkedAsFile = [](const std::vector<unsigned char>& bytes) {
        FILE* file = std::tmpfile();
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        uint64_t size = 0;
        // A check passes only if it reports the archive's full length and leaves the stream back
        // at its start, where it was handed over.
        const bool accepted = CheckResourceArchive(file, size) && size == bytes.size() && std::ftell(file) == 0;
        std::fclose(file);
        return accepted;
    };
    // The good archive must pass first, so each refusal below shows the damage and not a broken
    // helper.
    EXPECT_TRUE(checkedAsFile(good));
    for (const auto& d : damaged) {
        std::vector<ArchiveResource> resources;
        EXPECT_FALSE(DecodeResourceArchive(d.bytes.data(), d.bytes.size(), resources)) << d.name;
        // A refused archive must leave no partly decoded resources behind.
        EXPECT_TRUE(resources.empty()) << d.name;
        EXPECT_FALSE(checkedAsFile(d.bytes)) << d.name;
    }
}

TEST_F(ProgramFile, AnAppendedArchiveIsFoundAtTheEndOfTheProgram)
{
    std::vector<ArchiveResource> resources;
    EXPECT_EQ(ReadAppendedArchive(m_path.c_str(), resources), AppendedArchive::kNone);
    // Sized before appending, so the growth can be checked: the archive plus a 16-byte trailer.
    const size_t programSize = Bytes().size();
    ASSERT_TRUE(AppendResourceArchive(m_path.c_str(), SampleArchive()));
    ASSERT_EQ(ReadAppendedArchive(m_path.c_str(), resources), AppendedArchive::kFound);
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].bytes, SampleResources()[0].bytes);
    // The program's own bytes are untouched in front of the archive.
    EXPECT_EQ(Bytes().size(), programSize + SampleArchive().size() + 16);
}

TEST_F(ProgramFile, ATrailerThatDoesNotHoldTogetherIsDamaged)
{
    ASSERT_TRUE(AppendResourceArchive(m_path.c_str(), SampleArchive()));
    const std::vector<unsigned char> good = Bytes();
    // By the damage below, the trailer's first four bytes are the little-endian offset of the
    // archive, the next four are its size, and its last byte belongs to the trailer magic.
    const size_t trailer = good.size() - 16;
    const struct {
        const char* name;
        size_t at;
        unsigned char value;
    } damaged[] = {
        {"offset moved", trailer, static_cast<unsigned char>(good[trailer] + 1)},
        {"offset far beyond the file", trailer + 3, 0x7f},
        {"size beyond the file", trailer + 7, 0x7f},
        {"archive magic broken", trailer - SampleArchive().size(), 'X'},
    };
    for (const auto& d : damaged) {
        std::vector<unsigned char> bytes = good;
        bytes[d.at] = d.value;
        // Each case starts again from the good file, so only one byte is damaged at a time.
        Rewrite(bytes);
        std::vector<ArchiveResource> resources;
        EXPECT_EQ(ReadAppendedArchive(m_path.c_str(), resources), AppendedArchive::kDamaged) << d.name;
        EXPECT_TRUE(resources.empty()) << d.name;
    }
    // Without its trailer magic the file is a plain program again.
    std::vector<unsigned char> bytes = good;
    bytes.back() = 'x';
    Rewrite(bytes);
    std::vector<ArchiveResource> resources;
    EXPECT_EQ(ReadAppendedArchive(m_path.c_str(), resources), AppendedArchive::kNone);
}

TEST(ResourceArchive, APlainProgramHasNoAppendedResources)
{
    // The test program carries no appended archive, so its table holds no resources.
    EXPECT_EQ(GetProgramArchiveTable().count, 0);
}
