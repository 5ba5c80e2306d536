// Running a command-line tool of the app folder and waiting for it: started from an argument
// vector (no shell reads the paths), its standard error kept for the message that reports a
// failure, its standard output read line by line for a tool that reports progress, the user
// interface kept painted while it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TarnExport.h"

struct ToolResult {
    bool succeeded = false;  // started, and ended normally with exit status 0
    std::string failure;     // why it did not succeed: the exit status or signal, or why it could not start
    std::string errors;      // what it wrote to standard error (the first 64 KiB)
};

// Runs `arguments[0]` (a path) with `arguments` in the folder `workingFolder`, its standard input
// on /dev/null, calling `idle` about every 50 ms until it has ended. Once `cancelled` (when given)
// answers true, the tool is ended with SIGTERM and the run does not succeed. Each whole line the
// tool writes to standard output goes to `outputLine` (without its line end); without one, its
// output goes to /dev/null.
TARN_EXPORT ToolResult RunTool(const std::vector<std::string>& arguments, const std::string& workingFolder,
                               const std::function<void()>& idle, const std::function<bool()>& cancelled = {},
                               const std::function<void(const std::string&)>& outputLine = {});
