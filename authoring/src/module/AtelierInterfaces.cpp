/*
 * Keeps one current instance for GetAtelierInterfaces and sorts each offered class into lists by
 * the interfaces it implements.
 */
#include "AtelierInterfaces.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(AtelierInterfaces, StaticInstancePlugin, AtelierInterfaces, BasePlugin,
                                    RedirectInterfaces);

namespace {
AtelierInterfaces* g_current = nullptr;
}

AtelierInterfaces* GetAtelierInterfaces()
{
    return g_current;
}

void AtelierInterfaces::Initialise()
{
    g_current = this;
}

void AtelierInterfaces::Uninitialise()
{
    // Clears the global only if it still points here, so another instance's registration is kept.
    if (g_current == this) g_current = nullptr;
}

void AtelierInterfaces::RedirectClass(const RTTIClass* cls)
{
    if (!cls) return;
    // A class may enter several lists.
    if (cls->ImplementsInterface("InputEventHandler")) m_inputHandlers.Add(cls);
    // Appended at the end, keeping the order classes were offered.
    if (cls->ImplementsInterface("CastMember")) m_members.SetAt(m_members.GetSize(), cls);
    if (cls->ImplementsInterface("Instance")) m_instances.SetAt(m_instances.GetSize(), cls);
}
