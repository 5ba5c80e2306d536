/*
 * Keeps the author's selection of time-line instances and key frames in one registered object,
 * reached by the static operations through `g_selection`. Each operation first fetches the shared
 * time line. It then works on that object, or falls back to the time line's one selected instance
 * when no object is registered. The read calls `Instances`, `Placed` and `KeyFrames` run
 * `Reconcile` first, so the stored lists follow the time line. Changes go through `Set`, which
 * moves the time line's selected instance before the stored lists and then reconciles. `Toggle`
 * and `ToggleKeyFrame` read the current lists, edit a copy and write it back.
 */
#include "TimeLineSelection.h"

#include <algorithm>
#include <unordered_set>

#include "AllowsKeyFrames.h"
#include "SharedObjects.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(TimeLineSelection, TimeLineSelection, StaticInstancePlugin, BasePlugin);

namespace {

// Set by `Initialise`. While it is null, the static calls see only the time line's primary and
// never mark instances.
TimeLineSelection* g_selection = nullptr;

Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

// Both ranges are inclusive on track and frame. A bar on frames 10 to 20 touches frames 20 to 30,
// since its stop 20 is at least 20, but not frames 21 to 30.
bool Touches(const PlacedInstance& placed, int fromFrame, int fromTrack, int toFrame, int toTrack)
{
    return placed.track >= fromTrack && placed.track <= toTrack && placed.instance->GetFrameStop() >= fromFrame &&
           placed.instance->GetFrameStart() <= toFrame;
}

}  // namespace

void TimeLineSelection::Initialise()
{
    g_selection = this;
}

void TimeLineSelection::Uninitialise()
{
    // Only a global that still points at this object is cleared.
    if (g_selection == this) g_selection = nullptr;
    m_instances.clear();
    m_primary = nullptr;
    m_keyFrames.clear();
}

Array<String> TimeLineSelection::GetDependencies()
{
    Array<String> names;
    names.Add(TimeLine::kInterfaceName);
    return names;
}

std::vector<PlacedInstance> TimeLineSelection::AllPlaced(TimeLine& timeLine)
{
    std::vector<PlacedInstance> placed;
    // The count from track 0 is the number of instances the walk below expects to collect across
    // the numbered tracks.
    const size_t total = static_cast<size_t>(timeLine.GetInstances(0, 0, -1).GetSize());
    placed.reserve(total);
    // Tracks are walked until every instance is found: the empty tracks after the last bar are
    // never visited.
    for (int track = 1; placed.size() < total && track > 0; ++track) {
        const Array<Pointer<Instance>>& instances = timeLine.GetInstances(track, 0, -1);
        for (int i = 0; i < instances.GetSize(); ++i) {
            if (instances[i]) placed.push_back({instances[i], track});
        }
    }
    return placed;
}

void TimeLineSelection::Reconcile(TimeLine& timeLine, std::vector<PlacedInstance>* placedOut)
{
    // A primary that differs from `m_primary` was chosen outside this class, for example by a
    // click or Undo.
    const Pointer<Instance> primary = timeLine.GetSelectedInstance();
    if (primary != m_primary) {
        // Chosen elsewhere: the selection is that instance alone.
        m_instances.clear();
        m_keyFrames.clear();
        if (primary) m_instances.push_back(primary);
        m_primary = primary;
    }
    // Compared by raw pointer. The list is rebuilt in track order from `AllPlaced`, so an instance
    // that is on no track drops out, and an instance listed twice is kept once.
    std::unordered_set<Instance*> chosen;
    for (const Pointer<Instance>& instance : m_instances) chosen.insert(instance.Get());
    m_instances.clear();
    for (const PlacedInstance& placed : AllPlaced(timeLine)) {
        const bool selected = chosen.count(placed.instance.Get()) != 0;
        // Written only when it changes: the views may be drawing the scene meanwhile.
        if (placed.instance->IsSelected() != selected) placed.instance->SetSelected(selected);
        if (!selected) continue;
        m_instances.push_back(placed.instance);
        // Appended, never cleared: the caller passes an empty vector.
        if (placedOut) placedOut->push_back(placed);
    }
    // A key frame stays while it is still in the list of a selected instance; its owner is only
    // compared, never reached, since a key frame may outlive the instance it was made for.
    chosen.clear();
    for (const Pointer<Instance>& instance : m_instances) chosen.insert(instance.Get());
    std::vector<Pointer<KeyFrame>> keyFrames;
    for (const Pointer<KeyFrame>& keyFrame : m_keyFrames) {
        Instance* owner = keyFrame->GetInstance();
        if (!chosen.count(owner)) continue;
        AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(owner);
        // A key frame is kept only if a lookup at its own frame number returns that same key
        // frame. A key frame removed from its owner, or replaced at that frame, drops out.
        if (frames && frames->GetKeyFrameAtOrAfter(keyFrame->GetFrameNo()) == keyFrame) keyFrames.push_back(keyFrame);
    }
    m_keyFrames = std::move(keyFrames);
}

std::vector<Pointer<Instance>> TimeLineSelection::Instances()
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine) return {};
    // Without the module, the selection is the primary alone, and no selected marks are changed.
    if (!g_selection) {
        const Pointer<Instance> primary = timeLine->GetSelectedInstance();
        return primary ? std::vector<Pointer<Instance>>{primary} : std::vector<Pointer<Instance>>{};
    }
    g_selection->Reconcile(*timeLine, nullptr);
    return g_selection->m_instances;
}

std::vector<PlacedInstance> TimeLineSelection::Placed()
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    std::vector<PlacedInstance> placed;
    if (!timeLine) return placed;
    if (g_selection) {
        g_selection->Reconcile(*timeLine, &placed);
        return placed;
    }
    // The primary's track is found by scanning every track. A primary that is on no track gives an
    // empty result.
    const Pointer<Instance> primary = timeLine->GetSelectedInstance();
    for (const PlacedInstance& one : AllPlaced(*timeLine)) {
        if (one.instance == primary) placed.push_back(one);
    }
    return placed;
}

bool TimeLineSelection::Contains(Instance* instance)
{
    if (!instance) return false;
    for (const Pointer<Instance>& selected : Instances()) {
        if (selected.Get() == instance) return true;
    }
    return false;
}

void TimeLineSelection::Set(const std::vector<Pointer<Instance>>& instances, const Pointer<Instance>& primary)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine) return;
    // The primary is the one given, else the first of `instances`, else null. `Set({a, b}, null)`
    // makes `a` the primary.
    const Pointer<Instance> first = primary ? primary : instances.empty() ? Pointer<Instance>() : instances.front();
    // The time line is updated before `m_primary`. This way `Reconcile` sees the two agree and
    // keeps the whole list instead of shrinking it to the primary.
    timeLine->SetSelectedInstance(first);
    if (!g_selection) return;
    g_selection->m_primary = first;
    g_selection->m_instances = instances;
    // A primary missing from `instances` is added, so it is always part of the selection.
    if (first && std::find(instances.begin(), instances.end(), first) == instances.end())
        g_selection->m_instances.push_back(first);
    // Every `Set` drops the key frames. `Toggle` puts its saved ones back afterwards.
    g_selection->m_keyFrames.clear();
    g_selection->Reconcile(*timeLine, nullptr);
}

void TimeLineSelection::SelectOnly(const Pointer<Instance>& instance)
{
    Set(instance ? std::vector<Pointer<Instance>>{instance} : std::vector<Pointer<Instance>>{}, instance);
}

void TimeLineSelection::Clear()
{
    Set({}, nullptr);
}

void TimeLineSelection::Toggle(const Pointer<Instance>& instance)
{
    if (!instance) return;
    std::vector<Pointer<Instance>> instances = Instances();
    // Saved before `Set` clears them. `SetKeyFrames` below then keeps those whose owners are still
    // selected.
    const std::vector<Pointer<KeyFrame>> keyFrames = KeyFrames();
    const auto found = std::find(instances.begin(), instances.end(), instance);
    Pointer<Instance> primary = instance;
    if (found != instances.end()) {
        instances.erase(found);
        const Pointer<TimeLine> timeLine = GetTimeLine();
        const Pointer<Instance> was = timeLine ? timeLine->GetSelectedInstance() : Pointer<Instance>();
        // The primary stays as it was if another instance was removed. If the primary itself was
        // removed, it passes to the last remaining instance in track order, or to null when none
        // remain.
        primary = was != instance ? was : instances.empty() ? Pointer<Instance>() : instances.back();
    } else {
        instances.push_back(instance);
    }
    Set(instances, primary);
    SetKeyFrames(keyFrames);
}

void TimeLineSelection::SelectInRectangle(int fromFrame, int fromTrack, int toFrame, int toTrack, bool add)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine) return;
    // When adding, the current selection and primary are kept. Otherwise the primary is null, and
    // `Set` takes the first touched bar in track order.
    std::vector<Pointer<Instance>> instances = add ? Instances() : std::vector<Pointer<Instance>>();
    const Pointer<Instance> primary = add ? timeLine->GetSelectedInstance() : Pointer<Instance>();
    for (const PlacedInstance& placed : AllPlaced(*timeLine)) {
        if (Touches(placed, fromFrame, fromTrack, toFrame, toTrack) &&
            std::find(instances.begin(), instances.end(), placed.instance) == instances.end())
            instances.push_back(placed.instance);
    }
    Set(instances, primary);
}

void TimeLineSelection::SelectRange(const Pointer<Instance>& instance)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine || !instance) return;
    const std::vector<PlacedInstance> all = AllPlaced(*timeLine);
    const Pointer<Instance> primary = timeLine->GetSelectedInstance();
    const PlacedInstance* anchor = nullptr;
    const PlacedInstance* target = nullptr;
    for (const PlacedInstance& placed : all) {
        if (placed.instance == primary) anchor = &placed;
        if (placed.instance == instance) target = &placed;
    }
    // An instance found on no track leaves the selection unchanged.
    if (!target) return;
    if (!anchor) {
        SelectOnly(instance);
        return;
    }
    // With the anchor on frames 5 to 10 in track 2 and the target on frames 20 to 30 in track 4,
    // the range is frames 5 to 30, tracks 2 to 4.
    const int fromFrame = std::min(anchor->instance->GetFrameStart(), target->instance->GetFrameStart());
    const int toFrame = std::max(anchor->instance->GetFrameStop(), target->instance->GetFrameStop());
    std::vector<Pointer<Instance>> instances;
    for (const PlacedInstance& placed : all) {
        if (Touches(placed, fromFrame, std::min(anchor->track, target->track), toFrame,
                    std::max(anchor->track, target->track)))
            instances.push_back(placed.instance);
    }
    Set(instances, primary);
}

void TimeLineSelection::SelectAll()
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine) return;
    std::vector<Pointer<Instance>> instances;
    for (const PlacedInstance& placed : AllPlaced(*timeLine)) instances.push_back(placed.instance);
    // With no primary, `Set` makes the first instance in track order the primary.
    Set(instances, timeLine->GetSelectedInstance());
}

std::vector<Pointer<KeyFrame>> TimeLineSelection::KeyFrames()
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine || !g_selection) return {};
    g_selection->Reconcile(*timeLine, nullptr);
    return g_selection->m_keyFrames;
}

bool TimeLineSelection::ContainsKeyFrame(KeyFrame* keyFrame)
{
    // Reads the stored list without reconciling, so it can still hold a key frame that the next
    // reconcile would drop.
    if (!g_selection || !keyFrame) return false;
    for (const Pointer<KeyFrame>& selected : g_selection->m_keyFrames) {
        if (selected.Get() == keyFrame) return true;
    }
    return false;
}

void TimeLineSelection::SetKeyFrames(const std::vector<Pointer<KeyFrame>>& keyFrames)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine || !g_selection) return;
    // `Reconcile` filters the list, so key frames of unselected instances, or ones no longer in
    // their owner's list, are not kept.
    g_selection->m_keyFrames = keyFrames;
    g_selection->Reconcile(*timeLine, nullptr);
}

void TimeLineSelection::ToggleKeyFrame(const Pointer<KeyFrame>& keyFrame)
{
    if (!keyFrame) return;
    // Read through `KeyFrames`, so the toggle works on the reconciled list.
    std::vector<Pointer<KeyFrame>> keyFrames = KeyFrames();
    const auto found = std::find(keyFrames.begin(), keyFrames.end(), keyFrame);
    if (found != keyFrames.end())
        keyFrames.erase(found);
    else
        keyFrames.push_back(keyFrame);
    SetKeyFrames(keyFrames);
}
