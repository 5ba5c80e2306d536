// Reads what a shared object links against and names, straight from its file, without loading it.
#pragma once

#include "TarnArray.h"
#include "TarnString.h"

// The DT_NEEDED names of the dynamic section of the ELF file at `path`, in file order. A file
// that is not an ELF object of this machine's class and byte order, or is malformed in any way,
// gives what could be read safely (usually nothing); the file is never trusted.
TARN_EXPORT Array<String> ReadNeededLibraries(const String& path);

// Whether the ELF file at `path` may define (export) `symbolName`: false only when its dynamic
// symbol table is readable and holds no defined symbol of that name, or it is no ELF object of
// this machine at all. A cheap test made before loading a module, never instead of looking the
// function up in the loaded module.
TARN_EXPORT bool MayDefineDynamicSymbol(const String& path, const char* symbolName);
