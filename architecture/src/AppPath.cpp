#include "AppPath.h"

#include <filesystem>
#include <string>
#include <system_error>

String GetAppPath(const String& relativePath)
{
    // The link names the executable whatever the current folder or the name it was started by;
    // no fixed-size buffer, so a deep folder is never cut short.
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::string::size_type separator = executable.rfind('/');
    const std::string folder = separator == std::string::npos ? std::string() : executable.substr(0, separator + 1);
    return String(folder.c_str()) + relativePath;
}
