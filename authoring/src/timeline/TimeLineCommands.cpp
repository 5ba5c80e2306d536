/*
 * Carries out the time line's Edit commands on what TimeLineSelection holds, reaching the time
 * line, player and cast list through shared interfaces. Copying records each selected instance
 * with its track counted from the first selected track, and pasting reads those relative tracks
 * back so a group keeps its shape. Deleting removes either key frames, each folded into the next,
 * or whole instances. Pasting places cast members first, builds and checks every instance, then
 * adds them only once all fit, undoing the members it added on any failure. Duplicating is a copy
 * followed by a paste just after the selection.
 */
#include "TimeLineCommands.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "AllowsKeyFrames.h"
#include "Player.h"
#include "SceneLock.h"
#include "SharedObjects.h"
#include "TimeLineFrame.h"
#include "TimeLineSelection.h"

namespace {

Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

// Recomputes the instance's life and animated values at the player's frame.
void Reevaluate(Instance* instance)
{
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName))
        instance->PlayerFrameChange(player->GetCurrentFrame(), player->GetCurrentFrame());
}

// Removes one key frame, what it added being added by the next one instead.
void DeleteKeyFrame(Instance* instance, KeyFrame* keyFrame)
{
    // The `number < INT32_MAX` test keeps `number + 1` from overflowing; for a key frame at 10
    // with the next at 15, frame 15's holders absorb frame 10's.
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance);
    const int number = keyFrame->GetFrameNo();
    const Pointer<KeyFrame> next =
        frames && number < INT32_MAX ? frames->GetKeyFrameAtOrAfter(number + 1) : Pointer<KeyFrame>();
    if (next) {
        Array<Pointer<PropertyHolder>>& own = keyFrame->GetPropertyHolders();
        Array<Pointer<PropertyHolder>>& later = next->GetPropertyHolders();
        for (int i = 0; i < own.GetSize(); ++i) {
            auto* from = InterfaceOf<PropertyHolderForKeyFrame>(own[i]);
            if (!from) continue;
            // Each of this key frame's holders is accumulated into every later holder of the same
            // class, before the removal below drops it.
            for (int j = 0; j < later.GetSize(); ++j) {
                auto* into = InterfaceOf<PropertyHolderForKeyFrame>(later[j]);
                if (into && into->GetClass() == from->GetClass()) into->AddAccumulating(from);
            }
        }
    }
    if (frames) frames->RemoveKeyFrame(number);
}

// The selected instance that owns `keyFrame`, found through the selection's own lists.
Pointer<Instance> OwnerAmong(const std::vector<Pointer<Instance>>& instances, KeyFrame* keyFrame)
{
    // Key frames are matched by identity, so two instances with a key frame on the same number are
    // told apart.
    for (const Pointer<Instance>& instance : instances) {
        AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance.Get());
        if (frames && frames->GetKeyFrameAtOrAfter(keyFrame->GetFrameNo()).Get() == keyFrame) return instance;
    }
    return nullptr;
}

// Whether every bar of `made` is free at `track` + its own track, shifted by `shift` frames.
bool FitsAt(TimeLine& timeLine, const std::vector<std::pair<Pointer<Instance>, int>>& made, int track, int64_t shift)
{
    for (const auto& [instance, relative] : made) {
        // Summed in 64 bits so a large relative track cannot overflow before the kLastRow test.
        const int64_t row = int64_t(track) + relative;
        if (row > TimeLineFrame::kLastRow) return false;
        const Array<Pointer<Instance>>& there =
            timeLine.GetInstances(static_cast<int>(row), static_cast<int>(instance->GetFrameStart() + shift),
                                  static_cast<int>(instance->GetFrameStop() + shift));
        // Any non-null instance in the shifted span means the row is taken.
        for (int i = 0; i < there.GetSize(); ++i) {
            if (there[i]) return false;
        }
    }
    return true;
}

}  // namespace

int SelectedTrack()
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    // Falls back to track 1 when there is no time line, no primary, or the primary is not among
    // the placed instances.
    const Pointer<Instance> primary = timeLine ? timeLine->GetSelectedInstance() : Pointer<Instance>();
    for (const PlacedInstance& placed : TimeLineSelection::Placed()) {
        if (placed.instance == primary) return placed.track;
    }
    return 1;
}

bool CopySelection(ClipContents& clip, bool members)
{
    clip = ClipContents();
    const std::vector<PlacedInstance> placed = TimeLineSelection::Placed();
    if (placed.empty()) return false;
    // Selected tracks 3 and 5 are stored as 0 and 2.
    int firstTrack = INT_MAX;
    for (const PlacedInstance& one : placed) firstTrack = std::min(firstTrack, one.track);
    for (const PlacedInstance& one : placed) {
        if (!AddToClip(clip, one.instance, one.track - firstTrack, members)) return false;
    }
    return true;
}

const char* DeleteSelection(TimeLineWindow* window)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine) return nullptr;
    const std::vector<Pointer<Instance>> instances = TimeLineSelection::Instances();
    if (instances.empty()) return nullptr;
    std::vector<Pointer<KeyFrame>> keyFrames = TimeLineSelection::KeyFrames();
    // The window's own selected key frame counts too, added once even if the selection also lists
    // it.
    const Pointer<KeyFrame> primary = window ? window->GetSelectedKeyFrame() : Pointer<KeyFrame>();
    if (primary && std::find(keyFrames.begin(), keyFrames.end(), primary) == keyFrames.end())
        keyFrames.push_back(primary);
    const SceneGuard scene;
    if (!keyFrames.empty()) {
        for (const Pointer<KeyFrame>& keyFrame : keyFrames) {
            const Pointer<Instance> owner = OwnerAmong(instances, keyFrame);
            // Key frames whose owner is not a selected instance are skipped.
            if (owner) DeleteKeyFrame(owner, keyFrame);
        }
        if (window) window->SetSelectedKeyFrame(nullptr);
        TimeLineSelection::SetKeyFrames({});
        // Reevaluated only after every deletion, so each instance sees its final key frames.
        for (const Pointer<Instance>& instance : instances) Reevaluate(instance);
        return keyFrames.size() > 1 ? "Delete Key Frames" : "Delete Key Frame";
    }
    if (window) window->SetSelectedKeyFrame(nullptr);
    // Each instance is removed from the track it was placed on.
    for (const PlacedInstance& placed : TimeLineSelection::Placed())
        timeLine->RemoveInstance(placed.instance, placed.track);
    // A deleted instance is no longer there to be edited.
    TimeLineSelection::Clear();
    return instances.size() > 1 ? "Delete Instances" : "Delete Instance";
}

bool PasteClip(const ClipContents& clip, int frame, int track, String& why)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    if (!timeLine || !castList || clip.instances.empty()) {
        why = "nothing to paste";
        return false;
    }
    const SceneGuard scene;
    // The members first, since instances find theirs by name as they are read.
    std::vector<Pointer<CastMember>> added;
    // Maps a clip member's name to the member placed for it when placing gave it a different name,
    // compared without case.
    std::map<std::string, Pointer<CastMember>> renamed;
    // Undoes only the members this paste created, so members that already existed stay.
    const auto takeBack = [&] {
        for (const Pointer<CastMember>& member : added) castList->RemoveCastMember(member);
    };
    for (const ClipMember& member : clip.members) {
        const int before = castList->GetCastMembers().GetSize();
        String name;
        const Pointer<CastMember> placed = PlaceClipMember(member, name, why);
        if (!placed) {
            takeBack();
            return false;
        }
        // A member counts as added only when the cast list grew; a reused member is not taken
        // back.
        if (castList->GetCastMembers().GetSize() != before) added.push_back(placed);
        if (!name.EqualsNoCase(member.name)) renamed[member.name.c_str()] = placed;
    }
    std::vector<std::pair<Pointer<Instance>, int>> made;
    int64_t firstStart = INT64_MAX;
    int64_t lastStop = INT64_MIN;
    for (const ClipInstance& copied : clip.instances) {
        const Pointer<Instance> instance = MakeClipInstance(copied, why);
        // A missing instance keeps the reason set by MakeClipInstance; a reversed range gets its
        // own.
        if (!instance || instance->GetFrameStop() < instance->GetFrameStart()) {
            if (instance) why = "a bar that ends before it starts";
            takeBack();
            return false;
        }
        // An instance given the member its own name meant, where that name was taken.
        const Pointer<CastMember> member = instance->GetCastMember();
        if (member) {
            const auto found = renamed.find(member->GetShortName().c_str());
            // Re-pointed only when the instance got the cast list's member under that name,
            // meaning the name belonged to another member and the clip's own one was placed under
            // a new name.
            if (found != renamed.end() && castList->FindCastMember(member->GetShortName()) == member)
                instance->SetCastMember(found->second);
        }
        firstStart = std::min<int64_t>(firstStart, instance->GetFrameStart());
        lastStop = std::max<int64_t>(lastStop, instance->GetFrameStop());
        made.emplace_back(instance, copied.track);
    }
    // With bars 10..20 and `frame` 25 the shift is 15, giving 25..35; the paste fails if 25 falls
    // below 1 or 35 passes kLastFrame.
    const int64_t shift = int64_t(frame) - firstStart;
    if (firstStart + shift < 1 || lastStop + shift > TimeLineFrame::kLastFrame) {
        why = "the bars would leave the time line";
        takeBack();
        return false;
    }
    // Tracks are tried downward from `track` (at least 1) until every bar, at its relative offset,
    // is free.
    int at = std::max(track, 1);
    while (at <= TimeLineFrame::kLastRow && !FitsAt(*timeLine, made, at, shift)) ++at;
    if (at > TimeLineFrame::kLastRow) {
        why = "no free tracks for the bars";
        takeBack();
        return false;
    }
    std::vector<Pointer<Instance>> pasted;
    pasted.reserve(made.size());
    // Nothing reaches the time line until every check has passed, so a failed paste never leaves
    // part of the bars behind.
    for (const auto& [instance, relative] : made) {
        timeLine->AddInstance(instance, at + relative, static_cast<int>(instance->GetFrameStart() + shift),
                              static_cast<int>(instance->GetFrameStop() + shift));
        Reevaluate(instance);
        pasted.push_back(instance);
    }
    TimeLineSelection::Set(pasted, nullptr);
    return true;
}

bool DuplicateSelection(String& why)
{
    ClipContents clip;
    // Copied without members, so the duplicates keep using the members already in the cast list.
    if (!CopySelection(clip, false)) {
        why = "nothing selected";
        return false;
    }
    const std::vector<PlacedInstance> placed = TimeLineSelection::Placed();
    int64_t firstStart = INT64_MAX;
    int64_t lastStop = INT64_MIN;
    int firstTrack = INT_MAX;
    for (const PlacedInstance& one : placed) {
        firstStart = std::min<int64_t>(firstStart, one.instance->GetFrameStart());
        lastStop = std::max<int64_t>(lastStop, one.instance->GetFrameStop());
        firstTrack = std::min(firstTrack, one.track);
    }
    // A last stop at kLastFrame leaves no frame after it to paste at.
    if (lastStop >= TimeLineFrame::kLastFrame) {
        why = "the bars would leave the time line";
        return false;
    }
    // Pasted one frame after the last stop, starting the track search at the first selected track
    // so the copies keep their own tracks when free.
    return PasteClip(clip, static_cast<int>(lastStop + 1), firstTrack, why);
}
