// slvcontainer: looks inside a project container (.slv) from the command line, for authors whose
// project will not open and for tests that check what a save wrote.
#include <cstdio>
#include <cstring>

#include "MultiFile.h"
#include "Tarn.h"

namespace {

// Printed to standard output for -h or --help, and to standard error after the problem line of a
// usage error.
constexpr const char* kUsage =
    "Usage: slvcontainer list FILE\n"
    "       slvcontainer extract FILE ELEMENT OUTPUT\n"
    "\n"
    "Looks inside a Solvane project container.\n"
    "\n"
    "  list FILE                      print one line per element: name, start offset and size in\n"
    "                                 bytes, separated by tabs, in the container's order\n"
    "  extract FILE ELEMENT OUTPUT    copy the element ELEMENT (letter case ignored) to the file\n"
    "                                 OUTPUT\n"
    "  -h, --help                     show this help\n"
    "\n"
    "Exit status: 0 on success, 1 when the container, the element or the output cannot be used,\n"
    "2 on a usage error.\n"
    "Set TARN_TRACE=0 to silence the class registry's start-up trace.\n";

// Exit statuses as the usage text promises: 0 on success, these two otherwise.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// Prints the problem, then the whole usage text, and returns kUsageError so that main can return
// the result directly.
int UsageError(const char* problem)
{
    std::fprintf(stderr, "slvcontainer: %s\n%s", problem, kUsage);
    return kUsageError;
}

bool OpenContainer(MultiFile& container, const char* fileName)
{
    // Failures of OpenMultiFile are reported here once, so List and Extract only have to return
    // kFailure.
    if (container.OpenMultiFile(nullptr, fileName)) return true;
    std::fprintf(stderr, "slvcontainer: %s is not a readable project container\n", fileName);
    return false;
}

int List(const char* fileName)
{
    Pointer<MultiFile> container = new MultiFile;
    if (!OpenContainer(*container, fileName)) return kFailure;
    // Elements come out in index order, one tab-separated line each; the cast makes the size match
    // %lld whatever type GetSize returns.
    for (int i = 0; i < container->GetElementCount(); ++i) {
        Pointer<MultiFileElement> element = container->GetElement(i);
        std::printf("%s\t%u\t%lld\n", element->GetName(), element->GetStart(),
                    static_cast<long long>(element->GetSize()));
    }
    // A failed flush of standard output, such as a closed pipe, turns into status 1 instead of a
    // silent 0.
    return std::fflush(stdout) == 0 ? 0 : kFailure;
}

int Extract(const char* fileName, const char* elementName, const char* outputName)
{
    Pointer<MultiFile> container = new MultiFile;
    if (!OpenContainer(*container, fileName)) return kFailure;
    // A false result from OpenFile is reported as a missing element; ExtractToFile runs only after
    // OpenFile has succeeded.
    if (!container->OpenFile(elementName, "rb")) {
        std::fprintf(stderr, "slvcontainer: %s has no element %s\n", fileName, elementName);
        return kFailure;
    }
    if (!container->ExtractToFile(outputName)) {
        std::fprintf(stderr, "slvcontainer: cannot write %s\n", outputName);
        return kFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Tarn::SetDebugger(new DefaultDebugger);
    // Every argument is scanned for help before the command is read, so "slvcontainer list -h"
    // prints the help and returns 0 even though list would reject two arguments.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (argc < 2) return UsageError("no command given");
    const char* command = argv[1];
    if (std::strcmp(command, "list") == 0) {
        // Counts include the program name: "slvcontainer list a.slv" gives argc 3, and any other
        // count is a usage error.
        if (argc != 3) return UsageError("list takes one FILE");
        return List(argv[2]);
    }
    if (std::strcmp(command, "extract") == 0) {
        // For example, "slvcontainer extract a.slv x" has argc 4 and returns 2 before the
        // container is touched.
        if (argc != 5) return UsageError("extract takes FILE ELEMENT OUTPUT");
        return Extract(argv[2], argv[3], argv[4]);
    }
    std::fprintf(stderr, "slvcontainer: unknown command '%s'\n%s", command, kUsage);
    return kUsageError;
}
