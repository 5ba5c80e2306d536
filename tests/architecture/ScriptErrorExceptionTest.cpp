/*
 * Checks that a ScriptErrorException made from a message and a line number reports both. Its
 * description is a fixed header, the line, a blank line and then the message, and its class
 * reports the name Exception.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptErrorException.h"

TEST(ScriptErrorException, DescriptionNamesTheLineAboveTheMessage)
{
    const std::string longMessage(3000, 'x');
    const struct {
        const char* message;
        int line;
        std::string description;
    } cases[] = {
        {"M", 12, "Script Error!\nLine: 12\n\nM\n"},
        {"", 0, "Script Error!\nLine: 0\n\n\n"},
        {"Unknown statement", -7, "Script Error!\nLine: -7\n\nUnknown statement\n"},
        // Never cut, however long the message.
        {longMessage.c_str(), 3, "Script Error!\nLine: 3\n\n" + longMessage + "\n"},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh exception that the unique_ptr owns, so it is deleted at the end
        // of its iteration.
        const std::unique_ptr<ScriptErrorException> error(new ScriptErrorException(c.message, c.line));
        EXPECT_EQ(std::string(error->GetDescription()), c.description);
        EXPECT_EQ(error->GetLineNumber(), c.line);
        EXPECT_EQ(error->GetClass()->GetName(), "Exception");
    }
}
