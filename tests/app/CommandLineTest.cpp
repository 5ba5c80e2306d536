/*
 * Checks ParseCommandLine against a table of argument lists, each with its expected action and
 * project files. Help wins over unknown options wherever it stands, and "--" makes every later
 * argument a file. Qt's own options are skipped together with their values, while a missing value
 * or a near-miss option name is an error.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

TEST(CommandLine, ReadsTheProjectsAndTheInformationOptions)
{
    const struct {
        std::vector<std::string> arguments;
        CommandLine::Action action;
        std::vector<std::string> projectFiles;
    } cases[] = {
        {{}, CommandLine::kRun, {}},
        {{"demo.slv"}, CommandLine::kRun, {"demo.slv"}},
        {{"--help"}, CommandLine::kHelp, {}},
        {{"demo.slv", "-h"}, CommandLine::kHelp, {}},
        {{"--bogus", "--help"}, CommandLine::kHelp, {}},
        {{"--version"}, CommandLine::kVersion, {}},
        {{"--", "-dash.slv"}, CommandLine::kRun, {"-dash.slv"}},
        {{"--", "--help"}, CommandLine::kRun, {"--help"}},
        {{"-"}, CommandLine::kRun, {"-"}},
        {{"--bogus"}, CommandLine::kError, {}},
        {{"a.slv", "b.slv"}, CommandLine::kRun, {"a.slv", "b.slv"}},
        {{"a.slv", "--bogus", "b.slv"}, CommandLine::kError, {}},
        // Qt's own options pass, with the value they take, wherever they stand.
        {{"-platform", "offscreen", "demo.slv"}, CommandLine::kRun, {"demo.slv"}},
        {{"demo.slv", "--display", ":1"}, CommandLine::kRun, {"demo.slv"}},
        {{"-style=fusion", "-reverse", "-stylesheet", "a.qss"}, CommandLine::kRun, {}},
        {{"-qwindowtitle", "-h.slv"}, CommandLine::kRun, {}},
        {{"-platform"}, CommandLine::kError, {}},
        {{"-style="}, CommandLine::kError, {}},
        {{"-platformx", "offscreen"}, CommandLine::kError, {}},
        {{"-reverse=1"}, CommandLine::kError, {}},
    };
    // Each case is checked on its own; the arguments printed with a failure tell which case it
    // was.
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.arguments);
        // Project files are compared only for runs; for other actions the case's empty list is not
        // checked.
        if (line.action == CommandLine::kRun) {
            EXPECT_EQ(line.projectFiles, c.projectFiles);
        }
        // An error message is set exactly when the action is kError, and never otherwise.
        EXPECT_EQ(line.error.empty(), line.action != CommandLine::kError);
    }
}
