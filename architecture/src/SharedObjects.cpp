/*
 * Holds one pool of shared objects, created on first use. Adding skips null pointers, and lookup
 * by shared-object name returns the first match. Clearing goes through ReleaseAll, so the objects'
 * destructors see an already empty pool.
 */
#include "SharedObjects.h"

#include "ReleaseAll.h"

SharedObjects& GetSharedObjects()
{
    static SharedObjects pool;
    return pool;
}

SharedObjects::~SharedObjects() = default;

void SharedObjects::AddObject(const Pointer<SharedObject>& object)
{
    if (object) m_pool.Add(object);
}

void SharedObjects::RemoveObject(const Pointer<SharedObject>& object)
{
    m_pool.RemoveAll(object);
}

Pointer<SharedObject> SharedObjects::GetObject(const String& name)
{
    for (int i = 0; i < m_pool.GetSize(); ++i) {
        const Pointer<SharedObject> object = m_pool[i];
        if (object->GetSharedObjectName() == name) return object;
    }
    return nullptr;
}

void SharedObjects::ClearPool()
{
    ReleaseAll(m_pool);
}
