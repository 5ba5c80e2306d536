#include "CommandLine.h"

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    // A request for help wins over anything else on the line.
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::kHelp;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::kVersion;
            return line;
        }
    }
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            line.action = CommandLine::kError;
            line.error = "unknown option '" + argument + "'";
            return line;
        } else if (!line.projectFile.empty()) {
            line.action = CommandLine::kError;
            line.error = "only one project file can be opened";
            return line;
        } else {
            line.projectFile = argument;
        }
    }
    return line;
}

const char* CommandLineUsage()
{
    return "Usage: EaselTool [OPTION]... [PROJECT.slv]\n"
           "The Solvane 3D Multimedia Authoring Tool: build, play and save interactive 3D projects.\n"
           "Opens PROJECT.slv once the program has started, if it is given.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Qt's own options (such as -platform) are accepted as well.\n"
           "Exit status: 0 when the program ended normally, 1 when it could not start,\n"
           "2 for a wrong command line.\n";
}
