// The interfaces through which the plug-in manager sees the classes of a plug-in module. A class is
// a plug-in when it answers "BasePlugin"; a singleton answers "StaticInstancePlugin" as well.
#pragma once

#include "TarnArray.h"
#include "TarnClass.h"

// Marker: the class is a plug-in and is recorded in its module's class list.
class TARN_EXPORT BasePlugin : public virtual BaseObject {
    TARN_INTERFACE(BasePlugin)
};

// A singleton created when its module is loaded and initialised once its dependencies are.
class TARN_EXPORT StaticInstancePlugin : public virtual BasePlugin {
    TARN_INTERFACE(StaticInstancePlugin)
  public:
    // Called once, after every dependency is initialised.
    virtual void Initialise() = 0;
    // Called at shut-down before the manager lets go: drop every reference to other counted objects,
    // so that releasing the singletons destroys every plug-in object while its module is loaded.
    virtual void Uninitialise() = 0;
    // Interface or class names that other singletons must answer, initialised before this one.
    virtual Array<String> GetDependencies() = 0;
};

// A plug-in that wants to see every plug-in class of every loaded module, to sort them into lists.
class TARN_EXPORT RedirectInterfaces : public virtual BaseObject {
    TARN_INTERFACE(RedirectInterfaces)
  public:
    // Receives one recorded plug-in class per call.
    virtual void RedirectClass(const RTTIClass* cls) = 0;
};
