// MovieFile: one movie being written through FFmpeg: a video stream fed with RGBA pictures, an
// optional stereo sound track fed with interleaved float samples, muxed into a temporary file
// beside the movie's name that becomes the movie only when everything was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MovieRecorder.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

class MovieFile {
  public:
    static constexpr int kSoundRate = 48000;

    MovieFile() = default;
    // Removes the temporary file unless Finish gave it its name.
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Checks the type and size and creates the temporary file. False with `error` set.
    bool Create(const MovieSettings& settings, std::string& error);
    // Opens the encoders and writes the header.
    bool Start(bool withSound, std::string& error);
    // The next picture, `m_width` by `m_height` RGBA top row first.
    bool AddPicture(const uint8_t* rgba, std::string& error);
    // `frames` stereo frames of interleaved float samples, following the ones added before.
    bool AddSound(const float* samples, int frames, std::string& error);
    bool Finish(std::string& error);

  private:
    // One encoded stream.
    struct Track {
        AVCodecContext* codec = nullptr;
        AVStream* stream = nullptr;
        AVFrame* frame = nullptr;
        int64_t next = 0;  // the next frame's time stamp in the codec's time base
    };

    bool OpenVideo(std::string& error);
    bool OpenSound(std::string& error);
    bool OpenEncoder(Track& track, const char* what, struct AVDictionary** options, std::string& error);
    // Sends `frame` (null to drain) to the track's encoder and writes every packet it gives back.
    bool Encode(Track& track, AVFrame* frame, std::string& error);
    bool EncodeSoundFrame(int frames, std::string& error);
    bool Failed(const char* what, int code, std::string& error) const;
    void Close();

    MovieSettings m_settings;
    std::string m_temporary;  // empty once the movie has its name
    const char* m_videoEncoder = nullptr;
    const char* m_soundEncoder = nullptr;
    int m_evenWidth = 0;
    int m_evenHeight = 0;
    AVFormatContext* m_format = nullptr;
    AVPacket* m_packet = nullptr;
    Track m_video;
    Track m_sound;
    SwsContext* m_converter = nullptr;
    SwrContext* m_resampler = nullptr;
    std::vector<uint8_t> m_padded;      // a picture with odd sides, padded with black
    std::vector<float> m_pendingSound;  // interleaved samples not yet a whole encoder frame
};
