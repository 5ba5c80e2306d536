/*
 * Starts child programs with fork and execv, sending their standard output and error into a log
 * file of their own in the temporary folder, and waits for them against a deadline, killing any
 * that outlast it. RunProgram is the start-then-wait form of RunningProgram, whose destructor
 * reaps a child not yet waited for and deletes its log. ScratchFolder gives each name and process
 * an emptied folder. Picture holds a PNG read through libpng's simplified API as packed 8-bit RGB,
 * and counts lit or differing pixels.
 */
#include "ViewerProcess.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#ifdef __SANITIZE_ADDRESS__
// Declared only so that its address can be taken below.
extern "C" void __asan_init();
#endif

namespace {

#ifdef __SANITIZE_ADDRESS__
// The viewer loads every module of the app folder's Plugins, the authoring one too, and unloads
// what offers nothing to play. Unloading that module unloads Qt's core library, whose one start-up
// allocation the leak checker would then report as the viewer's. A generated viewer never carries
// the authoring module, so the tests keep Qt's core library resident in the child instead (the
// sanitizer's runtime must stay first in the preload list).
void KeepQtCoreResident()
{
    Dl_info info{};
    // dladdr names the shared object that holds the sanitizer runtime. Without a file name,
    // LD_PRELOAD is left as it is.
    if (!dladdr(reinterpret_cast<void*>(&__asan_init), &info) || !info.dli_fname) return;
    const std::string preload = std::string(info.dli_fname) + " libQt6Core.so.6";
    // Overwrites any LD_PRELOAD already set. It runs in the child after fork, so the test
    // process's own environment is unchanged.
    setenv("LD_PRELOAD", preload.c_str(), 1);
}
#endif

int Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::filesystem::path& log)
{
    // The argument vector points into program and arguments and ends in the null pointer that
    // execv requires. It is built before fork, so the child's copy stays valid.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Both descriptors 1 and 2 go to the same truncated file, so the output is kept in the
        // order it was written. If the file cannot be opened, the child keeps the test's own
        // streams.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
#ifdef __SANITIZE_ADDRESS__
        KeepQtCoreResident();
#endif
        // execv takes the path as given and does not search PATH. If the start fails, the child
        // leaves with 127 through _exit, so the test's atexit handlers and stdio buffers are not
        // run a second time in the copy.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // A failed fork returns -1, which Wait then treats as nothing to wait for.
    return pid;
}

int WaitFor(int pid, int timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // Polls every 20 ms without blocking, so the deadline can be checked between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking waitpid after SIGKILL reaps the killed child, so no zombie stays
            // behind.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal gives -1, the same as a time-out.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path LogPath()
{
    // The counter keeps each log name distinct within one test process, and the process id keeps
    // them apart across test processes running at once.
    static int count = 0;
    return std::filesystem::temp_directory_path() /
           ("solvane-viewer-log-" + std::to_string(getpid()) + "-" + std::to_string(++count));
}

}  // namespace

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, int timeoutSeconds)
{
    RunningProgram running(program, arguments);
    ProcessResult result;
    result.exitCode = running.Wait(timeoutSeconds);
    result.output = running.Output();
    return result;
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& arguments) : m_log(LogPath())
{
    m_pid = Spawn(program, arguments, m_log);
}

RunningProgram::~RunningProgram()
{
    // Wait(0) makes the deadline now, so a child still running is killed at the first check and
    // reaped before the log goes.
    if (m_pid > 0) Wait(0);
    std::filesystem::remove(m_log);
}

int RunningProgram::Wait(int timeoutSeconds)
{
    if (m_pid <= 0) return -1;
    const int code = WaitFor(m_pid, timeoutSeconds);
    // Cleared so that a second Wait returns -1 and the destructor skips the child.
    m_pid = -1;
    return code;
}

std::string RunningProgram::Output() const
{
    // Re-reads the file on each call, so while the program runs it returns the output written so
    // far.
    return ReadText(m_log);
}

ScratchFolder::ScratchFolder(const std::string& name)
    : m_path(std::filesystem::temp_directory_path() / ("solvane-" + name + "-" + std::to_string(getpid())))
{
    // Clears anything left under the same name and process id first. Two ScratchFolders with the
    // same name alive at once in one process would share this path.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder()
{
    std::filesystem::remove_all(m_path);
}

int Picture::LitPixels() const
{
    int lit = 0;
    // A pixel counts when any of its channels is nonzero. The bound i + 2 skips an incomplete
    // trailing triple.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
    return lit;
}

int Picture::DifferentPixels(const Picture& other) const
{
    // Pictures of different sizes count every pixel of this picture as different.
    if (rgb.size() != other.rgb.size()) return width * height;
    int different = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        different += rgb[i] != other.rgb[i] || rgb[i + 1] != other.rgb[i + 1] || rgb[i + 2] != other.rgb[i + 2];
    return different;
}

bool ReadPicture(const std::filesystem::path& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format is set after the header is read and before PNG_IMAGE_SIZE, so the buffer is width
    // × height × 3 bytes; stride 0 below means rows packed with no gap.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
