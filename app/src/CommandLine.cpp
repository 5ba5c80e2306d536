/*
 * Turns the arguments after the program name into a CommandLine in two passes. The first pass
 * looks for --help or --version before any "--" and returns at once if it finds one. The second
 * pass sorts every argument: the first "--" ends the options, a dash argument must name a toolkit
 * option from kToolkitOptions (its value is skipped too), and anything else is a project file. An
 * unknown option or a missing value yields kError with no project files.
 */
#include "CommandLine.h"

#include <string_view>

namespace {

// The options Qt's application classes and its X11 platform take out of the command line. Qt
// accepts them with one dash or two; those marked `joined` may also carry their value after '='.
struct ToolkitOption {
    // The name is written without its leading dashes.
    std::string_view name;
    bool takesValue;
    bool joined;
};

constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"geometry", true, false},
    {"qwindowtitle", true, false},
    {"title", true, false},
    {"qwindowicon", true, false},
    {"icon", true, false},
    {"session", true, false},
    {"display", true, false},
    {"name", true, false},
    {"visual", true, false},
    {"style", true, true},
    {"stylesheet", true, true},
    {"qmljsdebugger", true, true},
    {"reverse", false, false},
    {"widgetcount", false, false},
    {"sync", false, false},
    {"nograb", false, false},
    {"dograb", false, false},
    {"testability", false, false},
};

// kAlone uses no further argument; kWithValue also consumes the next argument; kMissingValue names
// an option that takes a value but is the last argument.
enum class ToolkitMatch { kNone, kAlone, kWithValue, kMissingValue };

// Whether `arguments[index]` is a toolkit option, and whether it uses the argument after it.
ToolkitMatch MatchToolkitOption(const std::vector<std::string>& arguments, size_t index)
{
    // The caller passes only arguments longer than one character that start with '-'.
    // "--style=fusion" becomes "style=fusion" and matches as joined; "-platform offscreen" becomes
    // "platform" and gives kWithValue.
    std::string_view argument = arguments[index];
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const ToolkitOption& option : kToolkitOptions) {
        // Requiring a length beyond name plus one guarantees at least one character after '='. So
        // "-style=" falls through, matches no name and becomes an unknown option.
        if (option.joined && argument.size() > option.name.size() + 1 && argument.starts_with(option.name) &&
            argument[option.name.size()] == '=')
            return ToolkitMatch::kAlone;
        if (argument != option.name) continue;
        if (!option.takesValue) return ToolkitMatch::kAlone;
        // The next argument is taken as the value whatever it is, even if it starts with '-' or is
        // "--".
        return index + 1 < arguments.size() ? ToolkitMatch::kWithValue : ToolkitMatch::kMissingValue;
    }
    return ToolkitMatch::kNone;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    // A request for help wins over anything else on the line.
    for (const std::string& argument : arguments) {
        // The help scan stops at the end marker, so in "-- --help" the second argument is a
        // project file.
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
    // fail returns a copy of line with the error set and the files dropped, so an error result
    // carries no project files.
    auto fail = [&line](std::string error) {
        line.action = CommandLine::kError;
        line.error = std::move(error);
        line.projectFiles.clear();
        return line;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first "--" ends the options; a later "--" is kept as a project file.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            switch (MatchToolkitOption(arguments, i)) {
                case ToolkitMatch::kNone:
                    return fail("unknown option '" + argument + "'");
                case ToolkitMatch::kMissingValue:
                    return fail("option '" + argument + "' needs a value");
                case ToolkitMatch::kWithValue:
                    // The value is skipped here so the loop does not read it as a project file.
                    ++i;
                    break;
                case ToolkitMatch::kAlone:
                    break;
            }
        } else {
            line.projectFiles.push_back(argument);
        }
    }
    return line;
}

const char* CommandLineUsage()
{
    return "Usage: EaselTool [OPTION]... [PROJECT.slv]...\n"
           "The Solvane 3D Multimedia Authoring Tool: build, play and save interactive 3D projects.\n"
           "Opens the first PROJECT.slv once the program has started; each of the others opens in\n"
           "its turn when the window is closed (after the question whether to save changes), and\n"
           "the window closing on the last one ends the program.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Qt's own options are accepted as well, such as -platform NAME, -display HOST:SCREEN,\n"
           "-style NAME, -stylesheet FILE, -qwindowgeometry WxH+X+Y, -qwindowtitle TITLE, -reverse.\n"
           "Exit status: 0 when the program ended normally, 1 when it could not start,\n"
           "2 for a wrong command line.\n";
}
