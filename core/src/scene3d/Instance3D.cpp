/*
 * An instance that places a 3D model cast member on the time line and animates it through key
 * frames of its own kind. It accepts only members of class "CastMember3D" and takes its property
 * holders from the 3D object class list. Its record is its properties, then its member's short
 * name, then its key frame list. On load, the name is resolved through the shared cast list.
 */
#include "Instance3D.h"

#include "FieldIO.h"
#include "SharedObjects.h"
#include "SolvaneCoreInterfaces.h"

TARN_REGISTER_CLASS(Instance3D, AllowsKeyFrames, Instance, HasProperties, Persistent, BasePlugin, KeyFramedInstance,
                    Instance3D);
TARN_REGISTER_CLASS(KeyFrame3D, KeyFrame, HasProperties, Persistent);

bool Instance3D::AcceptsCastMember(Pointer<CastMember> member)
{
    // Compares the exact class name, so no other class is accepted.
    return member && member->GetClass()->GetName() == "CastMember3D";
}

void Instance3D::InitialiseProperties()
{
    AddInstanceHolders();
    if (SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces()) {
        AddHolders(lists->GetClassList(SolvaneCoreInterfaces::k3DObjects));
    }
}

Pointer<KeyFrame> Instance3D::CreateKeyFrame()
{
    return new KeyFrame3D;
}

void Instance3D::WriteToFile(Pointer<QVFile> file)
{
    HasProperties::WriteToFile(file);
    // An instance without a member is written with an empty name and loads without one.
    Pointer<CastMember> member = GetCastMember();
    WriteString(file, member ? member->GetShortName() : String());
    WriteKeyFrameList(file);
}

void Instance3D::LoadFromFile(Pointer<QVFile> file)
{
    HasProperties::LoadFromFile(file);
    // Old key frames are dropped, and the fields are read in the order WriteToFile writes them.
    m_keyFrames.SetSize(0);
    String memberName;
    ReadString(file, memberName);
    Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    // A missing cast list or an unknown name leaves the instance without a member.
    SetCastMember(castList ? castList->FindCastMember(memberName) : nullptr);
    LoadKeyFrameList(file);
}

void KeyFrame3D::InitialiseProperties()
{
    InitialiseKeyFrameHolders("PropertyHolderFor3DObjects");
}
