#include "AppFolder.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "AppPath.h"

std::string AppFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&AppFolder), &info) || !info.dli_fname) return GetAppPath("").c_str();
    std::error_code error;
    // The loader keeps the name the module was opened by, which may be relative or hold "./".
    const std::filesystem::path module = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string(GetAppPath("").c_str()) : module.parent_path().parent_path().string() + "/";
}
