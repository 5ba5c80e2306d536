#include "KeyFrame.h"

#include "AllowsKeyFrames.h"
#include "FieldIO.h"
#include "KeyFramedInstance.h"
#include "SolvaneCoreInterfaces.h"

void KeyFrame::WriteToFile(Pointer<QVFile> file)
{
    HasProperties::WriteToFile(file);
    WriteInt32(file, m_frameNo);
}

void KeyFrame::LoadFromFile(Pointer<QVFile> file)
{
    HasProperties::LoadFromFile(file);
    m_frameNo = ReadInt32(file);
}

void KeyFrame::InitialiseKeyFrameHolders(const char* marker)
{
    if (SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces()) {
        AddHoldersOf(lists->GetClassList(SolvaneCoreInterfaces::kKeyFrame), marker);
    }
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
                if (!keyFrame || keyFrame->GetFrameNo() <= segmentStart) continue;
                Pointer<PropertyHolderForKeyFrame> holder = FindHolderOfClass(keyFrame->m_holders, cls, nullptr);
                if (holder) holder->ApplyKeyFrame(animated, segmentStart, n, keyFrame->GetFrameNo());
                if (keyFrame->GetFrameNo() >= n) {
                    following = holder;
                    break;
                }
                animated->CopyValuesTo(before);
                segmentStart = keyFrame->GetFrameNo();
            }
        }
        animated->SubtractAccumulating(before);
        animated->CopyValuesTo(own);
        if (following) following->SubtractAccumulating(animated);
    }
}
