/*
 * Checks a script, already split into trimmed lines, line by line against the language's shapes.
 * If and while need a comparison with something on both sides; else, endif and endwhile must match
 * the innermost open block; var needs a name; and any other line must be an assignment or a goto.
 * Open blocks are kept on a stack with the line that opened each one. The first problem found is
 * returned, so a report names one line.
 */
#include "ScriptCheck.h"

#include <vector>

#include "ScriptText.h"

namespace {

bool IsBlankText(const char* text)
{
    return RemoveBlanksOutsideQuotes(text).IsEmpty();
}

// One comparison with something on both sides, as the assignment interpreter evaluates it.
bool IsCondition(const char* condition)
{
    // A result of 0 or less is refused: at 0 nothing can stand on the left of the sign.
    const int at = FindOutsideQuotes(condition, "=<>");
    if (at <= 0 || IsBlankText(TextRange(condition, 0, at))) return false;
    int length = 1;
    // Example: in "x <= 3" the sign is at 2 and is followed by '=', so the length is 2 and the
    // right side is " 3", which is not blank.
    if ((condition[at] == '<' && (condition[at + 1] == '=' || condition[at + 1] == '>')) ||
        (condition[at] == '>' && condition[at + 1] == '='))
        length = 2;
    return !IsBlankText(condition + at + length);
}

// A target, "=", and an expression; or "goto" and a frame.
bool IsStatement(const char* line)
{
    // The five characters of "goto " are skipped, and whatever follows must not be blank.
    if (StartsWithNoCase(line, "goto ")) return !IsBlankText(line + 5);
    const int at = FindOutsideQuotes(line, "=");
    return at > 0 && !IsBlankText(TextRange(line, 0, at)) && !IsBlankText(line + at + 1);
}

struct OpenBlock {
    bool isIf;
    int line;
};

}  // namespace

ScriptProblem CheckScript(const Array<String>& lines)
{
    std::vector<OpenBlock> open;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const int n = i + 1;
        const String& text = lines[i];
        const char* line = text.c_str();
        // Lines arrive trimmed, so a comment line is one whose first character is '#'.
        if (!*line || *line == '#') continue;
        if (StartsWithNoCase(line, "if ") || StartsWithNoCase(line, "while ")) {
            const bool isIf = StartsWithNoCase(line, "if ");
            if (!IsCondition(line + (isIf ? 3 : 6)))
                return {n, isIf ? "Unable to interpret condition for if statement."
                                : "Unable to interpret condition for while statement."};
            open.push_back({isIf, n});
        } else if (text.EqualsNoCase("else")) {
            // Only the innermost open block is looked at, and it must be an if.
            if (open.empty() || !open.back().isIf) return {n, "else statement without a corresponding if statement."};
        } else if (text.EqualsNoCase("endif") || text.EqualsNoCase("endwhile")) {
            const bool isIf = text.EqualsNoCase("endif");
            if (open.empty())
                return {n, isIf ? "endif statement without a corresponding if statement."
                                : "endwhile statement without a corresponding while statement."};
            // Closing the wrong kind leaves the inner block unterminated, which is how the compiler
            // sees it when it runs the outer block's lines.
            if (open.back().isIf != isIf)
                return {open.back().line, open.back().isIf ? "endif expected!" : "endwhile expected!"};
            open.pop_back();
        } else if (StartsWithNoCase(line, "var ") || text.EqualsNoCase("var")) {
            // Example: "var" alone has 3 characters and fails the length test; "var x" passes.
            if (text.Length() <= 4 || IsBlankText(line + 4)) return {n, "Invalid variable declaration."};
        } else if (!IsStatement(line)) {
            return {n, "Unable to execute script command."};
        }
    }
    // When blocks are left open, the outermost one is reported, at the line that opened it.
    if (!open.empty()) return {open.front().line, open.front().isIf ? "endif expected!" : "endwhile expected!"};
    return {};
}
