#include "ElfNeeded.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

#if UINTPTR_MAX == UINT64_MAX
using ElfHeader = Elf64_Ehdr;
using ElfProgramHeader = Elf64_Phdr;
using ElfDynamic = Elf64_Dyn;
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
using ElfHeader = Elf32_Ehdr;
using ElfProgramHeader = Elf32_Phdr;
using ElfDynamic = Elf32_Dyn;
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

    bool Read(uint64_t offset, uint64_t size, void* buffer)
    {
        if (offset > m_size || size > m_size - offset) return false;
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

}  // namespace

Array<String> ReadNeededLibraries(const String& path)
{
    Array<String> needed;
    ElfFile file(path);

    ElfHeader header;
    if (!file.Read(0, sizeof header, &header)) return needed;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass ||
        header.e_ident[EI_DATA] != kNativeData || header.e_phentsize != sizeof(ElfProgramHeader)) {
        return needed;
    }

    std::vector<ElfProgramHeader> segments(header.e_phnum);
    if (!file.Read(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ElfProgramHeader), segments.data())) {
        return needed;
    }

    const ElfProgramHeader* dynamicSegment = nullptr;
    for (const ElfProgramHeader& segment : segments) {
        if (segment.p_type == PT_DYNAMIC) {
            dynamicSegment = &segment;
            break;
        }
    }
    if (!dynamicSegment) return needed;

    uint64_t dynamicBytes = dynamicSegment->p_filesz;
    if (dynamicBytes > kMaxDynamicBytes) dynamicBytes = kMaxDynamicBytes;
    std::vector<ElfDynamic> entries(dynamicBytes / sizeof(ElfDynamic));
    if (!file.Read(dynamicSegment->p_offset, entries.size() * sizeof(ElfDynamic), entries.data())) return needed;

    uint64_t stringTableAddress = 0;
    uint64_t stringTableSize = 0;
    bool hasStringTable = false;
    for (const ElfDynamic& entry : entries) {
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag == DT_STRTAB) {
            stringTableAddress = entry.d_un.d_ptr;
            hasStringTable = true;
        } else if (entry.d_tag == DT_STRSZ) {
            stringTableSize = entry.d_un.d_val;
        }
    }
    uint64_t stringTableOffset = 0;
    if (!hasStringTable || !AddressToOffset(segments, stringTableAddress, &stringTableOffset)) return needed;

    for (const ElfDynamic& entry : entries) {
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag != DT_NEEDED) continue;
        const uint64_t nameOffset = entry.d_un.d_val;
        if (nameOffset >= stringTableSize || nameOffset > UINT64_MAX - stringTableOffset) continue;
        const uint64_t start = stringTableOffset + nameOffset;
        if (start >= file.GetSize()) continue;
        // The name must end inside both the string table and the file.
        uint64_t available = stringTableSize - nameOffset;
        if (available > file.GetSize() - start) available = file.GetSize() - start;
        if (available > kMaxNameBytes) available = kMaxNameBytes;
        std::vector<char> name(available);
        if (!file.Read(start, available, name.data())) continue;
        const void* end = std::memchr(name.data(), 0, name.size());
        if (end && end != name.data()) needed.Add(String(name.data()));
    }
    return needed;
}
