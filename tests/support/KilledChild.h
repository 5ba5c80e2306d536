// Runs a piece of work in a child process and ends it with SIGKILL at a chosen moment, as a power
// cut or an out-of-memory kill would: nothing of the work gets a chance to clean up.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "TarnException.h"

enum class ChildEnd { kFinished, kKilled, kFailed };

// Runs `work` in a forked child and ends the child with _exit whatever happens, so it neither runs
// the parent's clean-up nor reports the parent's memory as leaked. A throw ends the child at once as
// a failure, named on the error output: a child that let it through would carry on as a second copy
// of the test, and its clean-up would remove the parent's files.
[[noreturn]] inline void RunChildWork(const std::function<bool()>& work)
{
    try {
        _exit(work() ? 0 : 1);
    } catch (Exception* e) {
        ExceptionGuard guard(e);
        std::cerr << "The killed child's work threw: " << e->GetDescription().c_str() << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "The killed child's work threw: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "The killed child's work threw an unknown exception" << std::endl;
    }
    _exit(2);
}

// Forks, runs `work` in the child and, when `killAfter` is given, kills the child that long after
// the work began. `took` receives the time from the start of the work to its end.
inline ChildEnd RunInChild(const std::function<bool()>& work, std::chrono::microseconds killAfter,
                           std::chrono::microseconds* took = nullptr)
{
    int started[2];
    if (pipe(started) != 0) return ChildEnd::kFailed;
    const pid_t child = fork();
    if (child < 0) return ChildEnd::kFailed;
    if (child == 0) {
        close(started[0]);
        const char go = 1;
        if (write(started[1], &go, 1) != 1) _exit(1);
        RunChildWork(work);
    }
    close(started[1]);
    char go = 0;
    const bool began = read(started[0], &go, 1) == 1;
    close(started[0]);
    const auto start = std::chrono::steady_clock::now();
    if (began && killAfter.count() >= 0) {
        std::this_thread::sleep_for(killAfter);
        kill(child, SIGKILL);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ChildEnd::kFailed;
    if (took) *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::kKilled;
    return began && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::kFinished : ChildEnd::kFailed;
}

// Runs `work` in a child to the end; `took` receives its duration.
inline bool RunInChildToTheEnd(const std::function<bool()>& work, std::chrono::microseconds& took)
{
    return RunInChild(work, std::chrono::microseconds(-1), &took) == ChildEnd::kFinished;
}

struct KillCount {
    int killed = 0;    // runs ended by the kill
    int finished = 0;  // runs that were done before it (tried again at another moment)
    int failed = 0;    // runs that failed or could not be started
};

// Runs `work` in a child killed at a random moment in 0..`duration` (a repeatable sequence for
// `seed`) until `kills` runs have been killed during the work, or 3 x `kills` runs have been made;
// calls `afterEach` with the run's number after each one.
inline KillCount KillAtRandomMoments(const std::function<bool()>& work, std::chrono::microseconds duration, int kills,
                                     unsigned seed, const std::function<void(int)>& afterEach)
{
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    KillCount count;
    for (int run = 0; count.killed < kills && run < 3 * kills; ++run) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const auto moment = std::chrono::microseconds((state >> 33) % (duration.count() + 1));
        switch (RunInChild(work, moment)) {
            case ChildEnd::kKilled:
                ++count.killed;
                break;
            case ChildEnd::kFinished:
                ++count.finished;
                break;
            case ChildEnd::kFailed:
                ++count.failed;
                break;
        }
        afterEach(run);
    }
    return count;
}

// Bytes that do not repeat and do not compress, the same for the same seed: the data of a kill test.
inline std::string NoiseBytes(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (size_t at = 0; at < size; at += sizeof state) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::memcpy(bytes.data() + at, &state, std::min(sizeof state, size - at));
    }
    return bytes;
}

// Whether the file at `path` holds exactly `bytes`; read piece by piece, so that checking a large
// file after every kill costs no large allocation.
inline bool FileHolds(const std::filesystem::path& path, std::string_view bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string piece(1 << 20, '\0');
    size_t at = 0;
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        if (got > bytes.size() - at || bytes.compare(at, got, piece.data(), got) != 0) return false;
        at += got;
    }
    return in.eof() && at == bytes.size();
}

// Kills `work` at 30 random moments of its `duration` and checks after each kill that the file at
// `path` holds `before` or `after` byte for byte, putting `before` back when the work had ended.
// Prints the figures, led by `what`.
inline KillCount KillDuringWork(const char* what, const std::function<bool()>& work, std::chrono::microseconds duration,
                                const std::filesystem::path& path, std::string_view before, std::string_view after,
                                unsigned seed)
{
    const KillCount count = KillAtRandomMoments(work, duration, 30, seed, [&](int run) {
        const bool old = FileHolds(path, before), complete = !old && FileHolds(path, after);
        EXPECT_TRUE(old || complete) << "run " << run << " left " << std::filesystem::file_size(path)
                                     << " bytes, neither the old file nor the complete new one";
        if (complete)
            std::ofstream(path, std::ios::binary).write(before.data(), static_cast<std::streamsize>(before.size()));
    });
    std::cout << what << " (" << before.size() / 1000000 << " MB, " << duration.count() / 1000
              << " ms uninterrupted): " << count.killed << " killed, " << count.finished << " finished first, "
              << count.failed << " failed\n";
    return count;
}

// A folder for the files of a kill test, removed with everything in it at the end. A kill leaves
// the page cache as it was, so what the test sees does not depend on the file system: a memory file
// system, where there is one with `bytesNeeded` free, spares the test the disk's flushes.
class KillScratchFolder {
  public:
    explicit KillScratchFolder(uintmax_t bytesNeeded)
    {
        std::error_code error;
        const std::filesystem::space_info memory = std::filesystem::space("/dev/shm", error);
        const std::filesystem::path root =
            !error && memory.available > bytesNeeded ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (root / "solvane-kill-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~KillScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // An empty path when no folder could be made.
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};
