// TimeLineSelection: the instances and key frames an author has selected, kept by the authoring
// program beside the time line's one selected instance. That instance stays what it was: the
// primary of the selection, the one the property editor and the transform gestures work on. When
// something else makes another instance the primary (a click in a view, a dropped member, Undo),
// the selection follows it and holds that instance alone. Instances and key frames that are no
// longer on the time line drop out of it at the next look. The selection is not saved.
#pragma once

#include <vector>

#include "KeyFrame.h"
#include "PluginInterfaces.h"
#include "TimeLine.h"

// An instance with the track it lies in.
struct PlacedInstance {
    Pointer<Instance> instance;
    int track = 0;
};

class TARN_EXPORT TimeLineSelection : public virtual StaticInstancePlugin {
    TARN_SINGLE_INSTANCE_CLASS(TimeLineSelection)
  public:
    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override;

    // Every operation below works on the module's selection while it is initialised; without it
    // the selection is only the time line's primary.

    // The selected instances in track order, the primary among them; each is marked selected
    // (Instance::SetSelected) and every other instance unmarked, so that the views tint them.
    static std::vector<Pointer<Instance>> Instances();
    // The selected instances with their tracks, in track order.
    static std::vector<PlacedInstance> Placed();
    static bool Contains(Instance* instance);

    // `instance` alone, as the primary; null clears the selection.
    static void SelectOnly(const Pointer<Instance>& instance);
    // Adds `instance` as the new primary, or takes it out (the primary then passes to another).
    static void Toggle(const Pointer<Instance>& instance);
    // Every bar from the primary's track to `instance`'s that touches the frames from the earlier
    // start to the later stop of the two; `instance` alone without a primary. The primary stays.
    static void SelectRange(const Pointer<Instance>& instance);
    // Every bar that touches the frames and tracks given (inclusive), added to the selection or
    // instead of it.
    static void SelectInRectangle(int fromFrame, int fromTrack, int toFrame, int toTrack, bool add);
    // Every instance of the time line; the primary stays when there is one.
    static void SelectAll();
    // `instances` with `primary` (one of them, or null for the first one).
    static void Set(const std::vector<Pointer<Instance>>& instances, const Pointer<Instance>& primary);
    static void Clear();

    // The selected key frames, each one of a selected instance, in the order they were selected.
    static std::vector<Pointer<KeyFrame>> KeyFrames();
    static bool ContainsKeyFrame(KeyFrame* keyFrame);
    // Adds or takes out one key frame of a selected instance.
    static void ToggleKeyFrame(const Pointer<KeyFrame>& keyFrame);
    static void SetKeyFrames(const std::vector<Pointer<KeyFrame>>& keyFrames);

    // Every instance of the time line with its track, in track order.
    static std::vector<PlacedInstance> AllPlaced(TimeLine& timeLine);

  private:
    // Drops what left the time line, follows a primary chosen elsewhere and marks the instances.
    void Reconcile(TimeLine& timeLine, std::vector<PlacedInstance>* placed);

    std::vector<Pointer<Instance>> m_instances;
    // The primary as this selection last set or saw it.
    Pointer<Instance> m_primary;
    std::vector<Pointer<KeyFrame>> m_keyFrames;
};
