/*
 * Writes new contents to a temporary file beside the target and puts it in the target's place only
 * after everything is written and synced, so a failure leaves the target unchanged. Open creates
 * the file and its stream, callers write through Stream, and Commit or Discard ends the attempt.
 * Fail records the message Error returns and removes the temporary file. CopyReplacing copies a
 * regular file this way, keeping its permission bits.
 */
#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "DiskFile.h"

namespace {

// Folder part of a path: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::Open(const std::string& target)
{
    Discard();
    m_error.clear();
    m_target = target;
    // A short fixed name: the target's own name may already be as long as a name can be.
    std::string name = FolderOf(target) + "/.slv-XXXXXX";
    // mkostemp fills the six X's with a unique suffix and creates the file exclusively; O_CLOEXEC
    // keeps the descriptor out of launched programs.
    const int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) return Fail("cannot create a file in " + FolderOf(target));
    m_temporary = name;
    m_stream = fdopen(descriptor, "wb");
    if (!m_stream) {
        close(descriptor);
        return Fail("cannot write " + m_temporary);
    }
    return true;
}

bool ReplacingFile::Commit(mode_t mode)
{
    if (!m_stream) return false;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream)) return Fail("cannot write " + m_target);
    if (fchmod(fileno(m_stream), mode) != 0) return Fail("cannot set the permissions of " + m_target);
    if (fsync(fileno(m_stream)) != 0) return Fail("cannot write " + m_target + " to disk");
    FILE* stream = m_stream;
    // Cleared before closing so that a later Discard never closes the stream twice.
    m_stream = nullptr;
    if (std::fclose(stream) != 0) return Fail("cannot write " + m_target);
    if (!DiskFile::ReplaceFile(m_temporary.c_str(), m_target.c_str())) return Fail("cannot replace " + m_target);
    // Forgotten so that Discard, run by the destructor, does not unlink this name after the
    // replacement.
    m_temporary.clear();
    return true;
}

void ReplacingFile::Discard()
{
    if (m_stream) std::fclose(m_stream);
    m_stream = nullptr;
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool ReplacingFile::Fail(const std::string& what)
{
    // errno is saved first, since building the message and Discard's calls may change it.
    const int cause = errno;
    m_error = what + ": " + std::strerror(cause);
    Discard();
    return false;
}

bool CopyReplacing(const std::string& from, const std::string& to, std::string& error)
{
    const std::unique_ptr<FILE, FileCloser> in(std::fopen(from.c_str(), "rb"));
    struct stat status {};
    if (!in || fstat(fileno(in.get()), &status) != 0) {
        error = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "cannot read " + from + ": not a regular file";
        return false;
    }
    ReplacingFile out;
    if (!out.Open(to)) {
        error = out.Error();
        return false;
    }
    std::vector<char> block(1 << 16);
    size_t count = 0;
    while ((count = std::fread(block.data(), 1, block.size(), in.get())) > 0) {
        // A short write stops the copy; the stream's error state then makes Commit fail.
        if (std::fwrite(block.data(), 1, count, out.Stream()) != count) break;
    }
    if (std::ferror(in.get())) {
        error = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    if (!out.Commit(status.st_mode & 07777)) {
        error = out.Error();
        return false;
    }
    return true;
}
