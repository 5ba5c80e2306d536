// link: the linker of viewer generation. Writes a viewer program that carries its project: a copy
// of the prebuilt viewer with a resource archive (written by rc) and its trailer appended
// (ResourceArchive.h), mode 0755. The program is written beside its target and renamed into place
// only once it is complete, so a failure leaves an existing program of that name as it was.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ReplacingFile.h"
#include "ResourceArchive.h"

namespace {

constexpr const char* kUsage =
    "Usage: link -o PROGRAM VIEWER ARCHIVE\n"
    "Writes PROGRAM: the prebuilt viewer program VIEWER with the resource archive ARCHIVE appended.\n"
    "Exit status: 0 when the program was written, 1 when it was not, 2 for a wrong command line.\n";

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "link: %s\nTry 'link --help' for more information.\n", message.c_str());
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "link: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::string inputs[2];
    int inputCount = 0;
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
        } else if (inputCount < 2) {
            inputs[inputCount++] = argument;
        } else {
            return UsageError("more than a viewer and a resource archive");
        }
    }
    if (output.empty()) return UsageError("no output program (-o PROGRAM)");
    if (inputCount < 2) return UsageError("a viewer program and a resource archive are needed");

    const FileHandle viewer(std::fopen(inputs[0].c_str(), "rb"));
    if (!viewer) return Fail("cannot open the viewer " + inputs[0] + ": " + std::strerror(errno));
    const FileHandle archive(std::fopen(inputs[1].c_str(), "rb"));
    if (!archive) return Fail("cannot open the resource archive " + inputs[1] + ": " + std::strerror(errno));

    ReplacingFile program;
    if (!program.Open(output)) return Fail(program.Error());
    std::string error;
    if (!WriteProgramWithArchive(viewer.get(), archive.get(), program.Stream(), error))
        return Fail(output + ": " + error);
    if (!program.Commit(0755)) return Fail(program.Error());
    return 0;
}
