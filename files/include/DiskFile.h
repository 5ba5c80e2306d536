// DiskFile: a file on disk behind the byte-stream interface, with the semantics of a stdio stream.
#pragma once

#include <cstdio>

#include "QVFile.h"

class TARN_EXPORT DiskFile : public virtual QVFile {
    TARN_CLASS(DiskFile)
  public:
    DiskFile() = default;
    ~DiskFile() override;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    // A stream that is still open is closed first, so reopening never leaks it.
    bool OpenFile(String name, String mode) override;
    // False when nothing is open, or when closing fails (the stream then stays recorded as open).
    bool CloseFile() override;
    bool IsFileOpened() override;
    // The data operations answer 0, false or -1 when no file is open.
    unsigned ReadData(void* buffer, unsigned size, unsigned count) override;
    unsigned WriteData(const void* buffer, unsigned size, unsigned count) override;
    // Measured by moving to the end and back; the position is unchanged afterwards.
    unsigned GetFileSize() override;
    bool EndOfFile() override;
    bool Seek(long offset, int origin) override;
    long GetPosition() override;

    // The descriptor of the open file, once what the stream holds for writing is written out; -1
    // when nothing is open or writing out failed. For copying between files in the kernel: what
    // is read or written through the descriptor moves the file but not the stream, so the stream
    // is moved with Seek before it is used again.
    int GetDescriptor();
    // Pushes everything written so far to the disk itself, so that a file about to replace another
    // one is complete even if the machine stops right after. False when any part of it failed.
    bool Flush();
    // Puts `temporary` in the place of `target` in one atomic step (the old target is never deleted
    // first) and makes the change durable. False, with both files untouched, when renaming fails.
    // Without `durable` the folder is not synced: for a step of a save whose last replacement
    // makes the folder durable anyway (each sync of a folder waits for a commit of the journal).
    static bool ReplaceFile(const String& temporary, const String& target, bool durable = true);

  private:
    FILE* m_pFile = nullptr;
};
