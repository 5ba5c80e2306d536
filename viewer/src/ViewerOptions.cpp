/*
 * Turns the viewer's command line into a ViewerOptions and supplies the --help text.
 * ParseViewerOptions walks the arguments once and stores each option's value through the small
 * number parsers in the unnamed namespace. It then checks how the options combine and fills in the
 * default size for the chosen mode. Any failure returns false with a one-line message in `error`,
 * and parsing stops at the first problem.
 */
#include "ViewerOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Upper bound for a window or picture side and for click coordinates.
constexpr int kMaxSide = 16384;

// A whole decimal number in [minimum, maximum] filling the text from `text` up to `end`.
bool ParseNumber(const char* text, const char* end, int minimum, int maximum, int& value)
{
    // The first character must be a digit, so empty text, a sign or leading space is refused
    // before strtol, which would accept them.
    if (text == end || *text < '0' || *text > '9') return false;
    errno = 0;
    char* stop = nullptr;
    const long number = std::strtol(text, &stop, 10);
    // errno catches a number too large for long; stop != end catches anything after the digits,
    // e.g. "12a" stops at 'a' and fails.
    if (errno != 0 || stop != end || number < minimum || number > maximum) return false;
    value = static_cast<int>(number);
    return true;
}

// "A<separator>B" with both numbers in range.
bool ParsePair(const char* text, char separator, int minimum, int maximum, int& first, int& second)
{
    // Splits at the first separator: for "320x240" the first half is "320" up to the 'x' and the
    // second is "240" to the end. "1-2-3" fails because the second half stops at the next '-'
    // before its end.
    const char* split = std::strchr(text, separator);
    return split && ParseNumber(text, split, minimum, maximum, first) &&
           ParseNumber(split + 1, text + std::strlen(text), minimum, maximum, second);
}

// "N:X,Y" with picture N of at least 1 and X, Y in 0..kMaxSide; "10:160,120" gives picture 10 at
// (160, 120).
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
           "  --size WxH            window, picture or movie size in pixels (default 800x600\n"
           "                        in a window, 320x240 for pictures, 640x480 for a movie)\n"
           "  --fullscreen          cover the whole screen\n"
           "  --frames A-B          render pictures A to B of playback offscreen instead of\n"
           "                        playing in a window; playback starts at frame A and runs\n"
           "                        with its timer and scripts, 16 ms per picture\n"
           "  --output DIR          folder for the pictures, written as DIR/frame-NNNN.png\n"
           "                        (needed with --frames)\n"
           "  --click N:X,Y         with --frames: a left click at (X, Y) while picture N\n"
           "                        is shown; may be given more than once\n"
           "  --movie FILE          render a movie with the project's sound offscreen instead\n"
           "                        of playing in a window: FILE.mp4 (H.264 and AAC),\n"
           "                        FILE.webm (VP9 and Opus) or FILE.mkv (H.264 and Opus);\n"
           "                        the frames of --frames, else those the project's\n"
           "                        instances span; an odd size is padded to an even one\n"
           "  --fps N               with --movie: pictures per second (default 60)\n"
           "  --quality CRF         with --movie: the encoder's constant rate factor, lower\n"
           "                        is better (0-51 for H.264, default 20; 0-63 for VP9,\n"
           "                        default 31)\n"
           "  --help                show this text\n"
           "  --version             show the version\n"
           "\n"
           "A movie reports its progress as lines \"frame N of M\" on standard output; it is\n"
           "written under a temporary name and renamed when complete, so a movie that fails\n"
           "or is stopped (SIGINT, SIGTERM) leaves no file behind.\n";
}

bool ParseViewerOptions(int argc, char** argv, ViewerOptions& options, std::string& error)
{
    // These record whether the user gave a size or frame rate, since the fields' own starting
    // values cannot tell given from defaulted.
    bool sized = false;
    bool fpsGiven = false;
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
        // A repeated option overwrites the earlier one, except --click, whose clicks accumulate in
        // order.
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
            options.rangeGiven = true;
        } else if (argument == "--movie") {
            if (!value(text)) return false;
            options.moviePath = text;
            // An empty file name is refused here because an empty moviePath below means no movie
            // at all.
            if (options.moviePath.empty()) {
                error = "--movie needs a file name";
                return false;
            }
        } else if (argument == "--fps") {
            if (!value(text)) return false;
            if (!ParseNumber(text, text + std::strlen(text), 1, 240, options.framesPerSecond)) {
                error = std::string("bad frame rate \"") + text + "\": give a whole number from 1 to 240";
                return false;
            }
            fpsGiven = true;
        } else if (argument == "--quality") {
            if (!value(text)) return false;
            // Accepts 0 to 63 whatever the movie's type.
            if (!ParseNumber(text, text + std::strlen(text), 0, 63, options.quality)) {
                error = std::string("bad quality \"") + text + "\": give a whole number from 0 to 63";
                return false;
            }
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
    // Help and version skip the combination checks, so "--help --movie a --output b" still shows
    // help.
    if (options.showHelp || options.showVersion) return true;
    const bool movie = !options.moviePath.empty();
    if (movie && !options.outputFolder.empty()) {
        error = "--movie and --output do not go together: a movie is one file";
        return false;
    }
    // quality stays -1 unless --quality was given, so any given value counts here.
    if (!movie && (fpsGiven || options.quality != -1)) {
        error = "--fps and --quality work only with --movie";
        return false;
    }
    if (options.rangeGiven && !movie && options.outputFolder.empty()) {
        error = "--frames needs --output DIR or --movie FILE";
        return false;
    }
    if (!options.rangeGiven && (!options.outputFolder.empty() || !options.clicks.empty())) {
        error = "--output and --click work only with --frames";
        return false;
    }
    // A movie alone makes the run batch even without --frames; with rangeGiven false its range is
    // left to be chosen later.
    options.batch = options.rangeGiven || movie;
    if (options.batch && options.fullScreen) {
        error = "--fullscreen does not go with --frames or --movie";
        return false;
    }
    if (!sized) {
        // Defaults by mode: 640x480 for a movie, 320x240 for pictures, 800x600 for a window; an
        // explicit --size is kept in every mode.
        options.width = movie ? 640 : options.batch ? 320 : 800;
        options.height = movie ? 480 : options.batch ? 240 : 600;
    }
    return true;
}
