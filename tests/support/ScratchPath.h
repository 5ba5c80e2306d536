// Where a test program writes its scratch files: one folder per test process under the system's
// temporary folder, named after the program.
#pragma once

#include <errno.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// The path of `name` in the scratch folder, which is made on first use.
inline std::string ScratchPath(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("solvane-" + std::string(program_invocation_short_name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}
