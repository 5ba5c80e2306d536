#include "SoundLibrary.h"

#include <algorithm>
#include <vector>

namespace {

bool g_ready = false;
ALuint g_room = 0;
std::vector<SoundNameHolder*> g_holders[2];  // by kind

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
    g_holders[kind].push_back(this);
}

SoundNameHolder::~SoundNameHolder()
{
    std::vector<SoundNameHolder*>& holders = g_holders[m_kind];
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

void ReleaseAllSoundNames()
{
    for (std::vector<SoundNameHolder*>& holders : g_holders) {
        for (SoundNameHolder* holder : holders) holder->ReleaseSoundNames();
    }
}
