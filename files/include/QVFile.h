// QVFile: the one byte-stream interface of the system. Every persisted record is read and written
// through it, whether it lives on disk, in a module resource or in a project container element.
#pragma once

#include "TarnClass.h"

class TARN_EXPORT QVFile : public virtual BaseObject {
    TARN_INTERFACE(QVFile)
  public:
    // Opens a stream by name; `mode` is an fopen mode text ("rb", "wb", ...).
    virtual bool OpenFile(String name, String mode) = 0;
    virtual bool CloseFile() = 0;  // false when nothing was open
    virtual bool IsFileOpened() = 0;
    // Reads up to `count` items of `size` bytes; returns the number of whole items read.
    virtual unsigned ReadData(void* buffer, unsigned size, unsigned count) = 0;
    virtual unsigned WriteData(const void* buffer, unsigned size, unsigned count) = 0;
    virtual unsigned GetFileSize() = 0;
    virtual bool EndOfFile() = 0;
    // origin 0: from the start, 1: from the current position, 2: from the end.
    virtual bool Seek(long offset, int origin) = 0;
    virtual long GetPosition() = 0;
};
