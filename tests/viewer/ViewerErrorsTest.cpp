// What the viewer says when it cannot play: each case gives its message and a non-zero exit.
// Broken app folders are built beside the test: a copy of the program (which finds its folder
// through its own file) with links to the real libraries and plug-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ResourceArchive.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kViewer = VIEWER;
const fs::path kApp = APP_DIR;

enum class Folder { kWithPlugins, kWithoutPlugins };

// An app folder holding a copy of the viewer, links to the libraries, the offscreen platform's
// configuration and, if asked, the plug-ins; its platform.cfg is up to the test.
void MakeAppFolder(const fs::path& folder, Folder plugins)
{
    fs::copy_file(kViewer, folder / "SolvaneViewer", fs::copy_options::overwrite_existing);
    for (const fs::directory_entry& entry : fs::directory_iterator(kApp)) {
        if (entry.path().extension() == ".so") fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    fs::create_symlink(kApp / "platform-offscreen.cfg", folder / "platform-offscreen.cfg");
    if (plugins == Folder::kWithPlugins) fs::create_directory_symlink(kApp / "Plugins", folder / "Plugins");
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct ErrorCase {
    const char* name;
    Folder plugins;
    const char* platformConfig;  // null: none
    std::vector<std::string> arguments;
    const char* message;
};

}  // namespace

TEST(ViewerErrors, EachFailureIsReportedWithANonZeroExit)
{
    const std::string demo = (kApp / "demo.slv").string();
    ScratchFolder scratch("viewer-errors");
    const fs::path damaged = scratch.Path() / "damaged.slv";
    WriteText(damaged, "QVMF this is not a project");
    const fs::path unreadable = scratch.Path() / "unreadable.slv";
    WriteText(unreadable, "");
    fs::permissions(unreadable, fs::perms::none);
    // Nothing is unreadable for root, who runs the tests on a fresh machine.
    const bool readable = std::ifstream(unreadable).good();
    const std::string out = (scratch.Path() / "out").string();

    const ErrorCase cases[] = {
        {"missing project",
         Folder::kWithPlugins,
         nullptr,
         {"--frames", "1-1", "--output", out, "/no/such/demo.slv"},
         "cannot open the project /no/such/demo.slv: no such file"},
        {"damaged project",
         Folder::kWithPlugins,
         nullptr,
         {"--frames", "1-1", "--output", out, damaged.string()},
         "unable to open the project"},
        {"no project at all", Folder::kWithPlugins, nullptr, {}, "no project to play"},
        {"missing platform.cfg", Folder::kWithPlugins, nullptr, {demo}, "Unable to load config file"},
        {"unknown platform class",
         Folder::kWithPlugins,
         "Window=libHostwin.so,NoSuchHost\nInput=libHostwin.so,NoSuchHost\nTimer=libHostwin.so,NoSuchHost\n",
         {demo},
         "ERROR while creating NoSuchHost object."},
        // The program links the core's scene lock, so without the plug-in folder the system's
        // loader refuses to start it and names the missing module.
        {"missing plug-in folder", Folder::kWithoutPlugins, nullptr, {demo}, "SolvaneCore.so"},
        {"unknown option", Folder::kWithPlugins, nullptr, {"--speed", "2", demo}, "unknown option --speed"},
        {"frames without output", Folder::kWithPlugins, nullptr, {"--frames", "1-3", demo}, "--frames needs --output"},
        {"backward range",
         Folder::kWithPlugins,
         nullptr,
         {"--frames", "9-3", "--output", out, demo},
         "bad frame range"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch.Path() / c.name;
        fs::create_directories(folder);
        MakeAppFolder(folder, c.plugins);
        if (c.platformConfig) WriteText(folder / "platform.cfg", c.platformConfig);
        const ProcessResult result = RunProgram((folder / "SolvaneViewer").string(), c.arguments);
        EXPECT_GT(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    if (!readable) {
        const ProcessResult result =
            RunProgram(kViewer, {"--frames", "1-1", "--output", scratch.Path().string(), unreadable.string()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.output.find("cannot read the project"), std::string::npos) << result.output;
    }
}

TEST(ViewerErrors, AnOutputFolderThatCannotBeMadeIsReportedBeforePlaying)
{
    ScratchFolder scratch("viewer-output");
    const fs::path blocker = scratch.Path() / "file";
    WriteText(blocker, "not a folder");
    const ProcessResult result = RunProgram(
        kViewer, {"--frames", "1-2", "--output", (blocker / "pictures").string(), (kApp / "demo.slv").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("cannot create the folder"), std::string::npos) << result.output;
}

TEST(ViewerErrors, HelpAndVersionAnswerWithoutPlaying)
{
    const ProcessResult help = RunProgram(kViewer, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Usage: SolvaneViewer"), std::string::npos);
    const ProcessResult version = RunProgram(kViewer, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "SolvaneViewer " SOLVANE_VERSION "\n");
}

// Playing in a window with nowhere to show it would go on unseen until killed.
TEST(ViewerErrors, AWindowWithoutADisplayIsRefusedAtOnce)
{
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const ProcessResult result = RunProgram(kViewer, {(kApp / "demo.slv").string()}, 60);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("cannot open a window: there is no display"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--frames"), std::string::npos) << result.output;
}

// The debug channel is quiet unless asked for; a user sees only what concerns them.
TEST(ViewerErrors, TheTraceIsWrittenOnlyWhenAskedFor)
{
    ScratchFolder scratch("viewer-trace");
    const struct {
        const char* trace;  // null: unset
        bool written;
    } cases[] = {{nullptr, false}, {"0", false}, {"1", true}};
    for (const auto& c : cases) {
        c.trace ? setenv("TARN_TRACE", c.trace, 1) : unsetenv("TARN_TRACE");
        const ProcessResult result =
            RunProgram(kViewer, {"--frames", "1-1", "--output", scratch.Path().string(), (kApp / "demo.slv").string()});
        unsetenv("TARN_TRACE");
        SCOPED_TRACE(c.trace ? c.trace : "unset");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        if (c.written) {
            EXPECT_NE(result.output.find("Loaded library"), std::string::npos) << result.output;
        } else {
            EXPECT_EQ(result.output, "");
        }
    }
}

// A failure the user must know of is shown even with the trace off: here, no sound device.
TEST(ViewerErrors, AFailureNeedingNoAnswerIsShownWithoutTheTrace)
{
    ScratchFolder scratch("viewer-notice");
    unsetenv("TARN_TRACE");
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    const std::string saved = drivers ? drivers : "";
    setenv("ALSOFT_DRIVERS", "none", 1);  // OpenAL Soft with no output driver at all
    const ProcessResult result =
        RunProgram(kViewer, {"--frames", "1-1", "--output", scratch.Path().string(), (kApp / "demo.slv").string()});
    drivers ? setenv("ALSOFT_DRIVERS", saved.c_str(), 1) : unsetenv("ALSOFT_DRIVERS");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("No sound device could be opened; sounds stay silent.\n"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("Loaded library"), std::string::npos) << result.output;
}

// A generated viewer: a copy of the program with the project appended as a resource archive.
TEST(ViewerEmbedded, PlaysTheProjectAppendedToItsOwnFile)
{
    ScratchFolder scratch("viewer-embedded");
    const fs::path program = kApp / ("SolvaneViewer-embedded-" + std::to_string(getpid()));
    fs::copy_file(kViewer, program, fs::copy_options::overwrite_existing);
    const std::vector<uint8_t> project = ReadBytes(kApp / "demo.slv");
    std::vector<unsigned char> archive;
    ASSERT_TRUE(EncodeResourceArchive(
        {{"IDR_PROJECT", "SLV", std::vector<unsigned char>(project.begin(), project.end())}}, archive));
    ASSERT_TRUE(AppendResourceArchive(program.c_str(), archive));

    const fs::path embedded = scratch.Path() / "embedded", named = scratch.Path() / "named";
    const ProcessResult fromArchive = RunProgram(program.string(), {"--frames", "1-3", "--output", embedded.string()});
    const ProcessResult fromFile =
        RunProgram(kViewer, {"--frames", "1-3", "--output", named.string(), (kApp / "demo.slv").string()});

    // A damaged trailer is refused before anything is loaded.
    std::vector<uint8_t> bytes = ReadBytes(program);
    bytes[bytes.size() - 16] ^= 0x40;  // the archive's offset
    std::ofstream(program, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const ProcessResult damaged = RunProgram(program.string(), {"--frames", "1-1", "--output", embedded.string()});
    fs::remove(program);

    ASSERT_EQ(fromArchive.exitCode, 0) << fromArchive.output;
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.output;
    for (const char* name : {"frame-0001.png", "frame-0003.png"})
        EXPECT_EQ(ReadBytes(embedded / name), ReadBytes(named / name)) << name;
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.output.find("the project built into this program is damaged"), std::string::npos)
        << damaged.output;
}
