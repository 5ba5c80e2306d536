// HistoryState: the project as the edit history keeps it at one step: the cast list's members and
// every instance's record, track by track. The states of a history share what one edit did not
// change: a state taken after an edit keeps the track records of the state before it wherever a
// track holds the same instances and none the edit named, and in the other tracks the records of
// the instances that were already there; only the instances the edit named and the new ones are
// written again. An edit that names nothing has every instance written, and the records that come
// out the same are shared all the same. Putting a state back remakes only the instances whose
// records differ from those of the state the project is in; the others stay as they are.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "CastMember.h"
#include "Instance.h"

class TARN_EXPORT HistoryState {
  public:
    // The instances of the project as they stand in the state it is in, track by track in the
    // order of that state's records, for the next state taken and the next put back. An instance
    // counts as unchanged since while it stands in its place and no edit names it; holding them
    // keeps one that left the project from being taken for a new one at the same address.
    using LiveTracks = std::vector<std::vector<Pointer<Instance>>>;

    // The project now, every instance written; `live` becomes its instances.
    static std::shared_ptr<const HistoryState> Take(LiveTracks& live);
    // The project now, after an edit of the project that was in `before` with the instances `live`:
    // `edited` names the only instances whose records the edit may have changed, beside the
    // instances it added or moved between tracks (null: any instance may have changed).
    static std::shared_ptr<const HistoryState> TakeAfter(const HistoryState& before, LiveTracks& live,
                                                         const std::vector<Instance*>* edited);

    // Puts this state back over the project that is in `current` with the instances `live`,
    // holding the scene lock: the instances of changed tracks are remade from their records unless
    // they stand in `current` with the same record. The player then shows its current frame again,
    // and every document window is redrawn. False (and reported) when a record did not load.
    bool RestoreOver(const HistoryState& current, LiveTracks& live) const;

    // The bytes of every record and list the state holds, and of those it does not share with the
    // state it was taken after.
    size_t GetRecordBytes() const { return m_bytes; }
    size_t GetAddedBytes() const { return m_addedBytes; }

  private:
    struct InstanceRecord {
        String className;
        std::vector<unsigned char> bytes;
    };
    using TrackRecord = std::vector<std::shared_ptr<const InstanceRecord>>;
    using MemberList = std::vector<Pointer<CastMember>>;

    static std::shared_ptr<const HistoryState> TakeTracks(const HistoryState* before, LiveTracks& live,
                                                          const std::vector<Instance*>* edited);
    static size_t BytesOf(const TrackRecord& track);
    // The bytes of the state's own lists and members, beside the track records.
    size_t FixedBytes() const;

    std::shared_ptr<const MemberList> m_members;
    std::vector<std::shared_ptr<const TrackRecord>> m_tracks;
    // The selected instance's track (from 0) and place in it; -1 when none is selected.
    int m_selectedTrack = -1;
    int m_selectedPlace = -1;
    size_t m_bytes = 0;
    size_t m_addedBytes = 0;
};
