#include "ElfNeeded.h"

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

#if UINTPTR_MAX == UINT64_MAX
using ElfHeader = Elf64_Ehdr;
using ElfProgramHeader = Elf64_Phdr;
using ElfDynamic = Elf64_Dyn;
using ElfSection = Elf64_Shdr;
using ElfSymbol = Elf64_Sym;
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
using ElfHeader = Elf32_Ehdr;
using ElfProgramHeader = Elf32_Phdr;
using ElfDynamic = Elf32_Dyn;
using ElfSection = Elf32_Shdr;
using ElfSymbol = Elf32_Sym;
constexpr unsigned char kNativeClass = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kNativeData = ELFDATA2LSB;
#else
constexpr unsigned char kNativeData = ELFDATA2MSB;
#endif

// Real modules have a few dozen dynamic entries and short library names; anything beyond these
// bounds is not read, so a hostile file cannot make us allocate without limit.
constexpr uint64_t kMaxDynamicBytes = 64 * 1024;
constexpr uint64_t kMaxNameBytes = 4096;
constexpr uint64_t kMaxStringTableBytes = 4 * 1024 * 1024;

// Reads exactly `size` bytes at `offset`, or nothing when they do not lie inside the file.
class ElfFile {
  public:
    explicit ElfFile(const char* path) : m_stream(path, std::ios::binary)
    {
        if (!m_stream) return;
        m_stream.seekg(0, std::ios::end);
        const std::streamoff end = m_stream.tellg();
        m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
    }

    // Whether `size` bytes at `offset` lie inside the file: checked before a table is allocated, so
    // that a small file cannot make us allocate for a count it does not hold.
    bool Holds(uint64_t offset, uint64_t size) const { return offset <= m_size && size <= m_size - offset; }

    bool Read(uint64_t offset, uint64_t size, void* buffer)
    {
        if (!Holds(offset, size)) return false;
        m_stream.clear();
        m_stream.seekg(static_cast<std::streamoff>(offset));
        m_stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
        return static_cast<uint64_t>(m_stream.gcount()) == size;
    }

    uint64_t GetSize() const { return m_size; }

  private:
    std::ifstream m_stream;
    uint64_t m_size = 0;
};

// The file offset of a virtual address, through the loadable segment that maps it.
bool AddressToOffset(const std::vector<ElfProgramHeader>& segments, uint64_t address, uint64_t* offset)
{
    for (const ElfProgramHeader& segment : segments) {
        if (segment.p_type != PT_LOAD) continue;
        if (address < segment.p_vaddr || address - segment.p_vaddr >= segment.p_filesz) continue;
        const uint64_t delta = address - segment.p_vaddr;
        if (delta > UINT64_MAX - segment.p_offset) return false;
        *offset = segment.p_offset + delta;
        return true;
    }
    return false;
}

// The dynamic section's entries and its string table, read from the file without loading it.
struct DynamicPart {
    std::vector<ElfDynamic> entries;
    std::vector<char> strings;
};

bool ReadDynamicPart(ElfFile& file, DynamicPart& part)
{
    ElfHeader header;
    if (!file.Read(0, sizeof header, &header)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass ||
        header.e_ident[EI_DATA] != kNativeData || header.e_phentsize != sizeof(ElfProgramHeader)) {
        return false;
    }

    if (!file.Holds(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ElfProgramHeader))) return false;
    std::vector<ElfProgramHeader> segments(header.e_phnum);
    if (!file.Read(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ElfProgramHeader), segments.data())) {
        return false;
    }

    const ElfProgramHeader* dynamicSegment = nullptr;
    for (const ElfProgramHeader& segment : segments) {
        if (segment.p_type == PT_DYNAMIC) {
            dynamicSegment = &segment;
            break;
        }
    }
    if (!dynamicSegment) return false;

    uint64_t dynamicBytes = dynamicSegment->p_filesz;
    if (dynamicBytes > kMaxDynamicBytes) dynamicBytes = kMaxDynamicBytes;
    part.entries.resize(dynamicBytes / sizeof(ElfDynamic));
    if (!file.Read(dynamicSegment->p_offset, part.entries.size() * sizeof(ElfDynamic), part.entries.data())) {
        return false;
    }

    uint64_t stringTableAddress = 0;
    uint64_t stringTableSize = 0;
    bool hasStringTable = false;
    for (const ElfDynamic& entry : part.entries) {
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag == DT_STRTAB) {
            stringTableAddress = entry.d_un.d_ptr;
            hasStringTable = true;
        } else if (entry.d_tag == DT_STRSZ) {
            stringTableSize = entry.d_un.d_val;
        }
    }
    uint64_t stringTableOffset = 0;
    if (!hasStringTable || !AddressToOffset(segments, stringTableAddress, &stringTableOffset)) return false;
    // The table must lie inside the file; only a bounded part of it is read.
    if (stringTableOffset >= file.GetSize()) return false;
    uint64_t available = file.GetSize() - stringTableOffset;
    if (stringTableSize < available) available = stringTableSize;
    if (available > kMaxStringTableBytes) available = kMaxStringTableBytes;
    part.strings.resize(available);
    return file.Read(stringTableOffset, available, part.strings.data());
}

}  // namespace

Array<String> ReadNeededLibraries(const String& path)
{
    Array<String> needed;
    ElfFile file(path);
    DynamicPart part;
    if (!ReadDynamicPart(file, part)) return needed;
    for (const ElfDynamic& entry : part.entries) {
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag != DT_NEEDED) continue;
        const uint64_t nameOffset = entry.d_un.d_val;
        if (nameOffset >= part.strings.size()) continue;
        // The name must end inside the table as read.
        const char* name = part.strings.data() + nameOffset;
        const size_t room = std::min<uint64_t>(part.strings.size() - nameOffset, kMaxNameBytes);
        const void* end = std::memchr(name, 0, room);
        if (end && end != name) needed.Add(String(name));
    }
    return needed;
}

bool MayDefineDynamicSymbol(const String& path, const char* symbolName)
{
    ElfFile file(path);
    ElfHeader header;
    if (!file.Read(0, sizeof header, &header)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass ||
        header.e_ident[EI_DATA] != kNativeData) {
        return false;
    }
    // Without readable section headers the file cannot be judged: it may define the symbol.
    if (header.e_shentsize != sizeof(ElfSection) || header.e_shnum == 0) return true;
    if (!file.Holds(header.e_shoff, uint64_t{header.e_shnum} * sizeof(ElfSection))) return true;
    std::vector<ElfSection> sections(header.e_shnum);
    if (!file.Read(header.e_shoff, uint64_t{header.e_shnum} * sizeof(ElfSection), sections.data())) return true;
    const size_t nameLength = std::strlen(symbolName);
    for (const ElfSection& section : sections) {
        if (section.sh_type != SHT_DYNSYM || section.sh_entsize != sizeof(ElfSymbol)) continue;
        if (section.sh_link >= sections.size()) return true;
        const ElfSection& names = sections[section.sh_link];
        const uint64_t count = section.sh_size / sizeof(ElfSymbol);
        if (section.sh_size > file.GetSize() || names.sh_size > file.GetSize()) return true;
        std::vector<ElfSymbol> symbols(count);
        std::vector<char> strings(names.sh_size);
        if (!file.Read(section.sh_offset, count * sizeof(ElfSymbol), symbols.data()) ||
            !file.Read(names.sh_offset, strings.size(), strings.data())) {
            return true;
        }
        for (const ElfSymbol& symbol : symbols) {
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.size()) continue;
            if (strings.size() - symbol.st_name > nameLength &&
                std::memcmp(strings.data() + symbol.st_name, symbolName, nameLength + 1) == 0) {
                return true;
            }
        }
        return false;
    }
    return true;
}
