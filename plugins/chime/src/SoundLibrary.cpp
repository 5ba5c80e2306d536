#include "SoundLibrary.h"

#include <unordered_set>

namespace {

bool g_ready = false;
ALuint g_room = 0;
// A program that ends through exit() (its X server gone) destroys this module's statics before the
// plug-in manager lets go of the objects that hold sound names: from then on they neither leave the
// list nor release their names through it, and the process ends with the library's context.
bool g_holdersGone = false;  // trivially destroyed, so readable to the very end
// By kind; sets, since a project of many instances makes and drops thousands of holders at once.
struct Holders {
    std::unordered_set<SoundNameHolder*> byKind[2];
    ~Holders() { g_holdersGone = true; }
} g_holders;

}  // namespace

bool IsSoundReady()
{
    return g_ready;
}

void SetSoundReady(bool ready)
{
    g_ready = ready;
}

ALuint GetSoundRoom()
{
    return g_room;
}

void SetSoundRoom(ALuint slot)
{
    g_room = slot;
}

SoundNameHolder::SoundNameHolder(Kind kind) : m_kind(kind)
{
    g_holders.byKind[kind].insert(this);
}

SoundNameHolder::~SoundNameHolder()
{
    if (g_holdersGone) return;
    g_holders.byKind[m_kind].erase(this);
}

void ReleaseAllSoundNames()
{
    if (g_holdersGone) return;
    for (std::unordered_set<SoundNameHolder*>& holders : g_holders.byKind) {
        for (SoundNameHolder* holder : holders) holder->ReleaseSoundNames();
    }
}
