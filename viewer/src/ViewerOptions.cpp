#include "ViewerOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxSide = 16384;

// A whole decimal number in [minimum, maximum] filling the text from `text` up to `end`.
bool ParseNumber(const char* text, const char* end, int minimum, int maximum, int& value)
{
    if (text == end || *text < '0' || *text > '9') return false;
    errno = 0;
    char* stop = nullptr;
    const long number = std::strtol(text, &stop, 10);
    if (errno != 0 || stop != end || number < minimum || number > maximum) return false;
    value = static_cast<int>(number);
    return true;
}

// "A<separator>B" with both numbers in range.
bool ParsePair(const char* text, char separator, int minimum, int maximum, int& first, int& second)
{
    const char* split = std::strchr(text, separator);
    return split && ParseNumber(text, split, minimum, maximum, first) &&
           ParseNumber(split + 1, text + std::strlen(text), minimum, maximum, second);
}

bool ParseClick(const char* text, ScriptedClick& click)
{
    const char* colon = std::strchr(text, ':');
    return colon && ParseNumber(text, colon, 1, INT_MAX, click.picture) &&
           ParsePair(colon + 1, ',', 0, kMaxSide, click.x, click.y);
}

}  // namespace

const char* ViewerUsage()
{
    return "Usage: SolvaneViewer [options] [PROJECT.slv]\n"
           "Plays a Solvane project: the one named, or the one built into this program.\n"
           "Escape ends playback.\n"
           "\n"
           "Options:\n"
           "  --size WxH            window or picture size in pixels (default 800x600 in a\n"
           "                        window, 320x240 for pictures)\n"
           "  --fullscreen          cover the whole screen\n"
           "  --frames A-B          render pictures A to B of playback offscreen instead of\n"
           "                        playing in a window; playback starts at frame A and runs\n"
           "                        with its timer and scripts, 16 ms per picture\n"
           "  --output DIR          folder for the pictures, written as DIR/frame-NNNN.png\n"
           "                        (needed with --frames)\n"
           "  --click N:X,Y         with --frames: a left click at (X, Y) while picture N\n"
           "                        is shown; may be given more than once\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

bool ParseViewerOptions(int argc, char** argv, ViewerOptions& options, std::string& error)
{
    bool sized = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Options that take a value read the next argument.
        auto value = [&](const char*& text) {
            if (i + 1 >= argc) {
                error = "option " + argument + " needs a value";
                return false;
            }
            text = argv[++i];
            return true;
        };
        const char* text = nullptr;
        if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--version") {
            options.showVersion = true;
        } else if (argument == "--fullscreen") {
            options.fullScreen = true;
        } else if (argument == "--size") {
            if (!value(text)) return false;
            if (!ParsePair(text, 'x', 1, kMaxSide, options.width, options.height)) {
                error = std::string("bad size \"") + text + "\": give WIDTHxHEIGHT, for example 320x240";
                return false;
            }
            sized = true;
        } else if (argument == "--frames") {
            if (!value(text)) return false;
            if (!ParsePair(text, '-', 1, INT_MAX, options.firstFrame, options.lastFrame) ||
                options.lastFrame < options.firstFrame) {
                error = std::string("bad frame range \"") + text + "\": give FIRST-LAST, for example 1-60";
                return false;
            }
            options.batch = true;
        } else if (argument == "--output") {
            if (!value(text)) return false;
            options.outputFolder = text;
        } else if (argument == "--click") {
            if (!value(text)) return false;
            ScriptedClick click{};
            if (!ParseClick(text, click)) {
                error = std::string("bad click \"") + text + "\": give PICTURE:X,Y, for example 10:160,120";
                return false;
            }
            options.clicks.push_back(click);
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option " + argument;
            return false;
        } else if (options.project.empty()) {
            options.project = argument;
        } else {
            error = "more than one project named: " + options.project + " and " + argument;
            return false;
        }
    }
    if (options.showHelp || options.showVersion) return true;
    if (options.batch && options.outputFolder.empty()) {
        error = "--frames needs --output DIR";
        return false;
    }
    if (!options.batch && (!options.outputFolder.empty() || !options.clicks.empty())) {
        error = "--output and --click work only with --frames";
        return false;
    }
    if (options.batch && options.fullScreen) {
        error = "--fullscreen does not go with --frames";
        return false;
    }
    if (!sized) {
        options.width = options.batch ? 320 : 800;
        options.height = options.batch ? 240 : 600;
    }
    return true;
}
