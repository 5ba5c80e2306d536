/*
 * Builds text instances and their key frames from the holder classes InkwellInterfaces collected.
 * An instance takes the holders AddHolders picks for PropertyHolderForAllInstances, plus those
 * that place, script or belong to a text. A key frame makes the same choice from the key-frame
 * holders, without the script. Without InkwellInterfaces an instance gets no holders at all.
 */
#include "TextInstance.h"

#include "InkwellInterfaces.h"
#include "TextCM.h"

TARN_REGISTER_CLASS(TextInstance, BasePlugin, Instance, HasProperties, Persistent, AllowsKeyFrames, TextInstance,
                    KeyFramedInstance);
TARN_REGISTER_CLASS(KeyFrameText, KeyFrame, HasProperties, Persistent);

namespace {

// The classes of `classes` that place or script a text or belong to it, in their order.
Array<const RTTIClass*> TextHolderClasses(const Array<const RTTIClass*>& classes, bool withScript)
{
    Array<const RTTIClass*> chosen;
    for (int i = 0; i < classes.GetSize(); ++i) {
        const String name = classes[i]->GetName();
        if (name == "TransformationProperties" || (withScript && name == "Instance3DScript") ||
            classes[i]->ImplementsInterface("PropertyHolderForText")) {
            chosen.Add(classes[i]);
        }
    }
    return chosen;
}

}  // namespace

void TextInstance::InitialiseProperties()
{
    InkwellInterfaces* lists = GetInkwellInterfaces();
    if (!lists) return;
    AddHolders(lists->GetHolderClasses(), "PropertyHolderForAllInstances");
    AddHolders(TextHolderClasses(lists->GetHolderClasses(), true));
}

void TextInstance::LoadFromFile(Pointer<QVFile> file)
{
    HasProperties::LoadFromFile(file);
    // Key frames are cleared after the properties load, and a new TextCM becomes the cast member.
    m_keyFrames.SetSize(0);
    SetCastMember(new TextCM);
}

Pointer<KeyFrame> TextInstance::CreateKeyFrame()
{
    return new KeyFrameText;
}

void KeyFrameText::InitialiseProperties()
{
    if (InkwellInterfaces* lists = GetInkwellInterfaces()) {
        AddHoldersOf(TextHolderClasses(lists->GetKeyFrameHolderClasses(), false), nullptr);
    }
    // Runs even without InkwellInterfaces, so the accumulated-value setup happens whatever holders
    // were added.
    InitialiseProperties_ForAccumulated();
}
