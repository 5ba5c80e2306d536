/*
 * Starts an external tool with posix_spawn and waits for it without blocking the interface. Its
 * standard error and, when asked, its standard output arrive through pipes that ToolOutput drains
 * with poll until both reach their end. A waitpid loop then collects the exit status. SpawnActions
 * wires standard input, output and error and the working folder in the child. Between waits the
 * caller's idle callback runs, and the cancel callback can end the tool with SIGTERM.
 */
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

// Passed to posix_spawn, so the tool inherits this program's environment.
extern char** environ;

namespace {

// Cap on kept standard error: 64 * 1024 = 65536 bytes.
constexpr size_t kKeptErrors = 64 * 1024;

// The file actions of one start, released with the object.
class SpawnActions {
  public:
    // m_ready records a successful init, so the destructor only destroys what was initialised and
    // Prepare fails after a failed init.
    SpawnActions() { m_ready = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions()
    {
        if (m_ready) posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    // `outputPipe` -1: standard output goes to /dev/null.
    bool Prepare(int errorPipe, int outputPipe, const std::string& workingFolder)
    {
        const bool output = outputPipe < 0
                                ? posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0) == 0
                                : posix_spawn_file_actions_adddup2(&m_actions, outputPipe, 1) == 0;
        // In the child, standard input reads /dev/null, standard error goes to the error pipe, and
        // the working folder is changed. addchdir_np is a glibc extension.
        return m_ready && posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 && output &&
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
    // For example exit(3) gives "it ended with exit status 3".
    if (WIFEXITED(status)) return "it ended with exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("it was ended by signal ") + strsignal(WTERMSIG(status));
    return "it ended abnormally";
}

// Both pipes of a running tool: standard error kept, standard output cut into lines.
class ToolOutput {
  public:
    // m_outputLine keeps a reference, so the function passed in must outlive this object;
    // RunTool's parameter does.
    ToolOutput(int errors, int output, const std::function<void(const std::string&)>& outputLine)
        : m_outputLine(outputLine)
    {
        m_pipes[0] = errors;
        m_pipes[1] = output;
    }
    // A pipe of -1 counts as closed, so without an output pipe only the error pipe keeps this
    // true.
    bool Open() const { return m_pipes[0] >= 0 || m_pipes[1] >= 0; }
    // Waits up to `milliseconds` and reads what has come; a pipe is closed at its end.
    void Read(ToolResult& result, int milliseconds)
    {
        // poll ignores negative descriptors, so a closed or absent pipe never reports ready.
        pollfd ready[2] = {{m_pipes[0], POLLIN, 0}, {m_pipes[1], POLLIN, 0}};
        // A timeout, a signal or a poll error reads nothing; the caller simply calls again.
        if (poll(ready, 2, milliseconds) <= 0) return;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also lead to a read, so a pipe whose writer has gone reads 0 and
            // gets closed.
            if (m_pipes[i] < 0 || !(ready[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t count = read(m_pipes[i], buffer, sizeof buffer);
            if (count <= 0) {
                // 0 is the end of the pipe; any error but EINTR also closes it, while EINTR leaves
                // it for the next round.
                if (count == 0 || errno != EINTR) Close(i);
            } else if (i == 0) {
                // Only what fits under the cap is kept. With 65000 bytes kept, a 4096-byte read
                // adds 536 bytes. Later reads keep draining the pipe but add nothing.
                result.errors.append(buffer, std::min(static_cast<size_t>(count),
                                                      kKeptErrors - std::min(kKeptErrors, result.errors.size())));
            } else {
                m_line.append(buffer, static_cast<size_t>(count));
                // Each complete line is passed on without its '\n', and the rest waits in m_line.
                // For example "ab\ncd" passes "ab" and keeps "cd".
                for (size_t end; (end = m_line.find('\n')) != std::string::npos; m_line.erase(0, end + 1))
                    m_outputLine(m_line.substr(0, end));
            }
        }
    }
    // Closing the read ends here covers every return path of RunTool after the pipes exist.
    ~ToolOutput()
    {
        Close(0);
        Close(1);
    }
    ToolOutput(const ToolOutput&) = delete;
    ToolOutput& operator=(const ToolOutput&) = delete;

  private:
    void Close(int i)
    {
        // Safe to call twice, because the descriptor is set to -1 after its first close.
        if (m_pipes[i] >= 0) close(m_pipes[i]);
        m_pipes[i] = -1;
    }

    int m_pipes[2];
    std::string m_line;  // output after the last whole line
    const std::function<void(const std::string&)>& m_outputLine;
};

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments, const std::string& workingFolder,
                   const std::function<void()>& idle, const std::function<bool()>& cancelled,
                   const std::function<void(const std::string&)>& outputLine)
{
    ToolResult result;
    if (arguments.empty()) {
        result.failure = "no program to start";
        return result;
    }
    int errorPipe[2];
    // Stays {-1, -1} without an output callback, which makes Prepare send standard output to
    // /dev/null.
    int outputPipe[2] = {-1, -1};
    // Close-on-exec keeps the pipe ends out of the tool. The dup2 copies onto descriptors 1 and 2
    // do not inherit the flag, so only those stay open in the tool.
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        result.failure = std::string("cannot start it: ") + std::strerror(errno);
        return result;
    }
    if (outputLine && pipe2(outputPipe, O_CLOEXEC) != 0) {
        result.failure = std::string("cannot start it: ") + std::strerror(errno);
        close(errorPipe[0]);
        close(errorPipe[1]);
        return result;
    }
    // Owns the read ends from here on, so every later return closes them.
    ToolOutput output(errorPipe[0], outputPipe[0], outputLine);
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers; the strings stay alive in `arguments` for the
    // whole call.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = -1;
    SpawnActions actions;
    // Reported as EINVAL's text when the file actions could not be prepared.
    int started = EINVAL;
    if (actions.Prepare(errorPipe[1], outputPipe[1], workingFolder))
        started = posix_spawn(&child, argv[0], actions.Get(), nullptr, argv.data(), environ);
    // The parent's write ends must close, or the read ends would never see their end and the read
    // loop would never stop.
    close(errorPipe[1]);
    if (outputPipe[1] >= 0) close(outputPipe[1]);
    if (started != 0) {
        result.failure = std::string("cannot start it: ") + std::strerror(started);
        return result;
    }

    bool stopped = false;
    // Sends SIGTERM at most once, and then stops asking `cancelled`.
    const auto stopWhenCancelled = [&] {
        if (!stopped && cancelled && cancelled()) {
            stopped = true;
            kill(child, SIGTERM);
        }
    };

    // The pipes are read while the tool runs, so that a talkative tool never blocks on a full pipe.
    while (output.Open()) {
        // The 50 ms poll timeout is what paces `idle` to about every 50 ms.
        output.Read(result, 50);
        if (idle) idle();
        stopWhenCancelled();
    }

    int status = 0;
    // Both pipes have ended, but the tool may not have exited yet. WNOHANG with a 20 ms sleep
    // keeps `idle` running and cancelling possible meanwhile.
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        // EINTR is retried; any other error gives up with a failure.
        if (ended < 0 && errno != EINTR) {
            result.failure = std::string("cannot learn how it ended: ") + std::strerror(errno);
            return result;
        }
        if (idle) idle();
        stopWhenCancelled();
        usleep(20000);
    }
    // A cancelled run never succeeds, even if the tool then exits with status 0.
    result.succeeded = !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (stopped) {
        result.failure = "stopped on request";
    } else if (!result.succeeded) {
        result.failure = DescribeStatus(status);
    }
    return result;
}
