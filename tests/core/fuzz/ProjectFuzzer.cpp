// The fuzzing target of project loading: any bytes are opened as a whole project with every
// projector plug-in loaded, as the viewer opens one, then played a few frames and cleared. Each
// run must end without a crash, a leak, undefined behaviour or a hang, opened or refused.
#include <cstdint>
#include <vector>

#include "MemoryStream.h"
#include "Project.h"
#include "ProjectPlugins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool loaded = (LoadProjectPlugins(), true);
    (void)loaded;
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (project->OpenProject(new MemoryStream(std::vector<unsigned char>(data, data + size)), "fuzz.slv")) {
        player->SetFrame(1);
        for (int tick = 0; tick < 3; ++tick) player->SetFrame(FrameAfter(player->GetCurrentFrame()));
    }
    project->NewProject();
    return 0;
}
