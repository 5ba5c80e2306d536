/*
 * Keeps a one-frame instance that carries the frame-script holders. Loading restores the holders
 * and attaches a fresh DummyCM, and both frame setters pin start and stop to one frame.
 */
#include "FrameScript.h"

#include "DummyCM.h"
#include "SolvaneCoreInterfaces.h"

TARN_REGISTER_CLASS(FrameScript, Instance, FrameScript, HasProperties, Persistent, BasePlugin);

void FrameScript::InitialiseProperties()
{
    AddInstanceHolders();
    if (SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces()) {
        AddHoldersOf(lists->GetClassList(SolvaneCoreInterfaces::kFrameScript), nullptr);
    }
}

void FrameScript::LoadFromFile(Pointer<QVFile> file)
{
    HasProperties::LoadFromFile(file);
    SetCastMember(new DummyCM);
}

void FrameScript::SetFrameStart(int frame)
{
    Instance::SetFrameStart(frame);
    // Setting the start to 7 also sets the stop to 7.
    Instance::SetFrameStop(frame);
}

void FrameScript::SetFrameStop(int frame)
{
    Instance::SetFrameStop(frame);
    Instance::SetFrameStart(frame);
}
