// The fuzzing target of the viewer's appended resource archive: any bytes are read as a whole
// program file carrying an archive (through a scratch file, as the viewer reads its own program),
// as bare archive bytes, and as an archive stream to check, all without a crash, a leak or
// undefined behaviour, and the three readers must agree on what is well-formed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ResourceArchive.h"

namespace {

const std::string& ScratchPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("solvane-archive-fuzz-" + std::to_string(getpid()))).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ArchiveResource> decoded;
    const bool wellFormed = DecodeResourceArchive(data, size, decoded);
    if (!wellFormed && !decoded.empty()) std::abort();

    if (FILE* stream = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr) {
        uint64_t checkedSize = 0;
        const bool checked = CheckResourceArchive(stream, checkedSize);
        std::fclose(stream);
        if (checked != wellFormed || (checked && checkedSize != size)) std::abort();
    }

    FILE* out = std::fopen(ScratchPath().c_str(), "wb");
    if (!out) return 0;
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
    std::vector<ArchiveResource> appended;
    const AppendedArchive found = ReadAppendedArchive(ScratchPath().c_str(), appended);
    if (found != AppendedArchive::kFound && !appended.empty()) std::abort();
    std::remove(ScratchPath().c_str());
    return 0;
}
