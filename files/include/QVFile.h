// QVFile: the one byte-stream interface of the system. Every persisted record is read and written
// through it, whether it lives on disk, in a module resource or in a project container element.
#pragma once

#include "TarnClass.h"
#include "TarnString.h"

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

// The encoding of every persisted string: a signed 16-bit little-endian length L, then exactly L
// character bytes with no terminator. The empty string is the two bytes 00 00.
inline constexpr int kMaxStoredStringLength = 32767;

// Writes `text`; throws Exception* when it is longer than kMaxStoredStringLength, since its length
// would read back as a different string. Write results are not checked.
TARN_EXPORT void WriteString(Pointer<QVFile> file, const String& text);
// Reads one stored string. A zero byte inside the data ends the text early (all L bytes are still
// consumed); a length of 0 or below gives the empty string; a stream that ends early gives the bytes
// that were actually there.
TARN_EXPORT void ReadString(Pointer<QVFile> file, String& text);
