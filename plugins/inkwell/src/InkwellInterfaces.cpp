/*
 * Keeps one process-wide pointer to the live instance. As classes are offered, it collects those
 * implementing PropertyHolder, and puts key-frame holders in a second list too. Uninitialise
 * clears the pointer only if it still points here.
 */
#include "InkwellInterfaces.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(InkwellInterfaces, StaticInstancePlugin, InkwellInterfaces, BasePlugin,
                                    RedirectInterfaces);

namespace {
InkwellInterfaces* g_current = nullptr;
}  // namespace

InkwellInterfaces* GetInkwellInterfaces()
{
    return g_current;
}

void InkwellInterfaces::Initialise()
{
    g_current = this;
}

void InkwellInterfaces::Uninitialise()
{
    if (g_current == this) g_current = nullptr;
}

void InkwellInterfaces::RedirectClass(const RTTIClass* cls)
{
    if (!cls->ImplementsInterface("PropertyHolder")) return;
    m_holderClasses.Add(cls);
    if (cls->ImplementsInterface("PropertyHolderForKeyFrame")) m_keyFrameHolderClasses.Add(cls);
}
