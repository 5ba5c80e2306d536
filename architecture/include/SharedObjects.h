// The shared-object registry: singletons published under a display name ("Player", "Time Line")
// and found again by that name, so that modules never hold one another's classes by type.
#pragma once

#include "TarnArray.h"
#include "TarnClass.h"

// An object that can be published in the registry under a fixed, human-readable name.
class TARN_EXPORT SharedObject : public virtual BaseObject {
    TARN_INTERFACE(SharedObject)
  public:
    // The display name the object is found by; fixed for a class.
    virtual String GetSharedObjectName() = 0;
};

// The process-wide pool, in order of publication. Not locked: used from the main thread only.
class TARN_EXPORT SharedObjects {
  public:
    virtual ~SharedObjects();

    // Publishes an object; the pool keeps a reference. Publishing twice keeps two entries; a null
    // object is not published.
    void AddObject(const Pointer<SharedObject>& object);
    // Withdraws every entry of this very object, keeping the order of the others.
    void RemoveObject(const Pointer<SharedObject>& object);
    // The first published object whose display name equals `name` byte for byte, or null.
    Pointer<SharedObject> GetObject(const String& name);
    // Withdraws everything; applications call it at shut-down before the plug-ins are unloaded.
    void ClearPool();

  private:
    friend SharedObjects& GetSharedObjects();
    SharedObjects() = default;
    SharedObjects(const SharedObjects&) = delete;
    SharedObjects& operator=(const SharedObjects&) = delete;

    Array<Pointer<SharedObject>> m_pool;
};

TARN_EXPORT SharedObjects& GetSharedObjects();

// The one way modules reach a published singleton: find it by display name and ask it for the
// interface I by I's own name. Null when nothing is published under the name or it lacks I.
template <class I>
Pointer<I> GetSharedInterface(const char* displayName)
{
    const Pointer<SharedObject> object = GetSharedObjects().GetObject(displayName);
    return Pointer<I>(InterfaceOf<I>(object));
}
