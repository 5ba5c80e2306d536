/*
 * Takes snapshots of the cast list and the time-line tracks as per-instance records, and puts such
 * a snapshot back. Unchanged parts are shared with the snapshot before through shared pointers.
 * TakeTracks reuses earlier records for instances the edit did not name, keeps whole tracks that
 * are untouched, and writes the rest with WriteToFile. It sums both the state's total bytes and
 * the bytes new to it. RestoreOver sets the cast list first, keeps tracks that still stand, reuses
 * live instances whose records match, and remakes the rest from records. Both functions run under
 * SceneGuard and replace `live` with the instances matching the new state's tracks.
 */
#include "HistoryState.h"

#include <algorithm>
#include <unordered_map>

#include "MemoryStream.h"
#include "Player.h"
#include "PluginManager.h"
#include "SceneLock.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TimeLineStdImpl.h"
#include "windows/MDIChildWnd.h"

namespace {

TimeLineStdImpl* GetTimeLine()
{
    // The cast gives null when the shared time line is not the standard implementation. The
    // callers then treat it as having no tracks.
    return dynamic_cast<TimeLineStdImpl*>(GetSharedInterface<TimeLine>(kTimeLineName).Get());
}

bool Names(const std::vector<Instance*>* edited, Instance* instance)
{
    // A null list means the edit may have touched every instance.
    return !edited || std::find(edited->begin(), edited->end(), instance) != edited->end();
}

// True when `track` holds the instances of `live`, in that order.
bool HoldsExactly(const TimeLineStdImpl::Track* track, const std::vector<Pointer<Instance>>& live)
{
    // Instances are compared by pointer identity and in order, so a moved or replaced instance
    // makes the track differ.
    if (!track || track->GetSize() != static_cast<int>(live.size())) return false;
    for (int i = 0; i < track->GetSize(); ++i) {
        if ((*track)[i].Get() != live[i].Get()) return false;
    }
    return true;
}

}  // namespace

size_t HistoryState::BytesOf(const TrackRecord& track)
{
    // Each record is counted in full: a pointer slot, the struct and its bytes, whether or not it
    // is shared.
    size_t bytes = track.size() * sizeof(track[0]);
    for (const auto& record : track) bytes += sizeof(InstanceRecord) + record->bytes.size();
    return bytes;
}

size_t HistoryState::FixedBytes() const
{
    // This fixed part is the struct itself, the member-list slots and the track slots. It is
    // counted in every state, even when the member list is shared.
    return sizeof(HistoryState) + (m_members ? m_members->size() * sizeof(Pointer<CastMember>) : 0) +
           m_tracks.size() * sizeof(m_tracks[0]);
}

std::shared_ptr<const HistoryState> HistoryState::Take(LiveTracks& live)
{
    return TakeTracks(nullptr, live, nullptr);
}

std::shared_ptr<const HistoryState> HistoryState::TakeAfter(const HistoryState& before, LiveTracks& live,
                                                            const std::vector<Instance*>* edited)
{
    return TakeTracks(&before, live, edited);
}

std::shared_ptr<const HistoryState> HistoryState::TakeTracks(const HistoryState* before, LiveTracks& live,
                                                             const std::vector<Instance*>* edited)
{
    const auto state = std::make_shared<HistoryState>();
    const SceneGuard scene;
    // `added` counts only what this state does not share with `before`.
    size_t added = sizeof(HistoryState);
    if (const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName)) {
        const Array<Pointer<CastMember>>& members = castList->GetCastMembers();
        // The member list is shared only when the same members stand in the same order, compared
        // by pointer.
        bool same = before && before->m_members && static_cast<int>(before->m_members->size()) == members.GetSize();
        for (int i = 0; same && i < members.GetSize(); ++i) same = (*before->m_members)[i] == members[i];
        if (same) {
            state->m_members = before->m_members;
        } else {
            auto list = std::make_shared<MemberList>();
            for (int i = 0; i < members.GetSize(); ++i) list->push_back(members[i]);
            added += list->size() * sizeof(Pointer<CastMember>);
            state->m_members = std::move(list);
        }
    }
    // The records of the tracks taken over count as they did before.
    size_t bytes = before ? before->m_bytes - before->FixedBytes() : 0;
    TimeLineStdImpl* timeLine = GetTimeLine();
    const int count = timeLine ? timeLine->GetTrackCount() : 0;
    // Only tracks present in both `before` and `live` can be matched, because `live` holds exactly
    // the instances of `before`'s tracks.
    const int earlierCount = before ? static_cast<int>(std::min(before->m_tracks.size(), live.size())) : 0;
    // A track is taken over whole when it holds the instances it held and none the edit named.
    std::vector<char> kept(count, 0);
    for (int t = 0; t < count; ++t) {
        // Tracks are numbered from 1, and a missing slot becomes an empty track. This guarantees
        // every index up to `count` has a track.
        if (!timeLine->GetTrack(t + 1)) timeLine->SetTrack(t + 1, TimeLineStdImpl::Track());
        TimeLineStdImpl::Track* track = timeLine->GetTrack(t + 1);
        // As the time line's own record does, empty places go.
        track->RemoveAll(Pointer<Instance>());
        // Without an `edited` list, no track is kept whole, so every instance is written and
        // compared.
        if (!edited || t >= earlierCount || !HoldsExactly(track, live[t])) continue;
        kept[t] = std::none_of(live[t].begin(), live[t].end(),
                               [&](const Pointer<Instance>& instance) { return Names(edited, instance.Get()); });
    }
    // The records of the instances of the other tracks before the edit, wherever they are now.
    std::unordered_map<Instance*, std::shared_ptr<const InstanceRecord>> earlier;
    for (int t = 0; t < earlierCount; ++t) {
        if (t < count && kept[t]) continue;
        const TrackRecord& records = *before->m_tracks[t];
        bytes -= BytesOf(records);
        // Old records are matched to instances by position in `live`. They are then keyed by
        // instance pointer, so an instance moved to another track still finds its record.
        for (size_t i = 0; i < records.size() && i < live[t].size(); ++i) earlier.emplace(live[t][i].Get(), records[i]);
    }
    LiveTracks next(count);
    state->m_tracks.resize(count);
    added += count * sizeof(state->m_tracks[0]);
    for (int t = 0; t < count; ++t) {
        if (kept[t]) {
            state->m_tracks[t] = before->m_tracks[t];
            next[t] = std::move(live[t]);
            continue;
        }
        const TimeLineStdImpl::Track& track = *timeLine->GetTrack(t + 1);
        auto records = std::make_shared<TrackRecord>();
        records->reserve(track.GetSize());
        for (int i = 0; i < track.GetSize(); ++i) {
            Instance* instance = track[i];
            next[t].push_back(track[i]);
            const auto found = earlier.find(instance);
            // An instance the edit did not name keeps its earlier record without being written
            // again.
            if (found != earlier.end() && !Names(edited, instance)) {
                records->push_back(found->second);
                continue;
            }
            auto record = std::make_shared<InstanceRecord>();
            record->className = instance->GetClass()->GetName();
            const Pointer<MemoryStream> stream = new MemoryStream;
            stream->OpenFile("", "wb");
            instance->WriteToFile(Pointer<QVFile>(stream.Get()));
            stream->CloseFile();
            record->bytes = stream->GetBytes();
            // A record that came out as it was is shared with the state before.
            if (found != earlier.end() && found->second->className == record->className &&
                found->second->bytes == record->bytes) {
                records->push_back(found->second);
                continue;
            }
            added += sizeof(InstanceRecord) + record->bytes.size();
            records->push_back(std::move(record));
        }
        bytes += BytesOf(*records);
        // When every record pointer of the track matches `before`'s, the whole list is shared and
        // its slots are not counted again.
        if (t < static_cast<int>(before ? before->m_tracks.size() : 0) && *before->m_tracks[t] == *records) {
            state->m_tracks[t] = before->m_tracks[t];
        } else {
            added += records->size() * sizeof((*records)[0]);
            state->m_tracks[t] = std::move(records);
        }
    }
    live = std::move(next);
    state->m_bytes = bytes + state->FixedBytes();
    state->m_addedBytes = added;
    if (timeLine) {
        if (const Pointer<Instance> selected = timeLine->GetSelectedInstance()) {
            // The selection is stored as a track and a place rather than a pointer, because a
            // restore may remake the instance.
            for (int t = 0; t < count && state->m_selectedTrack < 0; ++t) {
                const auto place = std::find(live[t].begin(), live[t].end(), selected);
                if (place == live[t].end()) continue;
                state->m_selectedTrack = t;
                state->m_selectedPlace = static_cast<int>(place - live[t].begin());
            }
        }
    }
    return state;
}

bool HistoryState::RestoreOver(const HistoryState& current, LiveTracks& live) const
{
    bool restored = true;
    {
        const SceneGuard scene;
        // The cast list first: instances find their members by name as they are read.
        if (const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName)) {
            Array<Pointer<CastMember>>& members = castList->GetCastMembers();
            // The cast list is replaced only when its members differ from this state's, by pointer
            // or order.
            bool same = m_members && static_cast<int>(m_members->size()) == members.GetSize();
            for (int i = 0; same && i < members.GetSize(); ++i) same = (*m_members)[i] == members[i];
            if (!same) {
                members.SetSize(0);
                if (m_members)
                    for (const Pointer<CastMember>& member : *m_members) members.Add(member);
            }
        }
        TimeLineStdImpl* timeLine = GetTimeLine();
        // Without a time line, no tracks are restored and `live` becomes empty.
        const int count = timeLine ? static_cast<int>(m_tracks.size()) : 0;
        const int liveCount = timeLine ? timeLine->GetTrackCount() : 0;
        const int currentCount = static_cast<int>(std::min(current.m_tracks.size(), live.size()));
        // Whether track t still holds the instances of `current`, unchanged since.
        const auto stands = [&](int t) {
            return t < currentCount && t < liveCount && HoldsExactly(timeLine->GetTrack(t + 1), live[t]);
        };
        std::vector<char> kept(count, 0);
        // A track is left alone only when both states hold the very same record list and the time
        // line still holds `current`'s instances for it.
        for (int t = 0; t < count; ++t) kept[t] = t < currentCount && current.m_tracks[t] == m_tracks[t] && stands(t);
        // The instances of the other tracks that stand with their records of `current`.
        std::unordered_map<const InstanceRecord*, Pointer<Instance>> standing;
        for (int t = 0; t < currentCount; ++t) {
            if ((t < count && kept[t]) || !stands(t)) continue;
            const TrackRecord& records = *current.m_tracks[t];
            for (size_t i = 0; i < records.size() && i < live[t].size(); ++i)
                standing.emplace(records[i].get(), live[t][i]);
        }
        LiveTracks next(count);
        // The instances made anew, which learn the player's frame below.
        std::vector<Pointer<Instance>> remade;
        for (int t = 0; t < count && restored; ++t) {
            if (kept[t]) {
                next[t] = std::move(live[t]);
                continue;
            }
            TimeLineStdImpl::Track instances;
            for (const auto& record : *m_tracks[t]) {
                Pointer<Instance> instance;
                const auto found = standing.find(record.get());
                if (found != standing.end()) {
                    instance = found->second;
                    // The entry is erased once it is used, so an instance is placed on only one
                    // track.
                    standing.erase(found);
                } else {
                    instance = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin(record->className));
                    const Pointer<MemoryStream> stream = new MemoryStream(record->bytes);
                    stream->OpenFile("", "rb");
                    try {
                        if (!instance) throw new Exception("Unknown instance class '%s'", record->className.c_str());
                        instance->LoadFromFile(Pointer<QVFile>(stream.Get()));
                    } catch (Exception* e) {
                        // The record was written by this very program a moment ago; a failure here
                        // is a fault of a plug-in's record, and the author must hear of it.
                        const ExceptionGuard guard(e);
                        // A failure stops the loop over tracks and leaves the track count
                        // unchanged. EditHistory::MoveTo then clears the history.
                        restored = false;
                        Tarn::GetDebugger()->ErrorOut("Unable to restore the project: %s\n",
                                                      e->GetDescription().c_str());
                        break;
                    }
                    stream->CloseFile();
                    remade.push_back(instance);
                }
                instances.Add(instance);
                next[t].push_back(instance);
            }
            timeLine->SetTrack(t + 1, instances);
        }
        if (timeLine) {
            // Setting the count drops any time-line tracks beyond those this state holds.
            if (restored) timeLine->SetTrackCount(count);
            live = std::move(next);
            // A stored place that no longer exists in `live` clears the selection instead.
            const bool selected = m_selectedTrack >= 0 && m_selectedTrack < static_cast<int>(live.size()) &&
                                  m_selectedPlace < static_cast<int>(live[m_selectedTrack].size());
            timeLine->SetSelectedInstance(selected ? live[m_selectedTrack][m_selectedPlace] : Pointer<Instance>());
        }
        // The new instances learn whether they are alive and where their key frames put them; the
        // others stand as they were at the player's frame.
        if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName)) {
            const int frame = player->GetCurrentFrame();
            // Passing the same frame as both arguments gives remade instances the current frame
            // without advancing playback.
            for (const Pointer<Instance>& instance : remade) instance->PlayerFrameChange(frame, frame);
        }
    }
    // The windows are updated only after the scene lock is released at the end of the block above.
    UpdateAllMDIChildWindows();
    return restored;
}
