// The class registry: every class of every module is found and created by its name, and objects
// are asked for their interfaces by name. The language's own type information is never used.
#pragma once

#include "TarnExport.h"
#include "TarnString.h"

class RTTIClass;

// Abstract base of everything that can tell its class.
class TARN_EXPORT RTTI {
  public:
    virtual ~RTTI() = default;
    // The record of the object's class (the nearest registered base for unregistered classes).
    virtual const RTTIClass* GetClass() const = 0;
    // A pointer usable as the interface called `name`, or null. `name` must not be null.
    virtual void* FindInterface(const char* name) const = 0;
};

// One registered class. Records form one process-wide list, newest first.
class TARN_EXPORT RTTIClass {
  public:
    using CreateFunction = void* (*)(const char* interfaceName);
    using ImplementsFunction = bool (*)(const char* interfaceName);

    RTTIClass(String name, CreateFunction create, ImplementsFunction implements);
    ~RTTIClass();
    RTTIClass(const RTTIClass&) = delete;
    RTTIClass& operator=(const RTTIClass&) = delete;

    // The record registered last under exactly `name`; throws ClassNotFoundException* otherwise.
    static const RTTIClass* FindClass(String name);
    // Head of the registry list (the most recent registration), for walking every class.
    static const RTTIClass* GetFirst();
    const RTTIClass* GetNext() const { return m_pNext; }

    String GetName() const { return m_name; }
    // With a null name: a new object. With a name: the object's part answering it, or null.
    void* CreateObject(const char* interfaceName) const { return m_create(interfaceName); }
    bool ImplementsInterface(const char* interfaceName) const { return m_implements(interfaceName); }

  private:
    RTTIClass* m_pNext;
    String m_name;
    CreateFunction m_create;
    ImplementsFunction m_implements;
};

// Writes one line to the platform's debug output channel: standard error when TARN_TRACE=1 is set
// in the environment, nowhere otherwise. The registration trace and every Print go here.
TARN_EXPORT void DebugOutput(const char* text);
