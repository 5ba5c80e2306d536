#include "ScriptCheck.h"

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "ScriptText.h"
#include "TarnFormat.h"

namespace {

bool IsBlankText(const char* text)
{
    return RemoveBlanksOutsideQuotes(text).IsEmpty();
}

// One comparison with something on both sides, as the assignment interpreter evaluates it.
bool IsCondition(const char* condition)
{
    const int at = FindOutsideQuotes(condition, "=<>");
    if (at <= 0 || IsBlankText(TextRange(condition, 0, at))) return false;
    int length = 1;
    if ((condition[at] == '<' && (condition[at + 1] == '=' || condition[at + 1] == '>')) ||
        (condition[at] == '>' && condition[at + 1] == '='))
        length = 2;
    return !IsBlankText(condition + at + length);
}

// A target, "=", and an expression; or "goto" and a frame. An expression never starts with a
// second "=" ("n = = 2").
bool IsStatement(const char* line)
{
    if (StartsWithNoCase(line, "goto ")) return !IsBlankText(line + 5);
    const int at = FindOutsideQuotes(line, "=");
    if (at <= 0 || IsBlankText(TextRange(line, 0, at))) return false;
    const String expression = RemoveBlanksOutsideQuotes(line + at + 1);
    return !expression.IsEmpty() && expression.c_str()[0] != '=';
}

bool IsNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool Knows(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& known : names) {
        if (known.size() == name.size() && EqualsNoCase(known.c_str(), name.c_str(), name.size())) return true;
    }
    return false;
}

// Every "Name.Name" of `line` outside quotes, blanks left out as the compiler leaves them out; a
// number such as 1.5 is none.
std::vector<std::pair<std::string, std::string>> DottedNames(const char* line)
{
    const String text = RemoveBlanksOutsideQuotes(line);
    const char* p = text.c_str();
    std::vector<std::pair<std::string, std::string>> found;
    bool quoted = false;
    for (size_t i = 0; p[i];) {
        if (p[i] == '"') quoted = !quoted;
        if (quoted || !IsNameCharacter(p[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (IsNameCharacter(p[i])) ++i;
        if (p[i] != '.' || !IsNameCharacter(p[i + 1]) || std::isdigit(static_cast<unsigned char>(p[start]))) continue;
        size_t property = ++i;
        while (IsNameCharacter(p[i])) ++i;
        // "Cube.KeyFrame12.Red" names a property of the instance's key frame at frame 12.
        if (StartsWithNoCase(p + property, "KeyFrame") && p[i] == '.' && IsNameCharacter(p[i + 1])) {
            property = ++i;
            while (IsNameCharacter(p[i])) ++i;
        }
        const std::string instance(p + start, std::strchr(p + start, '.') - (p + start));
        found.emplace_back(instance, std::string(p + property, i - property));
    }
    return found;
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
        if (!*line || *line == '#') continue;
        if (StartsWithNoCase(line, "if ") || StartsWithNoCase(line, "while ")) {
            const bool isIf = StartsWithNoCase(line, "if ");
            if (!IsCondition(line + (isIf ? 3 : 6)))
                return {n, isIf ? "Unable to interpret condition for if statement."
                                : "Unable to interpret condition for while statement."};
            open.push_back({isIf, n});
        } else if (text.EqualsNoCase("else")) {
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
            if (text.Length() <= 4 || IsBlankText(line + 4)) return {n, "Invalid variable declaration."};
        } else if (!IsStatement(line)) {
            return {n, "Unable to execute script command."};
        }
    }
    if (!open.empty()) return {open.front().line, open.front().isIf ? "endif expected!" : "endwhile expected!"};
    return {};
}

ScriptProblem AdviseOnNames(const Array<String>& lines, const ScriptNames& names)
{
    for (int i = 0; i < lines.GetSize(); ++i) {
        const char* line = lines[i].c_str();
        if (!*line || *line == '#' || StartsWithNoCase(line, "var ")) continue;
        // The keyword goes before the blanks do: "if Cube.Red = 1" is not about "ifCube".
        for (const char* keyword : {"if ", "while ", "goto "}) {
            if (StartsWithNoCase(line, keyword)) line += std::strlen(keyword);
        }
        for (const auto& [instance, property] : DottedNames(line)) {
            if (!Knows(names.instances, instance))
                return {i + 1, Format("There is no instance named \"%s\" yet: the line works only once there is one.",
                                      instance.c_str())};
            if (!Knows(names.properties, property))
                return {i + 1, Format("\"%s\" is not the name of a property.", property.c_str())};
        }
    }
    return {};
}
