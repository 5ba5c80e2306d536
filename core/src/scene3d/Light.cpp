/*
 * A light instance with its own key frame kind and a cast member that only draws an icon. Each
 * light gets a new LightCM on creation and on load, because its record holds only properties and
 * key frames. The icon model is shared through one global. LoadLightIconIfNeeded loads it from a
 * module resource, and ReleaseLightIcon, or the destruction of any LightCM, drops it.
 */
#include "Light.h"

#include <GL/gl.h>

#include "FieldIO.h"
#include "Lights.h"
#include "ModuleResources.h"
#include "QV3DObject.h"
#include "ResourceFile.h"
#include "SolvaneCoreInterfaces.h"
#include "Tarn.h"
#include "TarnException.h"

TARN_REGISTER_CLASS(Light, BasePlugin, Instance, HasProperties, Persistent, AllowsKeyFrames, KeyFramedInstance, Light);
TARN_REGISTER_CLASS(KeyFrameLight, KeyFrame, KeyFrameLight, HasProperties, Persistent);
TARN_REGISTER_CLASS(LightCM, BasePlugin, CastMember, Renderable, LightCM);

namespace {
// The icon model shared by every light, or null.
Pointer<QV3DObject> g_icon;
}  // namespace

void Light::InitialiseProperties()
{
    AddInstanceHolders();
    if (SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces()) {
        AddHolders(lists->GetClassList(SolvaneCoreInterfaces::kLight));
    }
    SetCastMember(new LightCM);
}

Pointer<KeyFrame> Light::CreateKeyFrame()
{
    return new KeyFrameLight;
}

void Light::WriteToFile(Pointer<QVFile> file)
{
    HasProperties::WriteToFile(file);
    WriteKeyFrameList(file);
}

void Light::LoadFromFile(Pointer<QVFile> file)
{
    HasProperties::LoadFromFile(file);
    SetCastMember(new LightCM);
    LoadKeyFrameList(file);
}

void KeyFrameLight::InitialiseProperties()
{
    InitialiseKeyFrameHolders("PropertyHolderForLight");
}

LightCM::~LightCM()
{
    // Destroying any one LightCM clears the shared icon for all lights until LoadLightIconIfNeeded
    // loads it again.
    g_icon = nullptr;
}

void LightCM::Render(Pointer<Instance>)
{
    // Draws nothing when PeekNextLightUnit gives 0. Otherwise it draws the icon with lighting off,
    // so the lights do not shade it, and then calls AdvanceLightUnit.
    if (!PeekNextLightUnit()) return;
    glDisable(GL_LIGHTING);
    if (g_icon) g_icon->Render();
    glEnable(GL_LIGHTING);
    AdvanceLightUnit();
}

void ReleaseLightIcon()
{
    g_icon = nullptr;
}

void LoadLightIconIfNeeded()
{
    // Loading is skipped while an icon is held or while Tarn::GetWindow() returns a window.
    if (g_icon || Tarn::GetWindow()) return;
    try {
        Pointer<QV3DObject> icon =
            static_cast<QV3DObject*>(RTTIClass::FindClass("QVObject")->CreateObject("QV3DObject"));
        Pointer<ResourceFile> resource = new ResourceFile;
        resource->SetModule(TarnOwnModuleHandle());
        // The icon is kept only when the load succeeds, so a failed load leaves g_icon null.
        if (icon && icon->LoadFromFile(Pointer<QVFile>(resource.Get()), "IDR_LIGHTCOB\nCOB")) g_icon = icon;
    } catch (Exception* e) {
        // Without the model library lights still light; only their icon is missing.
        const ExceptionGuard guard(e);
    }
}
