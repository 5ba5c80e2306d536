// Reads which libraries a shared object links against, straight from its file, without loading it.
#pragma once

#include "TarnArray.h"
#include "TarnString.h"

// The DT_NEEDED names of the dynamic section of the ELF file at `path`, in file order. A file
// that is not an ELF object of this machine's class and byte order, or is malformed in any way,
// gives what could be read safely (usually nothing); the file is never trusted.
TARN_EXPORT Array<String> ReadNeededLibraries(const String& path);
