/*
 * Runs the slvcontainer command-line tool as a child process against containers built byte by
 * byte, then checks its exit status and what it wrote to standard output and standard error. The
 * fixture's Run puts SLVCONTAINER before the arguments and spawns it with descriptors 1 and 2
 * redirected into files in a scratch folder. It waits for the child to end and reads both files
 * back into a ToolRun. The tests cover listing, extracting one element, and the message and exit
 * status of each kind of failure.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "ContainerWriter.h"
#include "FileTestSupport.h"

// posix_spawn receives this environment, so the child runs with the test's own environment.
extern char** environ;

namespace {

struct ToolRun {
    // The child's exit code, or -1 when it did not exit normally. Exit codes lie in 0..255, so -1
    // cannot be mistaken for one.
    int status;
    std::string out;
    std::string err;
};

class ContainerTool : public ::testing::Test {
  protected:
    ToolRun Run(std::vector<std::string> arguments)
    {
        // The same string is the program posix_spawn runs and the argv[0] the tool sees.
        arguments.insert(arguments.begin(), SLVCONTAINER);
        std::vector<char*> argv;
        // The char pointers stay valid because `arguments` is not resized after this point.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        // posix_spawn needs argv to end with a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The files are truncated, so each run reads back only its own output, even though every
        // run reuses the same two names.
        posix_spawn_file_actions_addopen(&actions, 1, Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, Path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        // posix_spawn returns an error number instead of setting errno. EXPECT_EQ only records a
        // failure, so the waitpid and the reads below still run.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        // The child must end before its output files are read; otherwise they could be incomplete.
        waitpid(pid, &status, 0);
        const Bytes out = ReadAllBytes(Path("out.txt"));
        const Bytes err = ReadAllBytes(Path("err.txt"));
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(out.begin(), out.end()),
                std::string(err.begin(), err.end())};
    }
    std::string Path(const std::string& name) const { return m_folder.Path(name); }

    ScratchFolder m_folder;
};

}  // namespace

TEST_F(ContainerTool, ListsElementsInContainerOrder)
{
    // Two entries make the data start at 8 + 2 * 80 = 168. Offsets are inclusive, so 168..177 is
    // 10 bytes and 178..180 is 3. The tool prints name, start and length, separated by tabs.
    WriteAllBytes(Path("p.slv"), ContainerBytes(2, {{".castList", 168, 177}, {"light model.cob", 178, 180}},
                                                BytesOf("0123456789abc")));
    const ToolRun run = Run({"list", Path("p.slv")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ".castList\t168\t10\nlight model.cob\t178\t3\n");
}

TEST_F(ContainerTool, ExtractsOneElement)
{
    WriteAllBytes(Path("p.slv"), ContainerBytes(2, {{"a", 168, 170}, {"b", 171, 180}}, BytesOf("abc0123456789")));
    // The element is asked for as "B" but stored as "b", so the tool's lookup must ignore letter
    // case. Offsets 171..180 pick the ten digits that follow "abc".
    const ToolRun run = Run({"extract", Path("p.slv"), "B", Path("b.out")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAllBytes(Path("b.out")), BytesOf("0123456789"));
}

TEST_F(ContainerTool, ReportsFailuresWithTheirExitStatus)
{
    // With one entry the data starts at 8 + 80 = 88. bad.slv claims five entries but holds no
    // directory at all.
    WriteAllBytes(Path("p.slv"), ContainerBytes(1, {{"a", 88, 90}}, BytesOf("abc")));
    WriteAllBytes(Path("bad.slv"), ContainerBytes(5, {}, {}));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;  // expected in the error output
    };
    // Wrong usage ends with status 2, while a file that cannot be read or written ends with status
    // 1.
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"show", Path("p.slv")}, 2, "unknown command 'show'"},
        {{"list"}, 2, "list takes one FILE"},
        {{"extract", Path("p.slv"), "a"}, 2, "extract takes FILE ELEMENT OUTPUT"},
        {{"list", Path("missing.slv")}, 1, Path("missing.slv") + " is not a readable project container"},
        {{"list", Path("bad.slv")}, 1, Path("bad.slv") + " is not a readable project container"},
        {{"extract", Path("p.slv"), "z", Path("z.out")}, 1, Path("p.slv") + " has no element z"},
        {{"extract", Path("p.slv"), "a", Path("no/folder/a.out")}, 1, "cannot write " + Path("no/folder/a.out")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // Each message is prefixed with the tool's name and ends with a newline. find lets the
        // error output hold other lines as well.
        EXPECT_NE(run.err.find("slvcontainer: " + c.message + "\n"), std::string::npos) << run.err;
        // A failing run writes nothing to standard output.
        EXPECT_EQ(run.out, "");
    }
    const ToolRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind(text, 0) == 0 tests that the output starts with the text. Help goes to standard output
    // and ends with status 0.
    EXPECT_EQ(help.out.rfind("Usage: slvcontainer list FILE\n", 0), 0u);
}
