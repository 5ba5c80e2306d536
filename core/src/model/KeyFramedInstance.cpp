/*
 * Keeps an instance's key frames in a list sorted by frame number and computes animated property
 * values from them. Animate copies a plain holder's values into a target, then walks the key
 * frames in order. Each key frame blends its holder of the same class over the segment that starts
 * at the previous key frame, and the walk stops at the first key frame at or past the requested
 * frame. UpdateToFrame runs this from each plain holder into the later "Accum" holders of its
 * class, while AnimatedValuesAt runs it into a newly created object. Writing drops null entries,
 * and loading rebuilds the list in file order.
 */
#include "KeyFramedInstance.h"

#include "FieldIO.h"

// Returns the first holder of exactly this class. A null type accepts any type, while "" accepts
// only holders whose "Type" is empty, which includes holders that do not answer "Type" at all.
Pointer<PropertyHolderForKeyFrame> FindHolderOfClass(Array<Pointer<PropertyHolder>>& holders,
                                                     const RTTIClass* holderClass, const char* type)
{
    for (int i = 0; i < holders.GetSize(); ++i) {
        PropertyHolder* holder = holders[i];
        if (!holder || holder->GetClass() != holderClass) continue;
        if (type && GetHolderType(holder) != type) continue;
        return InterfaceOf<PropertyHolderForKeyFrame>(holder);
    }
    return nullptr;
}

Pointer<PropertyHolderForKeyFrame> KeyFramedInstance::FindPlainHolder(const RTTIClass* holderClass)
{
    return FindHolderOfClass(m_holders, holderClass, "");
}

// The list is sorted, so the first non-null match is the nearest key frame at or after the frame.
Pointer<KeyFrame> KeyFramedInstance::GetKeyFrameAtOrAfter(int frame)
{
    for (int i = 0; i < m_keyFrames.GetSize(); ++i) {
        if (m_keyFrames[i] && m_keyFrames[i]->GetFrameNo() >= frame) return m_keyFrames[i];
    }
    return nullptr;
}

// Keeps the list sorted and unique: an existing frame number returns the existing key frame
// unchanged, and otherwise the new one goes before the first larger number. Example: frames 5 and
// 20, adding 10, give insertAt 1 and the list 5, 10, 20.
Pointer<KeyFrame> KeyFramedInstance::AddKeyFrame(int frame)
{
    int insertAt = m_keyFrames.GetSize();
    for (int i = 0; i < m_keyFrames.GetSize(); ++i) {
        if (!m_keyFrames[i]) continue;
        if (m_keyFrames[i]->GetFrameNo() == frame) return m_keyFrames[i];
        if (m_keyFrames[i]->GetFrameNo() > frame) {
            insertAt = i;
            break;
        }
    }
    Pointer<KeyFrame> keyFrame = CreateKeyFrame();
    // If the key frame cannot be created, the list is left unchanged.
    if (!keyFrame) return nullptr;
    keyFrame->SetFrameNo(frame);
    keyFrame->SetInstance(this);
    // Its starting values are computed while it is not yet in the list.
    keyFrame->InitialiseProperties();
    keyFrame->AddEasingHolder();
    const int oldSize = m_keyFrames.GetSize();
    m_keyFrames.SetSize(oldSize + 1);
    // Shifts from the end down to insertAt so that no entry is overwritten before it has been
    // moved.
    for (int i = oldSize; i > insertAt; --i) m_keyFrames[i] = m_keyFrames[i - 1];
    m_keyFrames[insertAt] = keyFrame;
    return keyFrame;
}

// Removes only the first key frame with this number and does nothing when there is none.
void KeyFramedInstance::RemoveKeyFrame(int frame)
{
    for (int i = 0; i < m_keyFrames.GetSize(); ++i) {
        if (m_keyFrames[i] && m_keyFrames[i]->GetFrameNo() == frame) {
            const int last = m_keyFrames.GetSize() - 1;
            for (int j = i; j < last; ++j) m_keyFrames[j] = m_keyFrames[j + 1];
            m_keyFrames.SetSize(last);
            return;
        }
    }
}

void KeyFramedInstance::UpdateToFrame(int relativeFrame)
{
    for (int p = 0; p < m_holders.GetSize(); ++p) {
        auto* plain = InterfaceOf<PropertyHolderForKeyFrame>(m_holders[p]);
        if (!plain || GetHolderType(plain) != "") continue;
        const RTTIClass* cls = plain->GetClass();
        // Only "Accum" holders listed after their plain holder are animated. An "Accum" holder
        // that comes earlier in the list is never updated.
        for (int a = p + 1; a < m_holders.GetSize(); ++a) {
            PropertyHolder* later = m_holders[a];
            if (!later || later->GetClass() != cls || GetHolderType(later) != "Accum") continue;
            Animate(plain, InterfaceOf<PropertyHolderForKeyFrame>(later), relativeFrame);
        }
    }
}

Pointer<PropertyHolderForKeyFrame> KeyFramedInstance::AnimatedValuesAt(const RTTIClass* holderClass, int relativeFrame)
{
    const Pointer<PropertyHolderForKeyFrame> plain = FindPlainHolder(holderClass);
    if (!plain) return nullptr;
    // The new object is owned by the caller. It stays null, and no animation is done, if the class
    // cannot create it.
    Pointer<PropertyHolderForKeyFrame> values =
        static_cast<PropertyHolderForKeyFrame*>(holderClass->CreateObject("PropertyHolderForKeyFrame"));
    if (values) Animate(plain, values, relativeFrame);
    return values;
}

void KeyFramedInstance::Animate(PropertyHolderForKeyFrame* plain, Pointer<PropertyHolderForKeyFrame> target,
                                int relativeFrame)
{
    const RTTIClass* cls = plain->GetClass();
    plain->CopyValuesTo(target);
    // Key frames are sorted: each one applies to the segment after the one before it.
    int segmentStart = 1;
    for (int k = 0; k < m_keyFrames.GetSize(); ++k) {
        KeyFrame* keyFrame = m_keyFrames[k];
        if (!keyFrame || keyFrame->GetFrameNo() <= segmentStart) continue;
        Pointer<PropertyHolderForKeyFrame> holder = FindHolderOfClass(keyFrame->GetPropertyHolders(), cls, nullptr);
        if (holder) keyFrame->ApplyKeyFrame(holder, target, segmentStart, relativeFrame);
        if (keyFrame->GetFrameNo() >= relativeFrame) break;
        segmentStart = keyFrame->GetFrameNo();
    }
}

void KeyFramedInstance::WriteKeyFrameList(Pointer<QVFile> file)
{
    // Null entries are dropped from the list itself, so the count written matches the records that
    // follow it.
    m_keyFrames.RemoveAll(Pointer<KeyFrame>());
    WriteInt32(file, m_keyFrames.GetSize());
    for (int i = 0; i < m_keyFrames.GetSize(); ++i) m_keyFrames[i]->WriteToFile(file);
}

void KeyFramedInstance::LoadKeyFrameList(Pointer<QVFile> file)
{
    // Any earlier list is discarded. If a read throws, the key frames loaded before the failure
    // stay in the list.
    m_keyFrames.SetSize(0);
    // A key frame takes at least an empty holder list and its number.
    const int count = ReadRecordCount(file, 8);
    for (int i = 0; i < count; ++i) {
        Pointer<KeyFrame> keyFrame = CreateKeyFrame();
        if (!keyFrame) throw new Exception("Unable to create a key frame for '%s'", GetClass()->GetName().c_str());
        // The instance is set before loading so that the key frame is attached to this instance
        // while its record is read.
        keyFrame->SetInstance(this);
        keyFrame->LoadFromFile(file);
        m_keyFrames.SetSize(i + 1);
        m_keyFrames[i] = keyFrame;
    }
}
