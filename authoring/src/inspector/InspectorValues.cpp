/*
 * Reads and writes the values the inspector shows, working through the plain property holders,
 * those whose holder type is empty, of an instance or key frame. A read takes one of three
 * sources: the holder's own value, the accumulated values an alive instance draws from, or the
 * animation worked out at a frame relative to the instance's start. SharedInstanceValues merges
 * several instances into one text per name, with kMixedValue where they differ. Writes to
 * accumulating key-framed values store a difference, so the shown value becomes the typed one
 * while the rest of the animation keeps its shape.
 */
#include "InspectorValues.h"

#include <algorithm>
#include <climits>

#include "KeyFramedHolder.h"
#include "KeyFramedInstance.h"
#include "PropertyText.h"

namespace {

KeyFramedHolder* AsKeyFramed(PropertyHolder* holder)
{
    // Null in, null out.
    return holder ? InterfaceOf<KeyFramedHolder>(holder) : nullptr;
}

// The number of `frame` among the instance's own frames, kept within its range.
int RelativeFrame(Instance* instance, int frame)
{
    const long long start = instance->GetFrameStart();
    // Example: for an instance over frames 20 to 29, frame 24 gives 5, frame 5 gives 1 and frame
    // 40 gives 10. The length is at least 1 even when stop precedes start, and long long keeps the
    // subtraction from overflowing.
    const long long length = std::max<long long>(1, static_cast<long long>(instance->GetFrameStop()) - start + 1);
    const long long number = std::clamp<long long>(static_cast<long long>(frame) - start + 1, 1, length);
    return static_cast<int>(std::min<long long>(number, INT_MAX));
}

// The animated value `name` of the holder class `owner` belongs to, at `relativeFrame`.
bool AnimatedValue(KeyFramedInstance* instance, PropertyHolder* owner, const String& name, int relativeFrame,
                   String& value)
{
    const Pointer<PropertyHolderForKeyFrame> values = instance->AnimatedValuesAt(owner->GetClass(), relativeFrame);
    // False when the animation yields no holder or the holder has no such value.
    return values && values->GetPropertyValue(name, value);
}

double RealOf(PropertyHolder* holder, const String& name)
{
    String text;
    holder->GetPropertyValue(name, text);
    return ParseReal(text.c_str());
}

// Whether `keyFrame` is one the animation uses: the first of its number, after frame 1.
bool Plays(KeyFramedInstance* instance, KeyFrame* keyFrame)
{
    const Array<Pointer<KeyFrame>>& keyFrames = instance->GetKeyFrames();
    int segmentStart = 1;
    // Example: for key frames numbered 1, 5, 5, 9, the 1 is skipped for not being after frame 1.
    // The first 5 plays, the second 5 is passed over for not being after 5, and 9 plays. Null
    // entries are skipped.
    for (int k = 0; k < keyFrames.GetSize(); ++k) {
        KeyFrame* each = keyFrames[k];
        if (!each || each->GetFrameNo() <= segmentStart) continue;
        if (each == keyFrame) return true;
        segmentStart = each->GetFrameNo();
    }
    return false;
}

}  // namespace

PropertyHolder* PlainOwnerOf(HasProperties* target, const String& name)
{
    // "Type" is never offered as a value.
    if (!target || name == "Type") return nullptr;
    Array<Pointer<PropertyHolder>>& holders = target->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) {
        PropertyHolder* holder = holders[i];
        if (!holder || GetHolderType(holder) != "") continue;
        String value;
        // The first plain holder that answers the name is its owner.
        if (holder->GetPropertyValue(name, value)) return holder;
    }
    return nullptr;
}

bool InstanceValueAt(Instance* instance, const String& name, int frame, String& value)
{
    PropertyHolder* owner = PlainOwnerOf(instance, name);
    if (!owner) return false;
    auto* animated = InterfaceOf<KeyFramedInstance>(instance);
    // A key-framed holder on a key-framed instance gives the animation at the instance's relative
    // frame; any other holder gives its own value.
    if (animated && AsKeyFramed(owner))
        return AnimatedValue(animated, owner, name, RelativeFrame(instance, frame), value);
    return owner->GetPropertyValue(name, value);
}

bool KeyFrameValue(KeyFrame* keyFrame, const String& name, String& value)
{
    PropertyHolder* own = PlainOwnerOf(keyFrame, name);
    auto* instance = keyFrame ? InterfaceOf<KeyFramedInstance>(keyFrame->GetInstance()) : nullptr;
    if (!own || !instance) return false;
    // A value the key frame holds but does not animate comes straight from its holder. An animated
    // one is what the animation gives at the key frame's own number, read through the instance's
    // plain holder of the same class.
    if (!AsKeyFramed(own)) return own->GetPropertyValue(name, value);
    PropertyHolder* base = instance->FindPlainHolder(own->GetClass());
    return base && AnimatedValue(instance, base, name, keyFrame->GetFrameNo(), value);
}

bool SharedInstanceValues(const std::vector<Pointer<Instance>>& instances, const char* const* names, int count,
                          int frame, QString* texts)
{
    if (instances.empty() || count <= 0) return false;
    std::vector<String> first(count);
    std::vector<bool> mixed(count, false);
    int mixedCount = 0;
    for (size_t i = 0; i < instances.size(); ++i) {
        Instance* instance = instances[i];
        // The row's holder is found by the first name only, and every other name is read from that
        // holder.
        PropertyHolder* owner = PlainOwnerOf(instance, names[0]);
        if (!owner) return false;
        // One holder of values for the whole row: the accumulated one the views draw from while the
        // instance is alive, else the animation worked out at the frame.
        Pointer<PropertyHolder> values = owner;
        String prefix;
        auto* animated = InterfaceOf<KeyFramedInstance>(instance);
        if (animated && AsKeyFramed(owner)) {
            Pointer<PropertyHolderForKeyFrame> drawn;
            if (instance->IsAlive())
                drawn = FindHolderOfClass(instance->GetPropertyHolders(), owner->GetClass(), "Accum");
            const int relative = RelativeFrame(instance, frame);
            if (drawn) {
                values = drawn.Get();
                // Names are read with the prefix, so TranslateX is read as AccumTranslateX.
                prefix = "Accum";
            } else if (relative > 1) {
                // At its first frame an instance shows its own values: no key frame lies before it.
                values = animated->AnimatedValuesAt(owner->GetClass(), relative).Get();
            }
            if (!values) return false;
        }
        for (int n = 0; n < count; ++n) {
            if (mixed[n]) continue;
            String value;
            // One value that cannot be read makes the whole row unreadable.
            if (!values->GetPropertyValue(prefix + names[n], value)) return false;
            if (i == 0) {
                first[n] = value;
            } else if (!(value == first[n])) {
                mixed[n] = true;
                ++mixedCount;
            }
        }
        // Once every value differs somewhere, the others need not be read.
        if (mixedCount == count) break;
    }
    for (int n = 0; n < count; ++n) texts[n] = mixed[n] ? kMixedValue : QString::fromUtf8(first[n].c_str());
    return true;
}

bool KeyFramesAddTo(Instance* instance, const String& name)
{
    auto* animated = InterfaceOf<KeyFramedInstance>(instance);
    KeyFramedHolder* owner = AsKeyFramed(PlainOwnerOf(instance, name));
    // True only for an accumulating value on an instance that has at least one key frame.
    return animated && owner && owner->IsAccumulating(name) && animated->GetKeyFrames().GetSize() > 0;
}

bool StoreInstanceNumber(Instance* instance, const String& name, double value, int frame)
{
    PropertyHolder* owner = PlainOwnerOf(instance, name);
    if (!owner) return false;
    KeyFramedHolder* keyFramed = AsKeyFramed(owner);
    if (keyFramed && keyFramed->IsAccumulating(name)) {
        String shown;
        if (!InstanceValueAt(instance, name, frame, shown)) return false;
        // Example: own TranslateX 2, shown 5 at the frame, typed 6: the own value becomes 2 + (6 −
        // 5) = 3, so the value shown at that frame becomes 6.
        value = RealOf(owner, name) + (value - ParseReal(shown.c_str()));
    }
    return owner->SetPropertyValue(name, RealText(value));
}

bool StoreKeyFrameNumber(KeyFrame* keyFrame, const String& name, double value)
{
    KeyFramedHolder* own = AsKeyFramed(PlainOwnerOf(keyFrame, name));
    auto* instance = keyFrame ? InterfaceOf<KeyFramedInstance>(keyFrame->GetInstance()) : nullptr;
    if (!own || !instance) return false;
    PropertyHolder* base = instance->FindPlainHolder(own->GetClass());
    if (!base) return false;
    // A key frame the animation passes over (on frame 1) leaves the value to the instance's own.
    PropertyHolder* target = Plays(instance, keyFrame) ? static_cast<PropertyHolder*>(own) : base;
    // A value that does not accumulate is simply set.
    if (!own->IsAccumulating(name)) return target->SetPropertyValue(name, RealText(value));
    String shown;
    if (!KeyFrameValue(keyFrame, name, shown)) return false;
    // Example: shown 5 and typed 7 give a difference of 2, which is added to the target. The next
    // key frame loses 2, so frames after it stay where they were.
    const double difference = value - ParseReal(shown.c_str());
    target->SetPropertyValue(name, RealText(RealOf(target, name) + difference));
    // Checked before adding 1 to the frame number, which would otherwise overflow at INT_MAX.
    if (keyFrame->GetFrameNo() < INT_MAX) {
        if (const Pointer<KeyFrame> next = instance->GetKeyFrameAtOrAfter(keyFrame->GetFrameNo() + 1)) {
            if (PropertyHolder* following = PlainOwnerOf(next, name))
                following->SetPropertyValue(name, RealText(RealOf(following, name) - difference));
        }
    }
    return true;
}
