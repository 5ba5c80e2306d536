#include <gtest/gtest.h>

#include "CommandLine.h"

TEST(CommandLine, ReadsOneProjectAndTheInformationOptions)
{
    const struct {
        std::vector<std::string> arguments;
        CommandLine::Action action;
        const char* projectFile;
    } cases[] = {
        {{}, CommandLine::kRun, ""},
        {{"demo.slv"}, CommandLine::kRun, "demo.slv"},
        {{"--help"}, CommandLine::kHelp, ""},
        {{"demo.slv", "-h"}, CommandLine::kHelp, ""},
        {{"--bogus", "--help"}, CommandLine::kHelp, ""},
        {{"--version"}, CommandLine::kVersion, ""},
        {{"--", "-dash.slv"}, CommandLine::kRun, "-dash.slv"},
        {{"--", "--help"}, CommandLine::kRun, "--help"},
        {{"-"}, CommandLine::kRun, "-"},
        {{"--bogus"}, CommandLine::kError, ""},
        {{"a.slv", "b.slv"}, CommandLine::kError, "a.slv"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.arguments);
        if (line.action == CommandLine::kRun) EXPECT_EQ(line.projectFile, c.projectFile);
        EXPECT_EQ(line.error.empty(), line.action != CommandLine::kError);
    }
}
