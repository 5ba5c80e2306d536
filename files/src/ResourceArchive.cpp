/*
 * Builds, checks and reads resource archives and attaches them to the end of a program file. An
 * archive is a 12-byte header of eight magic bytes and a record count, then records of a
 * 16-bit-prefixed name, a 16-bit-prefixed type and a 32-bit-prefixed byte block, all
 * little-endian. A program carrying one ends in a 16-byte trailer giving the archive's offset and
 * size. Archives are validated in memory through ArchiveReader or on disk through
 * CheckResourceArchive, and GetProgramArchiveTable decodes the running program's own archive once.
 */
#include "ResourceArchive.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "LittleEndian.h"

namespace {

constexpr unsigned char kArchiveMagic[8] = {'S', 'L', 'V', 'R', 'E', 'S', '0', '1'};
constexpr unsigned char kTrailerMagic[8] = {'S', 'L', 'V', 'E', 'X', 'E', '0', '1'};
// Offset and size as little-endian 32-bit values, then eight magic bytes: 4 + 4 + 8.
constexpr size_t kTrailerSize = 16;
constexpr size_t kArchiveHeaderSize = 12;
// The smallest record: two one-byte names with their lengths and a size field.
constexpr size_t kMinRecordSize = 2 + 1 + 2 + 1 + 4;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// A name or type must be non-empty, at most kMaxArchiveNameLength bytes and free of newlines; both
// writing and reading apply this.
bool UsableName(const String& name)
{
    const size_t length = name.Length();
    return length > 0 && length <= kMaxArchiveNameLength && std::strchr(name.c_str(), '\n') == nullptr;
}

void Put16(std::vector<unsigned char>& out, uint16_t value)
{
    unsigned char bytes[2];
    StoreLE16(bytes, value);
    out.insert(out.end(), bytes, bytes + 2);
}

void Put32(std::vector<unsigned char>& out, uint32_t value)
{
    unsigned char bytes[4];
    StoreLE32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

// Writes the length as a 16-bit little-endian prefix and then the bytes, with no terminator;
// callers check the text with UsableName first.
void PutText(std::vector<unsigned char>& out, const String& text)
{
    Put16(out, static_cast<uint16_t>(text.Length()));
    out.insert(out.end(), text.c_str(), text.c_str() + text.Length());
}

// Reads the fields of an archive one after another, never past its end.
class ArchiveReader {
  public:
    ArchiveReader(const unsigned char* data, size_t size) : m_data(data), m_left(size) {}

    // Hands back a pointer into the buffer rather than a copy and advances past it; when fewer
    // than count bytes remain, nothing is consumed.
    bool Take(size_t count, const unsigned char*& bytes)
    {
        if (count > m_left) return false;
        bytes = m_data;
        m_data += count;
        m_left -= count;
        return true;
    }
    bool Number16(uint16_t& value)
    {
        const unsigned char* bytes = nullptr;
        if (!Take(2, bytes)) return false;
        value = LoadLE16(bytes);
        return true;
    }
    bool Number32(uint32_t& value)
    {
        const unsigned char* bytes = nullptr;
        if (!Take(4, bytes)) return false;
        value = LoadLE32(bytes);
        return true;
    }
    bool Name(String& name)
    {
        uint16_t length = 0;
        const unsigned char* bytes = nullptr;
        if (!Number16(length) || !Take(length, bytes)) return false;
        // A zero byte is refused because the String is built from a C string and would be cut
        // short at it.
        if (std::memchr(bytes, 0, length)) return false;
        name = String(std::string(reinterpret_cast<const char*>(bytes), length).c_str());
        return UsableName(name);
    }
    size_t Left() const { return m_left; }

  private:
    const unsigned char* m_data;
    size_t m_left;
};

// The trailer of an archive at `offset` of `size` bytes; false when the fields cannot hold them.
bool TrailerBytes(uint64_t offset, uint64_t size, std::vector<unsigned char>& trailer)
{
    // Both fields are 32-bit, so program, archive and trailer together must stay in that range:
    // offset 4000000000 with size 300000000 passes 4294967295 and is refused.
    if (offset + size + kTrailerSize > static_cast<uint64_t>(std::numeric_limits<uint32_t>::max())) return false;
    trailer.clear();
    Put32(trailer, static_cast<uint32_t>(offset));
    Put32(trailer, static_cast<uint32_t>(size));
    trailer.insert(trailer.end(), kTrailerMagic, kTrailerMagic + 8);
    return true;
}

bool WriteAll(FILE* out, const std::vector<unsigned char>& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

// Copies exactly `size` bytes from `in` to `out` in blocks; false when either side falls short.
bool CopyBytes(FILE* in, FILE* out, uint64_t size)
{
    std::vector<unsigned char> block(1 << 16);
    while (size > 0) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, block.size()));
        // A short read, such as from a file that shrank since it was measured, fails the copy
        // rather than padding it.
        if (std::fread(block.data(), 1, wanted, in) != wanted) return false;
        if (std::fwrite(block.data(), 1, wanted, out) != wanted) return false;
        size -= wanted;
    }
    return true;
}

// Reads one name field of an archive file, as ArchiveReader::Name does in memory.
bool ReadName(FILE* in, uint64_t& left, String& name)
{
    unsigned char field[2];
    if (left < 2 || std::fread(field, 1, 2, in) != 2) return false;
    left -= 2;
    const uint16_t length = LoadLE16(field);
    // The length must be non-zero, fit the buffer below and not exceed the bytes still left.
    if (length == 0 || length > kMaxArchiveNameLength || length > left) return false;
    // One byte larger than the longest name and zero-filled, so the text is terminated for the
    // String constructor.
    char text[kMaxArchiveNameLength + 1] = {};
    if (std::fread(text, 1, length, in) != length || std::memchr(text, 0, length)) return false;
    left -= length;
    name = String(text);
    return UsableName(name);
}

bool ReadAt(FILE* file, long offset, unsigned char* buffer, size_t size)
{
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(buffer, 1, size, file) == size;
}

// The program's archive with the table ResourceFile searches, pointing into it.
struct ProgramArchive {
    std::vector<ArchiveResource> resources;
    std::vector<TarnResource> entries;
    TarnResourceTable table{0, nullptr};

    ProgramArchive()
    {
        // Any outcome but kFound leaves the table empty; /proc/self/exe names the running
        // program's file on Linux.
        if (ReadAppendedArchive("/proc/self/exe", resources) != AppendedArchive::kFound) resources.clear();
        for (const ArchiveResource& resource : resources) {
            // The entries point into the strings and byte vectors of resources, which stay valid
            // because nothing changes resources after this constructor.
            entries.push_back({resource.name.c_str(), resource.type.c_str(), resource.bytes.data(),
                               static_cast<unsigned>(resource.bytes.size())});
        }
        table.count = static_cast<int>(entries.size());
        // table points at entries, so the object must stay where it was built.
        table.resources = entries.data();
    }
};

}  // namespace

bool EncodeResourceArchive(const std::vector<ArchiveResource>& resources, std::vector<unsigned char>& archive)
{
    archive.clear();
    uint64_t total = kArchiveHeaderSize;
    for (const ArchiveResource& resource : resources) {
        if (!UsableName(resource.name) || !UsableName(resource.type)) return false;
        // Each record adds 8 bytes for its two prefixes and size field: name "a", type "b" and 3
        // bytes give 8 + 1 + 1 + 3 = 13, so one such resource makes a 25-byte archive.
        total += 8 + resource.name.Length() + resource.type.Length() + resource.bytes.size();
    }
    // The trailer's offset and size fields must hold the archive and the program before it.
    if (total > std::numeric_limits<int32_t>::max()) return false;
    archive.reserve(static_cast<size_t>(total));
    archive.insert(archive.end(), kArchiveMagic, kArchiveMagic + 8);
    Put32(archive, static_cast<uint32_t>(resources.size()));
    for (const ArchiveResource& resource : resources) {
        PutText(archive, resource.name);
        PutText(archive, resource.type);
        Put32(archive, static_cast<uint32_t>(resource.bytes.size()));
        archive.insert(archive.end(), resource.bytes.begin(), resource.bytes.end());
    }
    return true;
}

bool DecodeResourceArchive(const unsigned char* data, size_t size, std::vector<ArchiveResource>& resources)
{
    resources.clear();
    ArchiveReader reader(data, size);
    const unsigned char* magic = nullptr;
    uint32_t count = 0;
    if (!reader.Take(8, magic) || std::memcmp(magic, kArchiveMagic, 8) != 0 || !reader.Number32(count)) return false;
    // A count the bytes cannot hold is refused before anything is allocated for it.
    if (count > reader.Left() / kMinRecordSize) return false;
    resources.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ArchiveResource resource;
        uint32_t length = 0;
        const unsigned char* bytes = nullptr;
        if (!reader.Name(resource.name) || !reader.Name(resource.type) || !reader.Number32(length) ||
            !reader.Take(length, bytes)) {
            resources.clear();
            return false;
        }
        resource.bytes.assign(bytes, bytes + length);
        resources.push_back(std::move(resource));
    }
    // Bytes left after the last record make the whole archive invalid, and resources is emptied as
    // on every other failure.
    if (reader.Left() != 0) resources.clear();
    return reader.Left() == 0;
}

bool AppendResourceArchive(const String& programPath, const std::vector<unsigned char>& archive)
{
    // Opened for update so the archive goes after the existing contents; the trailer records the
    // file's length before writing as the archive's offset.
    FileHandle file(std::fopen(programPath.c_str(), "r+b"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long offset = std::ftell(file.get());
    std::vector<unsigned char> trailer;
    if (offset < 0 || !TrailerBytes(static_cast<uint64_t>(offset), archive.size(), trailer)) return false;
    const bool written = WriteAll(file.get(), archive) && WriteAll(file.get(), trailer);
    // The file is closed by hand so that an error while flushing at close also counts as failure.
    return std::fclose(file.release()) == 0 && written;
}

bool WriteResourceArchive(const std::vector<ArchiveFileResource>& resources, FILE* out, std::string& error)
{
    // Every file is measured first, so that nothing is written for an archive that cannot be whole.
    std::vector<FileHandle> files;
    std::vector<uint64_t> sizes;
    uint64_t total = kArchiveHeaderSize;
    for (const ArchiveFileResource& resource : resources) {
        if (!UsableName(resource.name) || !UsableName(resource.type)) {
            error = std::string("unusable resource name or type for ") + resource.path.c_str();
            return false;
        }
        // Each file stays open from measuring to copying, so the copy reads the same open file
        // that was measured.
        FileHandle file(std::fopen(resource.path.c_str(), "rb"));
        struct stat status {};
        if (!file || fstat(fileno(file.get()), &status) != 0) {
            error = std::string("cannot open ") + resource.path.c_str() + ": " + std::strerror(errno);
            return false;
        }
        if (!S_ISREG(status.st_mode)) {
            error = std::string("cannot read ") + resource.path.c_str() + ": not a regular file";
            return false;
        }
        sizes.push_back(static_cast<uint64_t>(status.st_size));
        total += 8 + resource.name.Length() + resource.type.Length() + sizes.back();
        files.push_back(std::move(file));
    }
    if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        error = "the resources are too large for one archive (2 GiB at most)";
        return false;
    }
    std::vector<unsigned char> header(kArchiveMagic, kArchiveMagic + 8);
    Put32(header, static_cast<uint32_t>(resources.size()));
    if (!WriteAll(out, header)) {
        error = std::string("cannot write the archive: ") + std::strerror(errno);
        return false;
    }
    for (size_t i = 0; i < resources.size(); ++i) {
        std::vector<unsigned char> record;
        PutText(record, resources[i].name);
        PutText(record, resources[i].type);
        Put32(record, static_cast<uint32_t>(sizes[i]));
        // CopyBytes needs exactly the measured size; an end or error flag on the input selects the
        // message about a changed file, otherwise errno describes the failure.
        if (!WriteAll(out, record) || !CopyBytes(files[i].get(), out, sizes[i])) {
            error = std::string("cannot copy ") + resources[i].path.c_str() + " into the archive: " +
                    (std::ferror(files[i].get()) || std::feof(files[i].get()) ? "the file changed while it was read"
                                                                              : std::strerror(errno));
            return false;
        }
    }
    return true;
}

// Validates the archive running from the current position of in to the end of the file without
// loading it, seeking over each byte block; size gets the whole length from that position even
// when the check fails. Only on success is the position restored, ready for copying.
bool CheckResourceArchive(FILE* in, uint64_t& size)
{
    const off_t start = ftello(in);
    if (start < 0 || fseeko(in, 0, SEEK_END) != 0) return false;
    const off_t end = ftello(in);
    if (end < start || fseeko(in, start, SEEK_SET) != 0) return false;
    uint64_t left = static_cast<uint64_t>(end - start);
    size = left;
    unsigned char header[kArchiveHeaderSize];
    if (left < kArchiveHeaderSize || std::fread(header, 1, kArchiveHeaderSize, in) != kArchiveHeaderSize ||
        std::memcmp(header, kArchiveMagic, 8) != 0)
        return false;
    left -= kArchiveHeaderSize;
    const uint32_t count = LoadLE32(header + 8);
    // As in DecodeResourceArchive, a count that the remaining bytes cannot hold at 10 bytes a
    // record is refused.
    if (count > left / kMinRecordSize) return false;
    for (uint32_t i = 0; i < count; ++i) {
        String name, type;
        unsigned char field[4];
        if (!ReadName(in, left, name) || !ReadName(in, left, type) || left < 4 || std::fread(field, 1, 4, in) != 4)
            return false;
        left -= 4;
        const uint32_t length = LoadLE32(field);
        // The block is skipped rather than read, and may not run past the end measured above.
        if (length > left || fseeko(in, length, SEEK_CUR) != 0) return false;
        left -= length;
    }
    return left == 0 && fseeko(in, start, SEEK_SET) == 0;
}

bool WriteProgramWithArchive(FILE* program, FILE* archive, FILE* out, std::string& error)
{
    struct stat status {};
    if (fstat(fileno(program), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "the program is not a regular file";
        return false;
    }
    const uint64_t programSize = static_cast<uint64_t>(status.st_size);
    unsigned char tail[kTrailerSize];
    // A program shorter than 16 bytes cannot end in a trailer and skips this test; otherwise its
    // last eight bytes must not be the trailer magic.
    if (programSize >= kTrailerSize &&
        (fseeko(program, static_cast<off_t>(programSize - kTrailerSize), SEEK_SET) != 0 ||
         std::fread(tail, 1, kTrailerSize, program) != kTrailerSize || std::memcmp(tail + 8, kTrailerMagic, 8) == 0)) {
        error = "the program already carries resources (give the prebuilt viewer)";
        return false;
    }
    uint64_t archiveSize = 0;
    if (!CheckResourceArchive(archive, archiveSize)) {
        error = "the resources are not a well-formed resource archive";
        return false;
    }
    std::vector<unsigned char> trailer;
    if (!TrailerBytes(programSize, archiveSize, trailer)) {
        error = "the program and its resources are too large (4 GiB at most)";
        return false;
    }
    // The output is the program's bytes, then the archive's, then the trailer pointing back at the
    // archive.
    if (fseeko(program, 0, SEEK_SET) != 0 || !CopyBytes(program, out, programSize) ||
        !CopyBytes(archive, out, archiveSize) || !WriteAll(out, trailer)) {
        error = std::string("cannot write the program: ") + std::strerror(errno);
        return false;
    }
    return true;
}

AppendedArchive ReadAppendedArchive(const String& programPath, std::vector<ArchiveResource>& resources)
{
    resources.clear();
    FileHandle file(std::fopen(programPath.c_str(), "rb"));
    // Failing to open or measure the file counts as damage, not as absence.
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return AppendedArchive::kDamaged;
    const long fileSize = std::ftell(file.get());
    if (fileSize < 0) return AppendedArchive::kDamaged;
    unsigned char trailer[kTrailerSize];
    if (static_cast<size_t>(fileSize) < kTrailerSize) return AppendedArchive::kNone;
    if (!ReadAt(file.get(), fileSize - static_cast<long>(kTrailerSize), trailer, kTrailerSize))
        return AppendedArchive::kDamaged;
    // A file too short for a trailer, or whose last eight bytes are not the magic, carries no
    // archive.
    if (std::memcmp(trailer + 8, kTrailerMagic, 8) != 0) return AppendedArchive::kNone;
    const uint64_t offset = LoadLE32(trailer);
    const uint64_t size = LoadLE32(trailer + 4);
    // The archive must end exactly where the trailer begins: with offset 1000 and size 200, the
    // file must be 1216 bytes long.
    if (offset + size + kTrailerSize != static_cast<uint64_t>(fileSize)) return AppendedArchive::kDamaged;
    std::vector<unsigned char> archive(static_cast<size_t>(size));
    if (!ReadAt(file.get(), static_cast<long>(offset), archive.data(), archive.size()) ||
        !DecodeResourceArchive(archive.data(), archive.size(), resources))
        return AppendedArchive::kDamaged;
    return AppendedArchive::kFound;
}

const TarnResourceTable& GetProgramArchiveTable()
{
    // Built on the first call only, which C++ makes thread-safe for a function-local static; later
    // calls return the same table.
    static const ProgramArchive archive;
    return archive.table;
}
