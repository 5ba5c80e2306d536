// The command line of the authors' tools, read one way: options come before the files and before
// a "--" that ends them, "--help" or "-h" prints the usage, an option the tool does not know is a
// usage error, and every other argument names a file.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct ToolArguments {
    std::vector<const char*> files;
    std::vector<std::string> options;  // the known options given, as written

    bool Has(const char* option) const
    {
        for (const std::string& given : options) {
            if (given == option) return true;
        }
        return false;
    }
};

// Reads the arguments of the tool `name` into `arguments`. Returns the exit status when the tool
// is to end at once: 0 after printing `usage` for --help, 2 after reporting an unknown option.
inline std::optional<int> ReadToolArguments(int argc, char** argv, const char* name, const char* usage,
                                            std::initializer_list<const char*> known, ToolArguments& arguments)
{
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (options && std::strcmp(argument, "--") == 0) {
            options = false;
        } else if (options && (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)) {
            std::fputs(usage, stdout);
            return 0;
        } else if (options && argument[0] == '-' && argument[1] != '\0') {
            bool isKnown = false;
            for (const char* option : known) isKnown = isKnown || std::strcmp(argument, option) == 0;
            if (!isKnown) {
                std::fprintf(stderr, "%s: unknown option %s\n%s", name, argument, usage);
                return 2;
            }
            arguments.options.push_back(argument);
        } else {
            arguments.files.push_back(argument);
        }
    }
    return std::nullopt;
}
