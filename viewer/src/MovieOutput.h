// MovieOutput: the viewer's side of --movie. It loads the movie module by name (so the viewer
// itself never needs FFmpeg), hands the module's loopback sound device to the sound module while
// the plug-ins start, and passes the rendered pictures on to the movie.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "MovieRecorder.h"
#include "PluginFolder.h"

class MovieOutput : public PluginFolderProgress {
  public:
    MovieOutput() = default;
    // An unfinished movie is removed, then the module unloaded.
    ~MovieOutput() override;
    MovieOutput(const MovieOutput&) = delete;
    MovieOutput& operator=(const MovieOutput&) = delete;

    // Loads the module and claims the movie's file. False with `error` set.
    bool Begin(const MovieSettings& settings, std::string& error);
    // Between loading the plug-in modules and starting them: the sound module, when it is among
    // them, is told to play into the movie's loopback device instead of the sound card.
    void InitialisingSingletons() override;
    // Writes the header, with a sound track when `withSound` and the sound module took the device.
    bool Start(bool withSound, std::string& error);
    bool AddPicture(const uint8_t* rgba, std::string& error) { return m_recorder->AddPicture(rgba, error); }
    bool Finish(std::string& error) { return m_recorder->Finish(error); }

    // From now on SIGINT and SIGTERM only ask the viewer to stop, so it can remove the movie it
    // was writing; StopSignal is then the signal that asked (0 while none did).
    static void CatchStopSignals();
    static int StopSignal();

  private:
    void* m_module = nullptr;
    std::unique_ptr<MovieRecorder> m_recorder;
    ALCdevice* m_soundDevice = nullptr;  // owned by the sound module once handed over
    std::string m_soundError;            // why no device could be handed over
};
