#include "ProjectSnapshot.h"

#include "MemoryStream.h"
#include "Persistent.h"
#include "Player.h"
#include "SceneLock.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TimeLine.h"
#include "windows/MDIChildWnd.h"

namespace {

// The place of `instance` in the list of every instance, track by track; -1 when absent.
int PlaceOf(TimeLine& timeLine, const Pointer<Instance>& instance)
{
    if (!instance) return -1;
    const Array<Pointer<Instance>>& all = timeLine.GetInstances(0, 0, -1);
    for (int i = 0; i < all.GetSize(); ++i) {
        if (all[i] == instance) return i;
    }
    return -1;
}

}  // namespace

ProjectSnapshot ProjectSnapshot::Take()
{
    ProjectSnapshot snapshot;
    const SceneGuard scene;
    if (const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName)) {
        const Array<Pointer<CastMember>>& members = castList->GetCastMembers();
        for (int i = 0; i < members.GetSize(); ++i) snapshot.m_members.push_back(members[i]);
    }
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (const Pointer<Persistent> record = InterfaceOf<Persistent>(timeLine)) {
        const Pointer<MemoryStream> stream = new MemoryStream;
        stream->OpenFile("", "wb");
        record->WriteToFile(Pointer<QVFile>(stream.Get()));
        stream->CloseFile();
        snapshot.m_timeLine = stream->GetBytes();
        snapshot.m_selected = PlaceOf(*timeLine, timeLine->GetSelectedInstance());
    }
    return snapshot;
}

bool ProjectSnapshot::Restore() const
{
    bool restored = true;
    {
        const SceneGuard scene;
        // The cast list first: instances find their members by name as they are read.
        if (const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName)) {
            Array<Pointer<CastMember>>& members = castList->GetCastMembers();
            members.SetSize(0);
            for (const Pointer<CastMember>& member : m_members) members.Add(member);
        }
        const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        if (const Pointer<Persistent> record = InterfaceOf<Persistent>(timeLine)) {
            const Pointer<MemoryStream> stream = new MemoryStream(m_timeLine);
            stream->OpenFile("", "rb");
            try {
                record->LoadFromFile(Pointer<QVFile>(stream.Get()));
            } catch (Exception* e) {
                // The record was written by this very program a moment ago; a failure here is a
                // fault of a plug-in's record, and the author must hear of it.
                const ExceptionGuard guard(e);
                restored = false;
                Tarn::GetDebugger()->ErrorOut("Unable to restore the project: %s\n", e->GetDescription().c_str());
            }
            stream->CloseFile();
            if (m_selected >= 0) {
                const Array<Pointer<Instance>>& all = timeLine->GetInstances(0, 0, -1);
                if (m_selected < all.GetSize()) timeLine->SetSelectedInstance(Pointer<Instance>(all[m_selected]));
            }
        }
        // The new instances learn which of them are alive and where their key frames put them.
        if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName))
            player->SetFrame(player->GetCurrentFrame());
    }
    UpdateAllMDIChildWindows();
    return restored;
}

size_t ProjectSnapshot::GetRecordBytes() const
{
    return m_timeLine.size() + m_members.size() * sizeof(Pointer<CastMember>);
}
