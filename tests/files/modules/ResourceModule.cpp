// A plug-in-like module that ships resources and opens them itself, as plug-ins do.
#include "ResourceFile.h"
#include "TarnExport.h"

extern "C" TARN_EXPORT void* ResourceModuleHandle()
{
    return TarnOwnModuleHandle();
}

// The first byte of the module's own IDR_PATTERN resource after seeking to `offset`, or -1.
extern "C" TARN_EXPORT int ResourceModuleByteAt(long offset)
{
    Pointer<ResourceFile> file = new ResourceFile;
    file->SetModule(TarnOwnModuleHandle());
    unsigned char byte = 0;
    if (!file->OpenFile("IDR_PATTERN\nBIN", "rb") || !file->Seek(offset, 0) || file->ReadData(&byte, 1, 1) != 1) {
        return -1;
    }
    return byte;
}
