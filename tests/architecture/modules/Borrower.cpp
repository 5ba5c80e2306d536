// A module without list functions of its own that links against a plug-in module which has them.
#include "PluginModule.h"

extern "C" const char* GetProjectorPluginList();

extern "C" TARN_EXPORT const char* BorrowedText()
{
    return GetProjectorPluginList();
}
