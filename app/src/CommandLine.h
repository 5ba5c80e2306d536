// The command line of EaselTool: the project files to open, --help, --version and the toolkit's own
// options. It is read before the toolkit starts, so that a question about the program or a wrong
// line is answered without a display.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum Action { kRun, kHelp, kVersion, kError };
    Action action = kRun;
    std::vector<std::string> projectFiles;  // in the order given; none: start with a new project
    std::string error;                      // what was wrong, for kError
};

// Reads the arguments after the program name. The toolkit's options (such as -platform offscreen)
// are accepted and skipped with their values: the toolkit reads them itself.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
const char* CommandLineUsage();
