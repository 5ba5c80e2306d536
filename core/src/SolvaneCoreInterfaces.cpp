/*
 * Sorts registered classes into lists by the interfaces they implement and publishes the single
 * initialised instance through GetSolvaneCoreInterfaces. Initialise sets that pointer, and
 * Uninitialise clears it only if it still points at this instance, then releases the light icon.
 */
#include "SolvaneCoreInterfaces.h"

#include "Light.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(SolvaneCoreInterfaces, SolvaneCoreInterfaces, BasePlugin, StaticInstancePlugin,
                                    RedirectInterfaces);

namespace {
SolvaneCoreInterfaces* g_initialised = nullptr;

// Indexed by list number, so this order must match the list constants such as kAllInstances and
// kKeyFrame.
const char* const kListNames[SolvaneCoreInterfaces::kClassListCount] = {
    "PropertyHolderFor3DObjects",
    "PropertyHolderForFrameScript",
    "PropertyHolderForKeyFrame",
    "PropertyHolderForLight",
    "PropertyHolderForAllInstances",
    "NotifyFrameChange",
    "OwnsFile",
};
}  // namespace

SolvaneCoreInterfaces* GetSolvaneCoreInterfaces()
{
    return g_initialised;
}

void SolvaneCoreInterfaces::Initialise()
{
    g_initialised = this;
}

void SolvaneCoreInterfaces::Uninitialise()
{
    if (g_initialised == this) g_initialised = nullptr;
    ReleaseLightIcon();
}

Array<String> SolvaneCoreInterfaces::GetDependencies()
{
    return Array<String>();
}

void SolvaneCoreInterfaces::RedirectClass(const RTTIClass* cls)
{
    for (int list = 0; list < kClassListCount; ++list) {
        // A class that implements several of these interfaces is added to each matching list.
        if (cls->ImplementsInterface(kListNames[list])) m_lists[list].Add(cls);
    }
}
