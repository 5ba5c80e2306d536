/*
 * Writes one movie through FFmpeg into a temporary file, then renames it into place. The calls
 * must come in order: Create checks the settings and makes the temporary file, and Start opens the
 * container, the encoders and the header. AddPicture and AddSound then feed frames, and Finish
 * flushes the encoders, writes the trailer, syncs the file and renames it. Pictures are converted
 * from RGBA to YUV 4:2:0, padded to even sides. Sound arrives as interleaved stereo float and is
 * buffered until a whole encoder frame is ready. The destructor frees everything and deletes a
 * temporary file that never got its name.
 */
#include "MovieFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The encoders of one movie type.
struct MovieType {
    // Matched case-insensitively against the end of the movie's path.
    const char* ending;
    const char* video;
    const char* sound;
    int defaultQuality;
    // Create rejects a quality outside this range; -1 stands for defaultQuality.
    int bestQuality;  // the range of the constant rate factor
    int worstQuality;
};

constexpr MovieType kTypes[] = {
    {".mp4", "libx264", "aac", 20, 0, 51},
    {".mkv", "libx264", "libopus", 20, 0, 51},
    {".webm", "libvpx-vp9", "libopus", 31, 0, 63},
};

const MovieType* TypeOf(const std::string& path)
{
    for (const MovieType& type : kTypes) {
        const size_t length = std::strlen(type.ending);
        // The name must be longer than the ending, so a bare ".mp4" matches nothing, while
        // "Clip.MP4" matches the first row.
        if (path.size() > length && strcasecmp(path.c_str() + path.size() - length, type.ending) == 0) return &type;
    }
    return nullptr;
}

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

MovieFile::~MovieFile()
{
    // m_temporary is still set only if Finish never renamed the file, so an unfinished movie is
    // deleted here.
    Close();
    if (!m_temporary.empty()) std::remove(m_temporary.c_str());
}

// Always returns false, so callers can return its result straight away.
bool MovieFile::Failed(const char* what, int code, std::string& error) const
{
    error = std::string(what) + ": " + ErrorText(code);
    return false;
}

bool MovieFile::Create(const MovieSettings& settings, std::string& error)
{
    const MovieType* type = TypeOf(settings.path);
    if (!type) {
        error = "the movie's name must end in .mp4, .webm or .mkv";
        return false;
    }
    // The frame rate becomes a divisor and the time base, so it must be positive.
    if (settings.width < 1 || settings.height < 1 || settings.framesPerSecond < 1) {
        error = "the movie needs a size and a frame rate";
        return false;
    }
    if (settings.quality != -1 && (settings.quality < type->bestQuality || settings.quality > type->worstQuality)) {
        error = "the quality of a " + std::string(type->ending) + " movie is a number from " +
                std::to_string(type->bestQuality) + " to " + std::to_string(type->worstQuality);
        return false;
    }
    m_settings = settings;
    if (m_settings.quality == -1) m_settings.quality = type->defaultQuality;
    m_videoEncoder = type->video;
    m_soundEncoder = type->sound;
    // Rounds up to even: a width of 641 becomes 642, while 640 stays 640. YUV 4:2:0 keeps one
    // colour sample per 2 by 2 block.
    m_evenWidth = (settings.width + 1) & ~1;
    m_evenHeight = (settings.height + 1) & ~1;

    std::error_code ignored;
    // When the check itself fails, the error is ignored and the path counts as no folder.
    if (fs::is_directory(settings.path, ignored)) {
        error = "a folder of that name is in the way";
        return false;
    }
    // Beside the movie, so the last step is one rename on the same file system.
    const fs::path target(settings.path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // For "out/clip.mp4" the pattern is "out/.clip.mp4.XXXXXX"; mkstemp replaces the X's in the
    // string itself.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; the movie gets the mode of any new file of the user's.
    const mode_t mask = umask(0);
    umask(mask);
    // With the common mask 022 this gives 0644.
    fchmod(descriptor, 0666 & ~mask);
    // Only the name is kept; avio_open in Start opens the file again.
    close(descriptor);
    m_temporary = pattern;
    return true;
}

bool MovieFile::Start(bool withSound, std::string& error)
{
    // The container is guessed from the real path because the temporary name ends in random
    // characters.
    const AVOutputFormat* container = av_guess_format(nullptr, m_settings.path.c_str(), nullptr);
    if (!container) {
        error = "FFmpeg knows no container for " + m_settings.path;
        return false;
    }
    // The temporary file is opened as the output, with the container given explicitly.
    int code = avformat_alloc_output_context2(&m_format, container, nullptr, m_temporary.c_str());
    if (code < 0) return Failed("cannot set up the container", code, error);
    m_packet = av_packet_alloc();
    if (!m_packet) return Failed("cannot set up the container", AVERROR(ENOMEM), error);
    // The streams must exist before the header is written. A failure part way leaves its
    // allocations for Close.
    if (!OpenVideo(error) || (withSound && !OpenSound(error))) return false;
    code = avio_open(&m_format->pb, m_temporary.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) return Failed("cannot open the file", code, error);
    AVDictionary* options = nullptr;
    // The index goes to the front, so a web page can play the movie while it loads.
    if (std::strcmp(container->name, "mp4") == 0) av_dict_set(&options, "movflags", "+faststart", 0);
    // The muxer takes the options it knows from the dictionary; av_dict_free releases whatever is
    // left.
    code = avformat_write_header(m_format, &options);
    av_dict_free(&options);
    if (code < 0) return Failed("cannot write the movie's header", code, error);
    return true;
}

bool MovieFile::OpenEncoder(Track& track, const char* what, AVDictionary** options, std::string& error)
{
    // Containers that keep codec headers globally need this flag set before the encoder opens.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int code = avcodec_open2(track.codec, track.codec->codec, options);
    // The options are freed whether or not the encoder opened.
    av_dict_free(options);
    if (code < 0) return Failed((std::string("cannot open the ") + what + " encoder").c_str(), code, error);
    track.stream = avformat_new_stream(m_format, nullptr);
    if (!track.stream) return Failed("cannot add a stream", AVERROR(ENOMEM), error);
    // The muxer may change the stream's time base in the header, which is why Encode rescales each
    // packet.
    track.stream->time_base = track.codec->time_base;
    code = avcodec_parameters_from_context(track.stream->codecpar, track.codec);
    if (code < 0) return Failed("cannot describe a stream", code, error);
    track.frame = av_frame_alloc();
    if (!track.frame) return Failed("cannot set up a stream", AVERROR(ENOMEM), error);
    return true;
}

bool MovieFile::OpenVideo(std::string& error)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(m_videoEncoder);
    if (!encoder) {
        error = std::string("the video encoder ") + m_videoEncoder + " is missing from this FFmpeg";
        return false;
    }
    AVCodecContext* codec = m_video.codec = avcodec_alloc_context3(encoder);
    if (!codec) return Failed("cannot set up the video encoder", AVERROR(ENOMEM), error);
    codec->width = m_evenWidth;
    codec->height = m_evenHeight;
    // One tick per picture: at 30 fps, picture 90 is stamped 90 and shown at 3 seconds.
    codec->time_base = AVRational{1, m_settings.framesPerSecond};
    codec->framerate = AVRational{m_settings.framesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // A keyframe every two seconds: 120 pictures at 60 fps.
    codec->gop_size = 2 * m_settings.framesPerSecond;
    // The colours are converted with the BT.601 matrix in limited range, and said so, so that
    // players convert them back the same way.
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->colorspace = AVCOL_SPC_SMPTE170M;
    codec->color_primaries = AVCOL_PRI_SMPTE170M;
    codec->color_trc = AVCOL_TRC_SMPTE170M;
    AVDictionary* options = nullptr;
    // Holds either the caller's validated value or the type's default, as set in Create.
    av_dict_set_int(&options, "crf", m_settings.quality, 0);
    if (std::strcmp(m_videoEncoder, "libx264") == 0) {
        av_dict_set(&options, "preset", "veryfast", 0);
    } else {
        // Constant quality needs no target rate; the real-time speed keeps VP9 near H.264's cost.
        codec->bit_rate = 0;
        av_dict_set(&options, "deadline", "realtime", 0);
        av_dict_set(&options, "cpu-used", "8", 0);
        av_dict_set(&options, "row-mt", "1", 0);
    }
    if (!OpenEncoder(m_video, "video", &options, error)) return false;
    AVFrame* frame = m_video.frame;
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    // Allocates the Y, U and V planes once; AddPicture reuses them.
    const int code = av_frame_get_buffer(frame, 0);
    if (code < 0) return Failed("cannot set up the video frames", code, error);
    // Source and target share one size, so this only converts the pixel format and never scales.
    m_converter = sws_getContext(m_evenWidth, m_evenHeight, AV_PIX_FMT_RGBA, m_evenWidth, m_evenHeight,
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_converter) return Failed("cannot set up the colour conversion", AVERROR(ENOMEM), error);
    // The buffer exists only when a side is odd. AddPicture rewrites just the original rows and
    // columns, so the padding keeps its zero bytes.
    if (m_evenWidth != m_settings.width || m_evenHeight != m_settings.height)
        m_padded.assign(static_cast<size_t>(m_evenWidth) * m_evenHeight * 4, 0);
    return true;
}

bool MovieFile::OpenSound(std::string& error)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(m_soundEncoder);
    if (!encoder) {
        error = std::string("the sound encoder ") + m_soundEncoder + " is missing from this FFmpeg";
        return false;
    }
    AVCodecContext* codec = m_sound.codec = avcodec_alloc_context3(encoder);
    if (!codec) return Failed("cannot set up the sound encoder", AVERROR(ENOMEM), error);
    // Planar float where the encoder takes it (AAC), else its first format (Opus takes
    // interleaved samples).
    codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    // Overrides the first listed format with planar float whenever the encoder offers it.
    for (const AVSampleFormat* format = encoder->sample_fmts; format && *format != AV_SAMPLE_FMT_NONE; ++format)
        if (*format == AV_SAMPLE_FMT_FLTP) codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = kSoundRate;
    // Two channels, matching the interleaved left and right pairs AddSound receives.
    av_channel_layout_default(&codec->ch_layout, 2);
    codec->bit_rate = 160000;
    codec->time_base = AVRational{1, kSoundRate};
    AVDictionary* options = nullptr;
    if (!OpenEncoder(m_sound, "sound", &options, error)) return false;
    // Same layout and rate on both sides: the resampler only turns interleaved float into the
    // encoder's sample format.
    int code = swr_alloc_set_opts2(&m_resampler, &codec->ch_layout, codec->sample_fmt, kSoundRate, &codec->ch_layout,
                                   AV_SAMPLE_FMT_FLT, kSoundRate, 0, nullptr);
    if (code >= 0) code = swr_init(m_resampler);
    if (code < 0) return Failed("cannot set up the sound conversion", code, error);
    return true;
}

bool MovieFile::AddPicture(const uint8_t* rgba, std::string& error)
{
    const uint8_t* source = rgba;
    if (!m_padded.empty()) {
        // Example: for width 641, each 2564-byte source row lands at the start of a 2568-byte
        // padded row.
        const size_t row = static_cast<size_t>(m_settings.width) * 4;
        for (int y = 0; y < m_settings.height; ++y)
            std::memcpy(&m_padded[static_cast<size_t>(y) * m_evenWidth * 4], rgba + y * row, row);
        source = m_padded.data();
    }
    AVFrame* frame = m_video.frame;
    // The encoder may still hold the previous picture's buffer; this gives the frame one it can
    // overwrite.
    const int code = av_frame_make_writable(frame);
    if (code < 0) return Failed("cannot prepare a picture", code, error);
    const uint8_t* planes[1] = {source};
    const int strides[1] = {m_evenWidth * 4};
    sws_scale(m_converter, planes, strides, 0, m_evenHeight, frame->data, frame->linesize);
    // Pictures are stamped 0, 1, 2 and so on in the 1/fps time base.
    frame->pts = m_video.next++;
    return Encode(m_video, frame, error);
}

bool MovieFile::AddSound(const float* samples, int frames, std::string& error)
{
    // Without a sound track the samples are dropped.
    if (!m_sound.codec) return true;
    m_pendingSound.insert(m_pendingSound.end(), samples, samples + static_cast<size_t>(frames) * 2);
    // A frame_size of 0 means the encoder takes any length, so 1024 is used. Example with 1024 and
    // 800 samples per picture: after two pictures 1600 are pending, one frame is encoded and 576
    // stay.
    const int frameSize = m_sound.codec->frame_size > 0 ? m_sound.codec->frame_size : 1024;
    size_t used = 0;
    while (m_pendingSound.size() - used >= static_cast<size_t>(frameSize) * 2) {
        if (!EncodeSoundFrame(frameSize, error)) return false;
        used += static_cast<size_t>(frameSize) * 2;
    }
    // The consumed samples are removed in one step after the loop rather than once per frame.
    m_pendingSound.erase(m_pendingSound.begin(), m_pendingSound.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

// Encodes the first `frames` frames of the pending samples (the caller drops them).
bool MovieFile::EncodeSoundFrame(int frames, std::string& error)
{
    AVFrame* frame = m_sound.frame;
    // Drops the previous buffer, which the encoder may still reference, before a new one is
    // allocated for this frame.
    av_frame_unref(frame);
    frame->format = m_sound.codec->sample_fmt;
    frame->sample_rate = kSoundRate;
    frame->nb_samples = frames;
    int code = av_channel_layout_copy(&frame->ch_layout, &m_sound.codec->ch_layout);
    if (code >= 0) code = av_frame_get_buffer(frame, 0);
    if (code < 0) return Failed("cannot prepare the sound", code, error);
    const uint8_t* input[1] = {reinterpret_cast<const uint8_t*>(m_pendingSound.data())};
    // Reads the interleaved samples from the front of m_pendingSound as a single plane.
    code = swr_convert(m_resampler, frame->data, frames, input, frames);
    if (code < 0) return Failed("cannot convert the sound", code, error);
    // Stamped in samples, since the sound time base is 1/48000.
    frame->pts = m_sound.next;
    m_sound.next += frames;
    return Encode(m_sound, frame, error);
}

bool MovieFile::Encode(Track& track, AVFrame* frame, std::string& error)
{
    // A null frame asks the encoder to flush; Finish relies on this.
    int code = avcodec_send_frame(track.codec, frame);
    if (code < 0) return Failed("cannot encode the movie", code, error);
    for (;;) {
        code = avcodec_receive_packet(track.codec, m_packet);
        // EAGAIN means more input is needed; EOF means a flush has drained everything.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
        if (code < 0) return Failed("cannot encode the movie", code, error);
        // Converts stamps from the encoder's time base to the one the muxer settled on.
        av_packet_rescale_ts(m_packet, track.codec->time_base, track.stream->time_base);
        m_packet->stream_index = track.stream->index;
        code = av_interleaved_write_frame(m_format, m_packet);
        if (code < 0) return Failed("cannot write the movie", code, error);
    }
}

bool MovieFile::Finish(std::string& error)
{
    // The remainder, shorter than a full encoder frame, goes out as one last frame.
    if (m_sound.codec && !m_pendingSound.empty()) {
        if (!EncodeSoundFrame(static_cast<int>(m_pendingSound.size() / 2), error)) return false;
        m_pendingSound.clear();
    }
    if (!Encode(m_video, nullptr, error) || (m_sound.codec && !Encode(m_sound, nullptr, error))) return false;
    int code = av_write_trailer(m_format);
    if (code < 0) return Failed("cannot write the movie's end", code, error);
    // Write errors the I/O context collected are checked before it is closed.
    if (m_format->pb->error < 0) return Failed("cannot write the movie", m_format->pb->error, error);
    code = avio_closep(&m_format->pb);
    if (code < 0) return Failed("cannot write the movie", code, error);
    // On the disk before it takes the name, so a crash never leaves a cut movie under it.
    const int descriptor = open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || fsync(descriptor) != 0) {
        error = std::string("cannot write the movie: ") + std::strerror(errno);
        if (descriptor >= 0) close(descriptor);
        return false;
    }
    close(descriptor);
    // On the same file system the rename replaces any existing file of that name in one step.
    if (std::rename(m_temporary.c_str(), m_settings.path.c_str()) != 0) {
        error = std::string("cannot give the movie its name: ") + std::strerror(errno);
        return false;
    }
    // Cleared so the destructor does not delete the finished movie.
    m_temporary.clear();
    return true;
}

void MovieFile::Close()
{
    // pb is still open here only if Finish did not get as far as closing it.
    if (m_format && m_format->pb) avio_closep(&m_format->pb);
    avformat_free_context(m_format);
    m_format = nullptr;
    // Close runs from the destructor whether or not Start got this far.
    for (Track* track : {&m_video, &m_sound}) {
        avcodec_free_context(&track->codec);
        av_frame_free(&track->frame);
    }
    av_packet_free(&m_packet);
    sws_freeContext(m_converter);
    m_converter = nullptr;
    swr_free(&m_resampler);
}
