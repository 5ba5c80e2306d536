// The tools of viewer generation run as the generation runs them: rc turns a resource script into
// an archive, link appends it to the prebuilt viewer, and a failure of either says why, exits with
// 1 and leaves no file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ResourceArchive.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kViewer = VIEWER;
const fs::path kApp = APP_DIR;
// The rc and link tools are found under the app folder's tools directory.
const std::string kRc = (kApp / "tools/rc").string();
const std::string kLink = (kApp / "tools/link").string();

// Written in binary mode so the text lands byte for byte. A write that fails is not reported.
void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    // Sorted, so that comparisons do not depend on the order the directory lists its entries in.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder nobody may write in, the super-user included (who ignores permission bits, but not the
// immutable attribute).
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const fs::path& path) : m_path(path)
    {
        fs::create_directories(path);
        // Taking the write bits away stops ordinary users. For the super-user, only a successful
        // chattr +i locks the folder, and m_locked records whether it did.
        chmod(path.c_str(), 0555);
        if (geteuid() == 0) m_locked = std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ReadOnlyFolder()
    {
        // The immutable flag is cleared before the write bits come back, so the enclosing
        // ScratchFolder can remove the folder afterwards.
        if (m_locked) std::system(("chattr -i '" + m_path.string() + "'").c_str());
        chmod(m_path.c_str(), 0755);
    }
    // True when the folder really refuses writes: always for an ordinary user, and for the
    // super-user only once chattr has succeeded.
    bool Usable() const { return geteuid() != 0 || m_locked; }

  private:
    fs::path m_path;
    bool m_locked = false;
};

TEST(ViewerTools, RcRefusesABadScriptWithItsLineAndWritesNothing)
{
    ScratchFolder scratch("viewer-tools-rc");
    const fs::path script = scratch.Path() / "Viewer.rc", archive = scratch.Path() / "Viewer.res";
    WriteText(scratch.Path() / "data.bin", "data");
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", "// the project\nIDR_PROJECT SLV \"no such.slv\"\n", "cannot open no such.slv"},
        {"no quotes", "IDR_PROJECT SLV data.bin\n", "Viewer.rc:1: expected NAME TYPE \"FILE\""},
        {"text after the file", "\nIDR_PROJECT SLV \"data.bin\" extra\n", "Viewer.rc:2: expected"},
        {"named twice", "IDR_X BIN \"data.bin\"\nidr_x bin \"data.bin\"\n", "Viewer.rc:2: idr_x bin is named twice"},
        {"name too long", std::string(200, 'N') + " BIN \"data.bin\"\n", "longer than 127 bytes"},
    };
    for (const Case& c : cases) {
        WriteText(script, c.script);
        const ProcessResult result = RunProgram(kRc, {"-o", archive.string(), script.string()});
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << ": " << result.output;
        // After each refusal the folder holds only the script and the data, with no archive, whole
        // or partial.
        EXPECT_EQ(Listing(scratch.Path()), std::vector<std::string>({"Viewer.rc", "data.bin"})) << c.name;
    }
    // Usage errors exit with 2: no arguments at all, or an unknown option. Script errors exit with
    // 1.
    EXPECT_EQ(RunProgram(kRc, {}).exitCode, 2);
    EXPECT_EQ(RunProgram(kRc, {"-x", script.string()}).exitCode, 2);
}

TEST(ViewerTools, ALinkedViewerPlaysItsEmbeddedProject)
{
    ScratchFolder scratch("viewer-tools-link");
    const fs::path script = scratch.Path() / "Viewer.rc", archive = scratch.Path() / "Viewer.res";
    // A relative name is found from the folder rc runs in, as generation runs it in the app folder.
    WriteText(script, "// a project\n  IDR_PROJECT\tSLV  \"demo.slv\"  \n");
    // Within sh -c, the first word after the script becomes $0, so $0 to $3 are the app folder,
    // rc, the archive and the script. exec replaces the shell, so the exit code is rc's own.
    const ProcessResult compiled = RunProgram("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" -o \"$2\" \"$3\"",
                                                          kApp.string(), kRc, archive.string(), script.string()});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    // The program goes into the app folder, where a viewer finds its libraries and plug-ins.
    const fs::path program = kApp / ("linked viewer " + std::to_string(getpid()));
    const ProcessResult linked = RunProgram(kLink, {"-o", program.string(), kViewer, archive.string()});
    ASSERT_EQ(linked.exitCode, 0) << linked.output;
    // The linked program is executable by all, 0755, whatever the umask.
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
    std::vector<ArchiveResource> resources;
    EXPECT_EQ(ReadAppendedArchive(program.c_str(), resources), AppendedArchive::kFound);

    const fs::path embedded = scratch.Path() / "embedded", named = scratch.Path() / "named";
    // Without a project argument, the linked program plays the project embedded in it.
    const ProcessResult fromArchive = RunProgram(program.string(), {"--frames", "1-3", "--output", embedded.string()});
    const ProcessResult fromFile =
        RunProgram(kViewer, {"--frames", "1-3", "--output", named.string(), (kApp / "demo.slv").string()});
    // A program that already carries resources, or resources that are no archive, are refused.
    const ProcessResult twice =
        RunProgram(kLink, {"-o", (scratch.Path() / "twice").string(), program.string(), archive.string()});
    const ProcessResult notArchive =
        RunProgram(kLink, {"-o", (scratch.Path() / "bad").string(), kViewer, script.string()});
    // The program is removed before any ASSERT can return early, so a failure does not leave it in
    // the app folder.
    fs::remove(program);

    ASSERT_EQ(fromArchive.exitCode, 0) << fromArchive.output;
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.output;
    // The embedded project and the named file give byte-identical pictures.
    EXPECT_EQ(ReadBytes(embedded / "frame-0003.png"), ReadBytes(named / "frame-0003.png"));
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.output.find("already carries resources"), std::string::npos) << twice.output;
    EXPECT_EQ(notArchive.exitCode, 1);
    EXPECT_NE(notArchive.output.find("not a well-formed resource archive"), std::string::npos) << notArchive.output;
    // Neither refusal leaves an output file.
    EXPECT_FALSE(fs::exists(scratch.Path() / "twice"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "bad"));
}

TEST(ViewerTools, LinkIntoAFolderItCannotWriteFailsAndLeavesNothing)
{
    ScratchFolder scratch("viewer-tools-locked");
    const fs::path archive = scratch.Path() / "Viewer.res";
    std::vector<unsigned char> bytes;
    // The archive is made in the test process, not by rc, holding three bytes as the project.
    ASSERT_TRUE(EncodeResourceArchive({{"IDR_PROJECT", "SLV", {1, 2, 3}}}, bytes));
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const fs::path locked = scratch.Path() / "locked";
    {
        // The scope ends the lock before the remaining checks. GTEST_SKIP returns from the test,
        // and the destructors still unlock and remove the folder.
        const ReadOnlyFolder folder(locked);
        if (!folder.Usable()) GTEST_SKIP() << "this file system cannot make a folder read-only for the super-user";
        const ProcessResult result = RunProgram(kLink, {"-o", (locked / "viewer").string(), kViewer, archive.string()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.output.find("cannot create a file in " + locked.string()), std::string::npos) << result.output;
    }
    // The failed link left nothing in the locked folder, not even a temporary file.
    EXPECT_TRUE(fs::is_empty(locked));
    // A missing parent folder is reported with the system's error text.
    const ProcessResult missing =
        RunProgram(kLink, {"-o", (scratch.Path() / "no such folder/viewer").string(), kViewer, archive.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("No such file or directory"), std::string::npos) << missing.output;
}

}  // namespace
