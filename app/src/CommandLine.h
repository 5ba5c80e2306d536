// The command line of EaselTool: an optional project file, --help and --version.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum Action { kRun, kHelp, kVersion, kError };
    Action action = kRun;
    std::string projectFile;  // empty: start with a new project
    std::string error;        // what was wrong, for kError
};

// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
const char* CommandLineUsage();
