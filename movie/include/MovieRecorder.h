// MovieRecorder: writes what the viewer renders as a movie file with its sound. It lives in a
// module of its own, libSolvaneMovie.so, built on FFmpeg's libraries; the viewer loads it by name
// only when a movie is asked for, so playing a project never needs FFmpeg. Everything here is
// declared without FFmpeg headers: the viewer includes it and links nothing of it.
#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <vector>

// What the movie looks like. The file's type follows the name's ending: ".mp4" (H.264 and AAC,
// its index at the front), ".webm" (VP9 and Opus) or ".mkv" (H.264 and Opus, whose start Matroska
// keeps exact where it would not keep AAC's).
struct MovieSettings {
    std::string path;
    int width = 0;  // the rendered pictures' size; an odd side is padded to an even one
    int height = 0;
    int framesPerSecond = 60;
    int quality = -1;  // the encoder's constant rate factor; -1 for the type's default
};

class MovieRecorder {
  public:
    // A movie that was not finished is removed with its recorder: only a finished one is ever
    // found under its name.
    virtual ~MovieRecorder() = default;

    // Checks the settings and claims a temporary file beside the movie's path, so a folder that
    // cannot be written is reported before anything is rendered. False with `error` set.
    virtual bool Begin(const MovieSettings& settings, std::string& error) = 0;
    // Opens the device the sound module should play into: an OpenAL Soft loopback device that
    // mixes only when the recorder asks, with the context attributes to create it with in
    // `attributes` (zero-terminated). Whoever plays into it owns and closes it. Null with `error`
    // set when OpenAL offers no such device.
    virtual ALCdevice* OpenSoundDevice(std::vector<int>& attributes, std::string& error) = 0;
    // Writes the movie's header: a video stream, and a sound track mixed from the device of
    // OpenSoundDevice when `device` is given (it must outlive Finish). False with `error` set.
    virtual bool Start(ALCdevice* device, std::string& error) = 0;
    // Adds the next picture (RGBA, top row first, the size given to Begin) and the sound the
    // device plays for the time that picture is shown.
    virtual bool AddPicture(const uint8_t* rgba, std::string& error) = 0;
    // Ends the streams, writes the file through to the disk and gives it its name.
    virtual bool Finish(std::string& error) = 0;
};

// The module's one exported function, looked up by this name: a new recorder, owned by the caller.
using CreateMovieRecorderFunction = MovieRecorder* (*)();
inline constexpr const char* kMovieModule = "libSolvaneMovie.so";
inline constexpr const char* kCreateMovieRecorderName = "CreateMovieRecorder";
