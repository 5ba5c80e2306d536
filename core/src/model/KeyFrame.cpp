/*
 * Gives a key frame its frame number, property holders and one easing holder, and computes the
 * values a key frame carries when values accumulate. Writing drops linear easings; loading keeps
 * only the first easing read and adds a new one when none was read, so every loaded key frame has
 * exactly one. ApplyKeyFrame eases the segment fraction before handing it to a holder.
 * InitialiseProperties_ForAccumulated replays the owning instance's key frames to find the values
 * up to this frame.
 */
#include "KeyFrame.h"

#include "AllowsKeyFrames.h"
#include "FieldIO.h"
#include "KeyFrameEasing.h"
#include "KeyFramedInstance.h"
#include "SolvaneCoreInterfaces.h"

namespace {

KeyFrameEasing* AsEasing(PropertyHolder* holder)
{
    return holder ? InterfaceOf<KeyFrameEasing>(holder) : nullptr;
}

}  // namespace

void KeyFrame::WriteToFile(Pointer<QVFile> file)
{
    // A linear key frame is written as it was before key frames had easings.
    m_holders.RemoveAll(Pointer<PropertyHolder>());
    Array<Pointer<PropertyHolder>> written;
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        const KeyFrameEasing* easing = AsEasing(m_holders[i]);
        if (!easing || !easing->IsLinear()) written.Add(m_holders[i]);
    }
    WriteHolderList(file, written);
    // The frame number follows the holder list, which is the order LoadFromFile reads.
    WriteInt32(file, m_frameNo);
}

void KeyFrame::LoadFromFile(Pointer<QVFile> file)
{
    HasProperties::LoadFromFile(file);
    m_frameNo = ReadInt32(file);
    // A damaged file may name several easings: the first one is the key frame's, as it plays.
    Array<Pointer<PropertyHolder>> kept;
    bool seen = false;
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        // Every holder that is not an easing is kept; only a second or later easing is dropped.
        if (AsEasing(m_holders[i])) {
            if (seen) continue;
            seen = true;
        }
        kept.Add(m_holders[i]);
    }
    m_holders = kept;
    AddEasingHolder();
}

void KeyFrame::AddEasingHolder()
{
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        if (AsEasing(m_holders[i])) return;
    }
    // Added only when none exists, so repeated calls still leave a single easing.
    m_holders.Add(Pointer<PropertyHolder>(new KeyFrameEasing));
}

EasingCurve KeyFrame::GetEasing()
{
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        if (const KeyFrameEasing* easing = AsEasing(m_holders[i])) return easing->GetCurve();
    }
    // Without an easing holder a default-constructed curve is used.
    return EasingCurve();
}

void KeyFrame::ApplyKeyFrame(PropertyHolderForKeyFrame* holder, Pointer<PropertyHolderForKeyFrame> target,
                             int segmentStart, int currentFrame)
{
    const double t = KeyFrameFraction(segmentStart, currentFrame, m_frameNo);
    // EaseFraction returns exactly 0 and 1 at the segment ends, so holders reach the key frame
    // values exactly.
    holder->ApplyKeyFrameFraction(target, EaseFraction(GetEasing(), t));
}

void KeyFrame::InitialiseKeyFrameHolders(const char* marker)
{
    if (SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces()) {
        AddHoldersOf(lists->GetClassList(SolvaneCoreInterfaces::kKeyFrame), marker);
    }
    // Runs after the holders exist, since it replaces the values of each keyed holder.
    InitialiseProperties_ForAccumulated();
}

namespace {

Pointer<PropertyHolderForKeyFrame> NewHolderLike(PropertyHolder* holder)
{
    return static_cast<PropertyHolderForKeyFrame*>(holder->GetClass()->CreateObject("PropertyHolderForKeyFrame"));
}

}  // namespace

void KeyFrame::InitialiseProperties_ForAccumulated()
{
    auto* instance = m_instance ? InterfaceOf<KeyFramedInstance>(m_instance) : nullptr;
    // Without an owning key-framed instance the holders keep the values they have.
    if (!instance) return;
    const int n = m_frameNo;
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        auto* own = InterfaceOf<PropertyHolderForKeyFrame>(m_holders[i]);
        if (!own) continue;
        const RTTIClass* cls = own->GetClass();
        Pointer<PropertyHolderForKeyFrame> animated = NewHolderLike(own);
        Pointer<PropertyHolderForKeyFrame> before = NewHolderLike(own);
        if (!animated || !before) continue;
        Pointer<PropertyHolderForKeyFrame> following;
        Pointer<PropertyHolderForKeyFrame> base = instance->FindPlainHolder(cls);
        if (base) {
            base->CopyValuesTo(before);
            base->CopyValuesTo(animated);
            // Walk the animation up to n: `animated` ends as the values at n, `before` as the
            // values at the last key frame before n.
            const Array<Pointer<KeyFrame>>& keyFrames = instance->GetKeyFrames();
            int segmentStart = 1;
            for (int k = 0; k < keyFrames.GetSize(); ++k) {
                KeyFrame* keyFrame = keyFrames[k];
                // Key frames at or before the current segment start, including any at frame 1, are
                // skipped.
                if (!keyFrame || keyFrame->GetFrameNo() <= segmentStart) continue;
                Pointer<PropertyHolderForKeyFrame> holder = FindHolderOfClass(keyFrame->m_holders, cls, nullptr);
                if (holder) keyFrame->ApplyKeyFrame(holder, animated, segmentStart, n);
                // With key frames at 10 and 20 and n 15, frame 10 is applied, copied into before
                // and starts the next segment; frame 20 is then applied over 10 to 20 and becomes
                // following.
                if (keyFrame->GetFrameNo() >= n) {
                    following = holder;
                    break;
                }
                animated->CopyValuesTo(before);
                segmentStart = keyFrame->GetFrameNo();
            }
        }
        // own ends as animated less before, the change since the previous key frame, and that
        // change is then taken off the following key frame's holder.
        animated->SubtractAccumulating(before);
        animated->CopyValuesTo(own);
        if (following) following->SubtractAccumulating(animated);
    }
}
