// The viewer's command line: which project to play, and whether to play it in a window or render
// a range of its frames to picture files or a movie.
#pragma once

#include <string>
#include <vector>

// A left click posted while picture `picture` is shown (batch rendering).
struct ScriptedClick {
    int picture;
    int x;
    int y;
};

struct ViewerOptions {
    std::string project;  // empty: the project embedded in the program
    // Window size; 0 by 0 means the mode's default.
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    // Batch rendering, offscreen: pictures firstFrame..lastFrame of playback into outputFolder,
    // or into the movie file moviePath.
    bool batch = false;
    bool rangeGiven = false;  // without it a movie covers the frames the project's instances span
    int firstFrame = 0;
    int lastFrame = 0;
    std::string outputFolder;
    std::string moviePath;
    int framesPerSecond = 60;
    int quality = -1;  // the movie type's default
    std::vector<ScriptedClick> clicks;
    bool showHelp = false;
    bool showVersion = false;
};

// Reads argv[1..]; false with `error` set for anything it cannot use.
bool ParseViewerOptions(int argc, char** argv, ViewerOptions& options, std::string& error);

// The --help text.
const char* ViewerUsage();
