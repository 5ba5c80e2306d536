// The fuzzing target of the configuration reader: any bytes are written to a scratch file (the
// reader takes a path) and every platform key, and a few near misses, are looked up in it. Each
// lookup must end without a crash, a leak or undefined behaviour, and a value found is never empty
// and holds no whitespace.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ConfigReader.h"

namespace {

const std::string& ScratchPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("solvane-config-fuzz-" + std::to_string(getpid()) + ".cfg"))
            .string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(ScratchPath().c_str(), "wb");
    if (!out) return 0;
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
    ConfigReader reader(ScratchPath().c_str());
    if (reader.OpenFile()) {
        for (const char* key : {"Window", "Input", "Timer", "Win", "", "Window=a"}) {
            String value;
            if (!reader.ReadKey(key, value)) continue;
            const size_t length = std::strlen(value.c_str());
            if (length == 0) std::abort();
            for (size_t i = 0; i < length; ++i) {
                if (std::isspace(static_cast<unsigned char>(value.c_str()[i]))) std::abort();
            }
        }
        reader.CloseFile();
    }
    std::remove(ScratchPath().c_str());
    return 0;
}
