#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TarnClass.h"
#include "TarnException.h"
#include "TarnFormat.h"

namespace {

// The head of the one registry list of the process; constant-initialised, so it is valid before
// any module's records are constructed.
RTTIClass* g_registryRoot = nullptr;

// The debug channel is for developers watching the program work (modules loading, windows being
// made); like a debug channel nobody listens to by default, it stays quiet unless TARN_TRACE is set
// to something other than "0". Errors do not go through it.
bool TraceEnabled()
{
    const char* setting = std::getenv("TARN_TRACE");
    return setting && *setting && std::strcmp(setting, "0") != 0;
}

}  // namespace

void DebugOutput(const char* text)
{
    if (!TraceEnabled()) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

RTTIClass::RTTIClass(String name, CreateFunction create, ImplementsFunction implements)
    : m_pNext(g_registryRoot), m_name(name), m_create(create), m_implements(implements)
{
    g_registryRoot = this;
    if (!TraceEnabled()) return;
    if (m_pNext) {
        DebugOutput(Format("RTTI constructed: '%s', Next: '%s'\n", m_name.c_str(), m_pNext->m_name.c_str()));
    } else {
        DebugOutput(Format("RTTI constructed: '%s'\n", m_name.c_str()));
    }
}

RTTIClass::~RTTIClass()
{
    if (g_registryRoot == this) {
        g_registryRoot = m_pNext;
    } else {
        for (RTTIClass* record = g_registryRoot; record; record = record->m_pNext) {
            if (record->m_pNext == this) {
                record->m_pNext = m_pNext;
                break;
            }
        }
    }
    DebugOutput(Format("* RTTI destructed: '%s'\n", m_name.c_str()));
}

const RTTIClass* RTTIClass::FindClass(String name)
{
    for (const RTTIClass* record = g_registryRoot; record; record = record->m_pNext) {
        if (record->m_name == name) return record;
    }
    throw new ClassNotFoundException(name);
}

const RTTIClass* RTTIClass::GetFirst()
{
    return g_registryRoot;
}
