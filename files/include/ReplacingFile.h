// ReplacingFile: a new file written beside its target under a temporary name and put in the
// target's place in one step only once it is complete. Until then an existing target stays as it
// was, and a write that fails or is abandoned leaves nothing behind.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "TarnExport.h"

class TARN_EXPORT ReplacingFile {
  public:
    ReplacingFile() = default;
    // Removes the temporary file when it was not committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file in the folder of `target`; false with `Error()` set when the
    // folder does not exist or cannot be written.
    bool Open(const std::string& target);
    // The stream to write the new contents to, while open.
    FILE* Stream() const { return m_stream; }
    // Flushes the contents to disk, gives the file `mode` and renames it over the target. False
    // with `Error()` set (and the temporary file removed) when any step fails.
    bool Commit(mode_t mode);
    const std::string& Error() const { return m_error; }

  private:
    void Discard();
    bool Fail(const std::string& what);

    std::string m_target;
    std::string m_temporary;
    FILE* m_stream = nullptr;
    std::string m_error;
};

// Copies the file `from` to `to` through a ReplacingFile, keeping its permission bits; false with
// `error` set when reading or writing fails (`to` then stays as it was).
TARN_EXPORT bool CopyReplacing(const std::string& from, const std::string& to, std::string& error);
