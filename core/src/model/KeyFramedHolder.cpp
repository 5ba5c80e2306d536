/*
 * Keeps a fixed table of float values described by a spec array, exposes them as properties, and
 * blends them into another holder of the same class. Each value has a plain and an accumulated
 * name, and IsAccumulated picks which one is used for lookup and listing. KeyFrameFraction turns
 * frame positions into a fraction, which ApplyKeyFrameFraction uses to blend this holder's values
 * into a peer. CopyValuesTo, SubtractAccumulating and AddAccumulating work index by index on the
 * same layout. Every cross-holder call goes through Peer, so a holder of another class is silently
 * ignored.
 */
#include "KeyFramedHolder.h"

#include "PropertyText.h"

// Example: segment start 10, current frame 15, key frame 20 gives (15 - 10) / (20 - 10) = 0.5. A
// current frame at or past the key frame gives 1.0.
double KeyFrameFraction(int segmentStart, int currentFrame, int keyFrameNo)
{
    // A segment that does not lie before its key frame cannot be interpolated: apply it fully.
    if (keyFrameNo <= currentFrame || keyFrameNo <= segmentStart) return 1.0;
    // In double precision: frames read from a file may lie far apart, and their differences would
    // overflow an int.
    return (static_cast<double>(currentFrame) - segmentStart) / (static_cast<double>(keyFrameNo) - segmentStart);
}

String GetHolderType(PropertyHolder* holder)
{
    String type;
    if (holder) holder->GetPropertyValue("Type", type);
    return type;
}

KeyFramedHolder::KeyFramedHolder(const ValueSpec* specs, float* values, int count)
    : m_specs(specs), m_values(values), m_count(count)
{
}

// Linear, case-insensitive search over the name column chosen by IsAccumulated, returning -1 when
// nothing matches. A null name is skipped, so a value that has only one name can be reached only
// in that mode.
int KeyFramedHolder::FindValue(const String& name) const
{
    const bool accumulated = IsAccumulated();
    for (int i = 0; i < m_count; ++i) {
        const char* own = accumulated ? m_specs[i].accumName : m_specs[i].plainName;
        if (own && name.EqualsNoCase(own)) return i;
    }
    return -1;
}

bool KeyFramedHolder::GetPropertyValue(const String& name, String& value)
{
    // "Type" is matched with exact case before any value name, so it can never reach the value
    // table. Its text ("" or "Accum") is what KeyFramedInstance uses to tell plain holders from
    // accumulated ones.
    if (name == "Type") {
        value = m_type;
        return true;
    }
    const int index = FindValue(name);
    if (index < 0) return false;
    value = RealText(m_values[index]);
    return true;
}

bool KeyFramedHolder::SetPropertyValue(const String& name, const String& value)
{
    if (name == "Type") {
        m_type = value;
        return true;
    }
    const int index = FindValue(name);
    if (index < 0) return false;
    // ParseReal gives 0 for text that does not start with a number, so bad text stores 0.0 and
    // still reports success.
    m_values[index] = static_cast<float>(ParseReal(value));
    return true;
}

bool KeyFramedHolder::IsAccumulating(const String& name) const
{
    const int index = FindValue(name);
    // An unknown name counts as not accumulating.
    return index >= 0 && m_specs[index].accumulating;
}

Array<String> KeyFramedHolder::GetPropertyNames()
{
    Array<String> names;
    for (int i = 0; i < m_count; ++i) {
        const char* own = IsAccumulated() ? m_specs[i].accumName : m_specs[i].plainName;
        if (own) names.Add(own);
    }
    return names;
}

KeyFramedHolder* KeyFramedHolder::Peer(PropertyHolderForKeyFrame* other) const
{
    if (!other) return nullptr;
    // Only a holder of the very same class shares this value layout.
    if (other->GetClass() != GetClass()) return nullptr;
    return static_cast<KeyFramedHolder*>(other->FindInterface("KeyFramedHolder"));
}

void KeyFramedHolder::ApplyKeyFrame(Pointer<PropertyHolderForKeyFrame> target, int segmentStart, int currentFrame,
                                    int keyFrameNo)
{
    ApplyKeyFrameFraction(target, KeyFrameFraction(segmentStart, currentFrame, keyFrameNo));
}

void KeyFramedHolder::ApplyKeyFrameFraction(Pointer<PropertyHolderForKeyFrame> target, double t)
{
    KeyFramedHolder* peer = Peer(target);
    if (!peer) return;
    for (int i = 0; i < m_count; ++i) {
        const double mine = m_values[i];
        const double theirs = peer->m_values[i];
        // Accumulating values add a share of this holder's value: theirs 2, mine 4, t 0.5 gives 2
        // + 0.5 * 4 = 4. Other values move toward this holder's value: 2 + (4 - 2) * 0.5 = 3. The
        // peer is the same class, so index i means the same value in both holders.
        peer->m_values[i] =
            static_cast<float>(m_specs[i].accumulating ? theirs + t * mine : theirs + (mine - theirs) * t);
    }
}

void KeyFramedHolder::CopyValuesTo(Pointer<PropertyHolderForKeyFrame> other)
{
    KeyFramedHolder* peer = Peer(other);
    if (!peer) return;
    for (int i = 0; i < m_count; ++i) peer->m_values[i] = m_values[i];
}

// This changes this holder, not the other one, and only its accumulating values; AddAccumulating
// below undoes it exactly for the same peer values.
void KeyFramedHolder::SubtractAccumulating(Pointer<PropertyHolderForKeyFrame> other)
{
    KeyFramedHolder* peer = Peer(other);
    if (!peer) return;
    for (int i = 0; i < m_count; ++i) {
        if (m_specs[i].accumulating) m_values[i] -= peer->m_values[i];
    }
}

void KeyFramedHolder::AddAccumulating(Pointer<PropertyHolderForKeyFrame> other)
{
    KeyFramedHolder* peer = Peer(other);
    if (!peer) return;
    for (int i = 0; i < m_count; ++i) {
        if (m_specs[i].accumulating) m_values[i] += peer->m_values[i];
    }
}
