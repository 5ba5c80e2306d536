// rc: the resource compiler of viewer generation. Reads a resource script, one resource a line,
//
//     // comment
//     NAME TYPE "FILE"
//
// (FILE relative to the folder rc runs in; \\ and \" inside the quotes stand for \ and ") and
// writes the resource archive of those files that a generated viewer carries (ResourceArchive.h).
// The archive is written beside its target and renamed into place only once it is complete.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ReplacingFile.h"
#include "ResourceArchive.h"

namespace {

constexpr const char* kUsage =
    "Usage: rc [-o ARCHIVE] SCRIPT\n"
    "Compiles the resource script SCRIPT into a resource archive: ARCHIVE, or SCRIPT with the\n"
    "extension .res. Each line of the script is empty, a // comment, or NAME TYPE \"FILE\".\n"
    "Exit status: 0 when the archive was written, 1 when it was not, 2 for a wrong command line.\n";

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "rc: %s\nTry 'rc --help' for more information.\n", message.c_str());
    return 2;
}

// The next word of `line` from `at`, up to white space; empty at the end of the line.
std::string Word(const std::string& line, size_t& at)
{
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string::npos) at = line.size();
    const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    std::string word = line.substr(at, end - at);
    at = end;
    return word;
}

// The quoted file name of `line` from `at`, and nothing but white space after it.
bool QuotedPath(const std::string& line, size_t at, std::string& path)
{
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos || line[at] != '"') return false;
    path.clear();
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') return line.find_first_not_of(" \t\r", at + 1) == std::string::npos && !path.empty();
        if (c == '\\' && at + 1 < line.size() && (line[at + 1] == '\\' || line[at + 1] == '"')) c = line[++at];
        path += c;
    }
    return false;
}

// The resources the script names; false after reporting the first error with its line.
bool ReadScript(const std::string& scriptPath, std::vector<ArchiveFileResource>& resources)
{
    std::ifstream script(scriptPath, std::ios::binary);
    if (!script) {
        std::fprintf(stderr, "rc: cannot open the resource script %s: %s\n", scriptPath.c_str(), std::strerror(errno));
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        size_t at = 0;
        const std::string name = Word(line, at);
        if (name.empty() || name.starts_with("//")) continue;
        const std::string type = Word(line, at);
        std::string path;
        if (type.empty() || type.starts_with("\"") || !QuotedPath(line, at, path)) {
            std::fprintf(stderr, "rc: %s:%d: expected NAME TYPE \"FILE\"\n", scriptPath.c_str(), number);
            return false;
        }
        if (name.size() > kMaxArchiveNameLength || type.size() > kMaxArchiveNameLength) {
            std::fprintf(stderr, "rc: %s:%d: a name or type is longer than %zu bytes\n", scriptPath.c_str(), number,
                         kMaxArchiveNameLength);
            return false;
        }
        for (const ArchiveFileResource& earlier : resources) {
            if (earlier.name.EqualsNoCase(name.c_str()) && earlier.type.EqualsNoCase(type.c_str())) {
                std::fprintf(stderr, "rc: %s:%d: %s %s is named twice\n", scriptPath.c_str(), number, name.c_str(),
                             type.c_str());
                return false;
            }
        }
        resources.push_back({name.c_str(), type.c_str(), path.c_str()});
    }
    if (script.bad()) {
        std::fprintf(stderr, "rc: cannot read the resource script %s\n", scriptPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::string scriptPath;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options && argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "-o") {
            if (++i == argc) return UsageError("-o needs a file name");
            output = argv[i];
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return UsageError("unknown option " + argument);
        } else if (scriptPath.empty()) {
            scriptPath = argument;
        } else {
            return UsageError("more than one resource script");
        }
    }
    if (scriptPath.empty()) return UsageError("no resource script");
    if (output.empty()) {
        const size_t dot = scriptPath.rfind('.');
        const size_t slash = scriptPath.rfind('/');
        output = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? scriptPath.substr(0, dot)
                                                                                          : scriptPath) +
                 ".res";
    }

    std::vector<ArchiveFileResource> resources;
    if (!ReadScript(scriptPath, resources)) return 1;
    ReplacingFile archive;
    std::string error;
    if (!archive.Open(output)) {
        std::fprintf(stderr, "rc: %s\n", archive.Error().c_str());
        return 1;
    }
    if (!WriteResourceArchive(resources, archive.Stream(), error)) {
        std::fprintf(stderr, "rc: %s\n", error.c_str());
        return 1;
    }
    if (!archive.Commit(0644)) {
        std::fprintf(stderr, "rc: %s\n", archive.Error().c_str());
        return 1;
    }
    return 0;
}
