// Reference counting: BaseObject is the one counted root (inherited virtually, so an object with
// many interfaces has one count), Pointer<T> and CTPointer<T> are the counted references.
#pragma once

#include <atomic>
#include <cstdint>

#include "TarnExport.h"
#include "TarnRTTI.h"

class TARN_EXPORT BaseObject : public RTTI {
  public:
    static constexpr const char* kInterfaceName = "BaseObject";

    BaseObject() = default;
    // A copy is a new object: it starts uncounted, and assigning never touches the count.
    BaseObject(const BaseObject&) : RTTI() {}
    BaseObject& operator=(const BaseObject&) { return *this; }
    ~BaseObject() override = default;

    const RTTIClass* GetClass() const override;
    void* FindInterface(const char* name) const override;  // null for every name
    static void* rtti_CreateBaseObject(const char* interfaceName);
    static bool rtti_ImplementsInterfaceBaseObject(const char* interfaceName);

    // The count is atomic: the mouse-script picking thread takes and drops references to instances
    // that the user-interface thread holds too.
    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object when the count reaches exactly 0; a count below 0 destroys nothing.
    void Release()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int32_t GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

  private:
    std::atomic<int32_t> m_refCount{0};
};

// A counted reference. Assignment takes the new reference before dropping the old one.
template <class T>
class Pointer {
  public:
    Pointer() = default;
    Pointer(T* object) : m_p(object) { Acquire(); }
    Pointer(const Pointer& other) : m_p(other.m_p) { Acquire(); }
    template <class U>
    Pointer(const Pointer<U>& other) : m_p(static_cast<U*>(other))
    {
        Acquire();
    }
    ~Pointer() { Drop(); }

    Pointer& operator=(T* object)
    {
        T* old = m_p;
        m_p = object;
        Acquire();
        if (old) AsBase(old)->Release();
        return *this;
    }
    Pointer& operator=(const Pointer& other) { return *this = other.m_p; }

    operator T*() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    T* Get() const { return m_p; }
    bool IsNull() const { return m_p == nullptr; }

  private:
    static BaseObject* AsBase(T* p) { return static_cast<BaseObject*>(p); }
    void Acquire()
    {
        if (m_p) AsBase(m_p)->AddRef();
    }
    void Drop()
    {
        if (m_p) AsBase(m_p)->Release();
    }

    T* m_p = nullptr;
};

template <class T, class U>
bool operator==(const Pointer<T>& a, const Pointer<U>& b)
{
    return static_cast<const void*>(static_cast<T*>(a)) == static_cast<const void*>(static_cast<U*>(b));
}
template <class T, class U>
bool operator!=(const Pointer<T>& a, const Pointer<U>& b)
{
    return !(a == b);
}
template <class T>
bool operator==(const Pointer<T>& a, const T* b)
{
    return static_cast<T*>(a) == b;
}
template <class T>
bool operator==(const Pointer<T>& a, std::nullptr_t)
{
    return static_cast<T*>(a) == nullptr;
}

// The counted reference in which the framework hands out the process-wide debugger.
template <class T>
class CTPointer : public Pointer<T> {
  public:
    using Pointer<T>::Pointer;
    CTPointer(const Pointer<T>& other) : Pointer<T>(other) {}
};

// Asks an object for an interface by the interface's own name: InterfaceOf<CastList>(object).
template <class I>
I* InterfaceOf(const RTTI* object)
{
    return object ? static_cast<I*>(object->FindInterface(I::kInterfaceName)) : nullptr;
}
