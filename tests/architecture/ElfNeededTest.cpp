/*
 * Tests ReadNeededLibraries, which lists the DT_NEEDED names of a shared object file. ElfFixture
 * builds a minimal ELF image in memory and Bytes serialises it. NeededOf writes those bytes to a
 * per-process temporary file and turns the result into std::string values. The table-driven test
 * bends one field at a time to out-of-range values and expects only names lying wholly inside both
 * the file and the string table. The other test truncates the image at every length and overwrites
 * every byte, requiring only that the count stay bounded.
 */
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ElfNeeded.h"
#include "PluginTestSupport.h"

namespace {

// A minimal shared object of this machine: one segment mapping the whole file at address 0, the
// dynamic section and its string table after the headers, two needed libraries.
struct ElfFixture {
    // The dynamic entries sit right after the ELF header and the two program headers.
    static constexpr uint64_t kDynamicOffset = sizeof(ElfW(Ehdr)) + 2 * sizeof(ElfW(Phdr));
    // The five dynamic entries are followed directly by the string table.
    static constexpr uint64_t kStringsOffset = kDynamicOffset + 5 * sizeof(ElfW(Dyn));

    ElfW(Ehdr) header{};
    ElfW(Phdr) load{};
    ElfW(Phdr) dynamic{};
    std::vector<ElfW(Dyn)> entries;
    // The leading NUL makes offset 0 the empty name, libOne.so starts at 1 and Two.so at 11; the
    // explicit length 18 keeps the embedded NULs.
    std::string strings{"\0libOne.so\0Two.so\0", 18};

    ElfFixture()
    {
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        // The class follows the pointer size so that the ElfW structures match what the header
        // declares.
        header.e_ident[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        header.e_type = ET_DYN;
        header.e_version = EV_CURRENT;
        header.e_phoff = sizeof(ElfW(Ehdr));
        header.e_phentsize = sizeof(ElfW(Phdr));
        header.e_phnum = 2;
        header.e_ehsize = sizeof(ElfW(Ehdr));
        load.p_type = PT_LOAD;
        // The load segment keeps offset and address 0 and covers the whole image, so each address
        // equals its file offset.
        load.p_filesz = load.p_memsz = kStringsOffset + strings.size();
        dynamic.p_type = PT_DYNAMIC;
        dynamic.p_offset = dynamic.p_vaddr = kDynamicOffset;
        dynamic.p_filesz = dynamic.p_memsz = 5 * sizeof(ElfW(Dyn));
        // DT_NEEDED values are string table offsets, 1 and 11; DT_STRTAB is an address that equals
        // its offset here, DT_STRSZ is 18, and DT_NULL ends the list.
        entries = {Entry(DT_NEEDED, 1), Entry(DT_NEEDED, 11), Entry(DT_STRTAB, kStringsOffset),
                   Entry(DT_STRSZ, strings.size()), Entry(DT_NULL, 0)};
    }

    // d_val and d_ptr share the union, so the cases may change either one.
    static ElfW(Dyn) Entry(int64_t tag, uint64_t value)
    {
        ElfW(Dyn) entry{};
        entry.d_tag = tag;
        entry.d_un.d_val = value;
        return entry;
    }

    // Appends the parts without padding in the order the offset constants assume: header, load,
    // dynamic, entries, then strings.
    std::string Bytes() const
    {
        std::string bytes;
        auto append = [&bytes](const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); };
        append(&header, sizeof header);
        append(&load, sizeof load);
        append(&dynamic, sizeof dynamic);
        append(entries.data(), entries.size() * sizeof(ElfW(Dyn)));
        return bytes + strings;
    }
};

// One name per process, reused by every NeededOf call and removed at the end of each test.
std::string TempPath()
{
    return (std::filesystem::temp_directory_path() / ("solvane-elf-" + std::to_string(getpid()) + ".so")).string();
}

std::vector<std::string> NeededOf(const std::string& bytes)
{
    const std::string path = TempPath();
    // The temporary stream is destroyed at the end of the statement, flushing and closing the file
    // before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
    const Array<String> needed = ReadNeededLibraries(path.c_str());
    std::vector<std::string> names;
    for (int i = 0; i < needed.GetSize(); ++i) names.push_back(needed[i].c_str());
    return names;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(ElfNeeded, ReadsTheNeededLibrariesOfARealModule)
{
    const Array<String> needed = ReadNeededLibraries(ModulePath("Borrower").c_str());
    EXPECT_GE(needed.Find("Donor.so"), 0);
    // A file that cannot be opened gives an empty list.
    EXPECT_EQ(ReadNeededLibraries("/nonexistent/Module.so").GetSize(), 0);
}

TEST(ElfNeeded, TakesFromAHostileFileOnlyWhatLiesInsideIt)
{
    // kFar lies far past the small file, and kEnd is so near the top of the 64-bit range that
    // adding any header size wraps around.
    const uint64_t kFar = uint64_t{1} << 40;
    const uint64_t kEnd = ~uint64_t{0} - 4;
    const struct {
        const char* what;
        std::function<void(ElfFixture&)> change;
        Names expected;
    } cases[] = {
        {"nothing changed", [](ElfFixture&) {}, {"libOne.so", "Two.so"}},
        {"other class", [](ElfFixture& f) { f.header.e_ident[EI_CLASS] = ELFCLASSNONE; }, {}},
        {"other program header size", [](ElfFixture& f) { f.header.e_phentsize = 8; }, {}},
        {"program headers far away", [&](ElfFixture& f) { f.header.e_phoff = kFar; }, {}},
        {"program headers at the end of the address range", [&](ElfFixture& f) { f.header.e_phoff = kEnd; }, {}},
        {"program headers past the file", [](ElfFixture& f) { f.header.e_phnum = 0xFFFF; }, {}},
        {"no dynamic segment", [](ElfFixture& f) { f.dynamic.p_type = PT_NOTE; }, {}},
        {"dynamic section far away", [&](ElfFixture& f) { f.dynamic.p_offset = kFar; }, {}},
        {"dynamic section larger than the file", [&](ElfFixture& f) { f.dynamic.p_filesz = kFar; }, {}},
        {"string table unmapped", [&](ElfFixture& f) { f.entries[2].d_un.d_ptr = kFar; }, {}},
        {"string table mapped past the address range",
         [&](ElfFixture& f) {
             // A mapping starting near the end of the offset range with a huge size makes offset
             // plus size wrap around.
             f.load.p_offset = kEnd;
             f.load.p_filesz = kFar;
         },
         {}},
        {"name past the string table", [](ElfFixture& f) { f.entries[0].d_un.d_val = 100; }, {"Two.so"}},
        {"string table ends before a name", [](ElfFixture& f) { f.entries[3].d_un.d_val = 11; }, {"libOne.so"}},
        {"string table ends inside a name", [](ElfFixture& f) { f.entries[3].d_un.d_val = 15; }, {"libOne.so"}},
        {"string table larger than the file",
         [&](ElfFixture& f) { f.entries[3].d_un.d_val = kFar; },
         {"libOne.so", "Two.so"}},
        {"file ends inside a name",
         [&](ElfFixture& f) {
             // Without the last NUL, Two.so runs to the end of the file, and the huge DT_STRSZ no
             // longer stops it.
             f.strings.pop_back();
             f.entries[3].d_un.d_val = kFar;
         },
         {"libOne.so"}},
        {"empty name", [](ElfFixture& f) { f.entries[1].d_un.d_val = 0; }, {"libOne.so"}},
        {"end of the entries first", [](ElfFixture& f) { f.entries[0].d_tag = DT_NULL; }, {}},
    };
    // Each case starts from a fresh fixture, so changes never pile up.
    for (const auto& c : cases) {
        ElfFixture fixture;
        c.change(fixture);
        EXPECT_EQ(NeededOf(fixture.Bytes()), c.expected) << c.what;
    }
    // Removes the temporary file the last NeededOf call left behind.
    std::filesystem::remove(TempPath());
}

TEST(ElfNeeded, SurvivesEveryTruncationAndEverySingleByteCorruption)
{
    const std::string bytes = ElfFixture().Bytes();
    // No corruption may yield more names than the fixture has dynamic entries.
    const size_t entryCount = ElfFixture().entries.size();
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_LE(NeededOf(bytes.substr(0, length)).size(), entryCount) << "length " << length;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each position is set to zero, the largest positive char and all bits set.
        for (const char value : {'\x00', '\x7f', '\xff'}) {
            std::string corrupted = bytes;
            corrupted[i] = value;
            EXPECT_LE(NeededOf(corrupted).size(), entryCount) << "byte " << i;
        }
    }
    std::filesystem::remove(TempPath());
}
