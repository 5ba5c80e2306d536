#include "ToolProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

constexpr size_t kKeptErrors = 64 * 1024;

// The file actions of one start, released with the object.
class SpawnActions {
  public:
    SpawnActions() { m_ready = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions()
    {
        if (m_ready) posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    bool Prepare(int errorPipe, const std::string& workingFolder)
    {
        return m_ready && posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, errorPipe, 2) == 0 &&
               posix_spawn_file_actions_addchdir_np(&m_actions, workingFolder.c_str()) == 0;
    }
    const posix_spawn_file_actions_t* Get() const { return &m_actions; }

  private:
    posix_spawn_file_actions_t m_actions{};
    bool m_ready = false;
};

std::string DescribeStatus(int status)
{
    if (WIFEXITED(status)) return "it ended with exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("it was ended by signal ") + strsignal(WTERMSIG(status));
    return "it ended abnormally";
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments, const std::string& workingFolder,
                   const std::function<void()>& idle, const std::function<bool()>& cancelled)
{
    ToolResult result;
    if (arguments.empty()) {
        result.failure = "no program to start";
        return result;
    }
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        result.failure = std::string("cannot start it: ") + std::strerror(errno);
        return result;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = -1;
    SpawnActions actions;
    int started = EINVAL;
    if (actions.Prepare(errorPipe[1], workingFolder))
        started = posix_spawn(&child, argv[0], actions.Get(), nullptr, argv.data(), environ);
    close(errorPipe[1]);
    if (started != 0) {
        close(errorPipe[0]);
        result.failure = std::string("cannot start it: ") + std::strerror(started);
        return result;
    }

    bool stopped = false;
    const auto stopWhenCancelled = [&] {
        if (!stopped && cancelled && cancelled()) {
            stopped = true;
            kill(child, SIGTERM);
        }
    };

    // Standard error is read while the tool runs, so that a talkative tool never blocks on a full pipe.
    char buffer[4096];
    for (bool open = true; open;) {
        pollfd ready{errorPipe[0], POLLIN, 0};
        if (poll(&ready, 1, 50) > 0) {
            const ssize_t count = read(errorPipe[0], buffer, sizeof buffer);
            if (count > 0) {
                result.errors.append(buffer, std::min(static_cast<size_t>(count),
                                                      kKeptErrors - std::min(kKeptErrors, result.errors.size())));
            } else if (count == 0 || errno != EINTR) {
                open = false;
            }
        }
        if (idle) idle();
        stopWhenCancelled();
    }
    close(errorPipe[0]);

    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) {
            result.failure = std::string("cannot learn how it ended: ") + std::strerror(errno);
            return result;
        }
        if (idle) idle();
        stopWhenCancelled();
        usleep(20000);
    }
    result.succeeded = !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (stopped) {
        result.failure = "stopped on request";
    } else if (!result.succeeded) {
        result.failure = DescribeStatus(status);
    }
    return result;
}
