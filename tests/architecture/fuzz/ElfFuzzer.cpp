// The fuzzing target of the ELF reader of the plug-in folder: any bytes are written to a scratch
// file (the reader takes a path) and read for the libraries they link against and for the two
// plug-in list functions, without a crash, a leak, a hang or undefined behaviour.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ElfNeeded.h"
#include "PluginModule.h"

namespace {

const std::string& ScratchPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("solvane-elf-fuzz-" + std::to_string(getpid()) + ".so")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(ScratchPath().c_str(), "wb");
    if (!out) return 0;
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
    ReadNeededLibraries(ScratchPath().c_str());
    MayDefineDynamicSymbol(ScratchPath().c_str(), kProjectorPluginListFunction);
    MayDefineDynamicSymbol(ScratchPath().c_str(), kAuthoringPluginListFunction);
    std::remove(ScratchPath().c_str());
    return 0;
}
