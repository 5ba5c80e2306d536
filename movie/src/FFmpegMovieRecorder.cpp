// The recorder the module exports: pictures go to the movie file as they come, and for each one
// the loopback device mixes exactly the stretch of sound that picture is shown for, so the
// sound keeps with the pictures however long each one took to render.
#include <AL/alc.h>
#include <AL/alext.h>

extern "C" {
#include <libavutil/log.h>
}

#include <memory>

#include "MovieFile.h"
#include "MovieRecorder.h"
#include "TarnExport.h"

namespace {

class FFmpegMovieRecorder : public MovieRecorder {
  public:
    bool Begin(const MovieSettings& settings, std::string& error) override
    {
        m_settings = settings;
        return m_file.Create(settings, error);
    }

    ALCdevice* OpenSoundDevice(std::vector<int>& attributes, std::string& error) override
    {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL offers no loopback device to mix the sound with";
            return nullptr;
        }
        ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
        // Plain stereo panning: head-related filters would colour a movie heard through speakers.
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      MovieFile::kSoundRate,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      0};
        if (device && !alcIsRenderFormatSupportedSOFT(device, MovieFile::kSoundRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            alcCloseDevice(device);
            device = nullptr;
        }
        if (!device) error = "OpenAL cannot mix stereo float sound at 48 kHz";
        return device;
    }

    bool Start(ALCdevice* device, std::string& error) override
    {
        // The sound module may have given up the device (it closes it then): mixing needs its
        // context to be the current one.
        ALCcontext* context = alcGetCurrentContext();
        if (device && (!context || alcGetContextsDevice(context) != device)) {
            error = "the sound module could not play into the movie's sound device";
            return false;
        }
        m_device = device;
        return m_file.Start(device != nullptr, error);
    }

    bool AddPicture(const uint8_t* rgba, std::string& error) override
    {
        if (!m_file.AddPicture(rgba, error)) return false;
        if (!m_device) return true;
        // Picture n is shown from n / fps seconds on; counting from the start keeps the rounding
        // of each stretch from adding up.
        const int64_t rate = MovieFile::kSoundRate;
        const int64_t end = (m_pictures + 1) * rate / m_settings.framesPerSecond;
        const int frames = static_cast<int>(end - m_pictures * rate / m_settings.framesPerSecond);
        ++m_pictures;
        m_samples.resize(static_cast<size_t>(frames) * 2);
        alcRenderSamplesSOFT(m_device, m_samples.data(), frames);
        return m_file.AddSound(m_samples.data(), frames, error);
    }

    bool Finish(std::string& error) override { return m_file.Finish(error); }

  private:
    MovieSettings m_settings;
    MovieFile m_file;
    ALCdevice* m_device = nullptr;
    int64_t m_pictures = 0;
    std::vector<float> m_samples;
};

}  // namespace

extern "C" TARN_EXPORT MovieRecorder* CreateMovieRecorder()
{
    // The encoders' statistics and notes would bury the program's own messages.
    av_log_set_level(AV_LOG_ERROR);
    return new FFmpegMovieRecorder;
}
