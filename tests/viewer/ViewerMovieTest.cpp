// The viewer renders the demo project into movie files with its sound, read back by FFmpeg's own
// programs: ffprobe for the streams, ffmpeg for the first picture and the sound's samples.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kViewer = VIEWER;
const std::string kDemo = std::string(APP_DIR) + "/demo.slv";

// What ffprobe tells of one stream, as its "key=value" lines.
using StreamFacts = std::map<std::string, std::string>;

struct MovieFacts {
    StreamFacts video;
    StreamFacts sound;  // empty without a sound track
    double duration = 0.0;
};

MovieFacts Probe(const fs::path& movie)
{
    const ProcessResult result =
        RunProgram(FFPROBE, {"-v", "error", "-count_frames", "-show_entries",
                             "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames:format=duration",
                             "-of", "default=noprint_wrappers=1", movie.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Each stream's lines start with its codec_name; the format's duration comes last.
    std::vector<StreamFacts> streams;
    MovieFacts facts;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "codec_name") streams.emplace_back();
        if (key == "duration") {
            facts.duration = std::atof(value.c_str());
        } else if (!streams.empty()) {
            streams.back()[key] = value;
        }
    }
    for (const StreamFacts& stream : streams) {
        if (stream.at("codec_type") == "video") facts.video = stream;
        if (stream.at("codec_type") == "audio") facts.sound = stream;
    }
    return facts;
}

// The sound track as 48 kHz stereo float samples, decoded by ffmpeg.
std::vector<float> DecodeSound(const fs::path& movie, const fs::path& scratch)
{
    const fs::path raw = scratch / "sound.raw";
    const ProcessResult result = RunProgram(FFMPEG, {"-v", "error", "-i", movie.string(), "-map", "0:a", "-f", "f32le",
                                                     "-ac", "2", "-ar", "48000", "-y", raw.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::vector<uint8_t> bytes = ReadBytes(raw);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Root mean square of both channels over the sample frames [from, to).
double Loudness(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = 2 * from; i < 2 * to && i < samples.size(); ++i) sum += samples[i] * samples[i];
    return std::sqrt(sum / static_cast<double>(2 * (to - from)));
}

// Mean absolute difference per channel over the top-left `width` by `height` of both pictures.
double MeanDifference(const Picture& movie, const Picture& picture, int width, int height)
{
    double sum = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            sum += std::abs(movie.rgb[(static_cast<size_t>(y) * movie.width) * 3 + x] -
                            picture.rgb[(static_cast<size_t>(y) * picture.width) * 3 + x]);
    return sum / (static_cast<double>(width) * height * 3);
}

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

}  // namespace

TEST(ViewerMovie, HoldsTheBatchPicturesAtSixtyFramesASecondWithTheChime)
{
    const struct {
        const char* name;
        const char* video;
        const char* sound;
    } types[] = {{"demo.mp4", "h264", "aac"}, {"demo.webm", "vp9", "opus"}, {"demo.mkv", "h264", "opus"}};
    ScratchFolder pictures("movie-pictures");
    // An odd size: the movie is padded to 322 by 242, the pictures are not.
    const ProcessResult batch =
        RunProgram(kViewer, {"--frames", "1-1", "--size", "321x241", "--output", pictures.Path().string(), kDemo});
    ASSERT_EQ(batch.exitCode, 0) << batch.output;
    Picture expected;
    ASSERT_TRUE(ReadPicture(pictures.Path() / "frame-0001.png", expected));

    for (const auto& type : types) {
        SCOPED_TRACE(type.name);
        ScratchFolder folder("movie");
        const fs::path movie = folder.Path() / type.name;
        const ProcessResult result =
            RunProgram(kViewer, {"--movie", movie.string(), "--frames", "1-60", "--size", "321x241", kDemo});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("frame 60 of 60"), std::string::npos) << result.output;
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<fs::path>{movie});  // no temporary file left

        const MovieFacts facts = Probe(movie);
        EXPECT_EQ(facts.video.at("codec_name"), type.video);
        EXPECT_EQ(facts.video.at("nb_read_frames"), "60");
        EXPECT_EQ(facts.video.at("width"), "322");
        EXPECT_EQ(facts.video.at("height"), "242");
        EXPECT_EQ(facts.video.at("r_frame_rate"), "60/1");
        EXPECT_NEAR(facts.duration, 1.0, 1.0 / 60);
        ASSERT_FALSE(facts.sound.empty());
        EXPECT_EQ(facts.sound.at("codec_name"), type.sound);

        // The first picture decoded back is the batch mode's within the codec's loss.
        const fs::path first = folder.Path() / "first.png";
        const ProcessResult decoded =
            RunProgram(FFMPEG, {"-v", "error", "-i", movie.string(), "-frames:v", "1", "-y", first.string()});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
        Picture picture;
        ASSERT_TRUE(ReadPicture(first, picture));
        ASSERT_EQ(picture.width, 322);
        ASSERT_EQ(picture.height, 242);
        EXPECT_LT(MeanDifference(picture, expected, 321, 241), 3.0);

        // The chime starts with the first tick of the timer, one picture in: silence before it,
        // then the chime for the rest of the second.
        const std::vector<float> sound = DecodeSound(movie, folder.Path());
        ASSERT_GE(sound.size(), 2u * 47000);
        EXPECT_LT(Loudness(sound, 0, 400), 1e-4);
        EXPECT_GT(Loudness(sound, 800, 1600), 1e-3);
        EXPECT_GT(Loudness(sound, 4800, 24000), 1e-3);
        EXPECT_GT(Loudness(sound, 24000, 47000), 1e-3);
    }
}

TEST(ViewerMovie, StoppedAfterTenFramesLeavesNoFile)
{
    ScratchFolder folder("movie-stopped");
    const fs::path movie = folder.Path() / "long.mp4";
    RunningProgram viewer(kViewer, {"--movie", movie.string(), "--frames", "1-100000", "--size", "64x48", kDemo});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (viewer.Output().find("frame 10 of") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(viewer.Output().find("frame 10 of"), std::string::npos) << viewer.Output();
    kill(viewer.Pid(), SIGTERM);
    EXPECT_EQ(viewer.Wait(60), -1);  // ended by the signal, as asked
    EXPECT_NE(viewer.Output().find("stopped by signal"), std::string::npos) << viewer.Output();
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST(ViewerMovie, AMovieThatCannotBeWrittenIsOneClearMessageAndNothingLeftBehind)
{
    ScratchFolder folder("movie-errors");
    const fs::path file = folder.Path() / "file";
    {
        std::ofstream(file) << "in the way";
    }
    const struct {
        std::string movie;
        std::vector<std::string> shell;  // run through sh with these commands first
        const char* message;
    } cases[] = {
        {(file / "x.mp4").string(), {}, "Not a directory"},
        {(folder.Path() / "missing" / "x.mp4").string(), {}, "No such file or directory"},
        {(folder.Path() / "x.avi").string(), {}, "must end in .mp4, .webm or .mkv"},
        // The disk fills up halfway: a file size limit of 10 KiB, the signal it sends ignored.
        {(folder.Path() / "full.mp4").string(), {"ulimit -f 20", "trap '' XFSZ"}, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movie);
        std::vector<std::string> arguments = {"--movie", c.movie, "--frames", "1-60", "--size", "160x120", kDemo};
        ProcessResult result;
        if (c.shell.empty()) {
            result = RunProgram(kViewer, arguments);
        } else {
            std::string script;
            for (const std::string& command : c.shell) script += command + "; ";
            script += "exec \"$@\"";
            arguments.insert(arguments.begin(), {"-c", script, "sh", kViewer});
            result = RunProgram("/bin/sh", arguments);
        }
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_NE(result.output.find("cannot write the movie " + c.movie + ": "), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<fs::path>{file});
    }
}

TEST(ViewerMovie, TheViewerItselfNeedsNoFFmpegLibrary)
{
    const ProcessResult result = RunProgram("/usr/bin/ldd", {kViewer});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    for (const char* library : {"libavformat", "libavcodec", "libavutil", "libswscale", "libswresample"})
        EXPECT_EQ(result.output.find(library), std::string::npos) << library << " in\n" << result.output;
}
