// A module without resources of its own that links against one that has them.
#include "TarnExport.h"

extern "C" void* ResourceModuleHandle();

extern "C" TARN_EXPORT void* PlainModuleNeighbourHandle()
{
    return ResourceModuleHandle();
}
