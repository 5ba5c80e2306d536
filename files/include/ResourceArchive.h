// Resource archives: how a generated viewer program carries its project. The resource compiler
// writes an archive of named resources (name, type, bytes); the linker appends it to a copy of the
// prebuilt viewer followed by a trailer at the very end of the file, and the running program reads
// its own appended archive back as program resources (ResourceFile with no module set).
//
// Archive: the 8 bytes "SLVRES01", a 32-bit resource count, then per resource a 16-bit name
// length and the name, a 16-bit type length and the type, a 32-bit size and the bytes.
// Trailer (16 bytes, the last of the file): the archive's 32-bit offset from the start of the
// file, its 32-bit size, and the 8 bytes "SLVEXE01". The archive ends where the trailer begins.
// Every number is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ModuleResources.h"
#include "TarnString.h"

// The project of a generated viewer, stored in its archive by viewer generation.
inline constexpr const char* kViewerProjectResourceName = "IDR_PROJECT";
inline constexpr const char* kViewerProjectResourceType = "SLV";

// Names and types are 1 to this many bytes, without line feeds or NULs (ResourceFile opens
// "NAME\nTYPE").
inline constexpr size_t kMaxArchiveNameLength = 127;

struct ArchiveResource {
    String name;
    String type;
    std::vector<unsigned char> bytes;
};

// The archive bytes of `resources`; false when a name or type is unusable or the archive would not
// fit the 32-bit fields.
TARN_EXPORT bool EncodeResourceArchive(const std::vector<ArchiveResource>& resources,
                                       std::vector<unsigned char>& archive);
// Reads archive bytes; false (and `resources` empty) for anything but one complete, well-formed
// archive.
TARN_EXPORT bool DecodeResourceArchive(const unsigned char* data, size_t size, std::vector<ArchiveResource>& resources);

// Appends `archive` and its trailer to the existing file `programPath`; false when the file could
// not be written completely.
TARN_EXPORT bool AppendResourceArchive(const String& programPath, const std::vector<unsigned char>& archive);

// Streaming forms, for the tools of viewer generation: a project of any size passes through them
// in blocks and is never held in memory.

// A resource whose bytes stay in a file until the archive is written.
struct ArchiveFileResource {
    String name;
    String type;
    String path;
};
// Writes the archive of `resources` to `out`, copying each file's bytes in blocks. False, with a
// message in `error` that names the file, when a name is unusable, a file cannot be read, or the
// archive would not fit the 32-bit fields.
TARN_EXPORT bool WriteResourceArchive(const std::vector<ArchiveFileResource>& resources, FILE* out, std::string& error);
// Whether `in`, from its current position to its end, holds one complete, well-formed archive;
// `size` is then its length. Only names and lengths are read: the bytes are skipped.
TARN_EXPORT bool CheckResourceArchive(FILE* in, uint64_t& size);

// Writes a generated program to `out`: the bytes of `program`, then the archive read from
// `archive`, then the trailer. False, with a message in `error`, when the program already carries
// an archive, the archive is not a well-formed one, a read or write fails, or the whole would not
// fit the trailer's 32-bit fields.
TARN_EXPORT bool WriteProgramWithArchive(FILE* program, FILE* archive, FILE* out, std::string& error);

enum class AppendedArchive {
    kNone,     // the file ends without a trailer: a plain program
    kFound,    // a trailer and a well-formed archive
    kDamaged,  // a trailer whose offsets or archive do not hold together, or an unreadable file
};
TARN_EXPORT AppendedArchive ReadAppendedArchive(const String& programPath, std::vector<ArchiveResource>& resources);

// The resources appended to the running program, read once; an empty table when it has none or
// they are damaged. The table lives as long as the process.
TARN_EXPORT const TarnResourceTable& GetProgramArchiveTable();
