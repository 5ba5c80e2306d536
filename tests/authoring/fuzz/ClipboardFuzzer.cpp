// The fuzzing target of the clipboard reader: any bytes are read as copied instances, as a paste
// of data under the program's own clipboard type reads them, with every projector plug-in loaded;
// what reads is made into members and instances, then the project is cleared. Each run must end
// without a crash, a leak, undefined behaviour or a hang, pasted or refused.
#include <cstdint>
#include <vector>

#include "Project.h"
#include "ProjectPlugins.h"
#include "project/ClipRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool loaded = (LoadProjectPlugins(), true);
    (void)loaded;
    ClipContents clip;
    String why;
    if (ReadClip(std::vector<unsigned char>(data, data + size), clip, why)) {
        for (const ClipMember& member : clip.members) {
            String name;
            PlaceClipMember(member, name, why);
        }
        for (const ClipInstance& instance : clip.instances) MakeClipInstance(instance, why);
    }
    GetSharedInterface<Project>(kProjectName)->NewProject();
    return 0;
}
