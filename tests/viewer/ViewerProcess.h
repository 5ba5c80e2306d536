// Running the viewer program the way a user does, with its output and exit status kept for the
// test, and reading the pictures it writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not end normally (signal or time-out)
    std::string output;  // standard output and standard error, in that order
};

// Runs `program` with `arguments`, ending it after `timeoutSeconds`.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         int timeoutSeconds = 300);

// A started program that the test talks to while it runs (window tests).
class RunningProgram {
  public:
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments);
    ~RunningProgram();
    // Waits for the end; -1 after `timeoutSeconds` (the program is then killed).
    int Wait(int timeoutSeconds);
    std::string Output() const;
    int Pid() const { return m_pid; }  // -1 once it has been waited for

  private:
    int m_pid = -1;
    std::filesystem::path m_log;
};

// A fresh folder removed with the object.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // Pixels brighter than black in any channel.
    int LitPixels() const;
    // Pixels that differ between two pictures of the same size.
    int DifferentPixels(const Picture& other) const;
};

// False when the file is missing or not a PNG.
bool ReadPicture(const std::filesystem::path& path, Picture& picture);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
