// The two failures of initialising singletons in dependency order. Thrown as pointers, deleted by
// the catcher; not registered (GetClass answers the record of Exception).
#pragma once

#include "PluginInterfaces.h"
#include "TarnException.h"

// No singleton answers a name that a singleton depends on.
class TARN_EXPORT DependencyNotFoundException : public Exception {
  public:
    DependencyNotFoundException(const String& className, const String& dependency);
};

// A singleton was met again while its own initialisation was under way. The description lists
// the chain of initialisations, outermost first, one tab-indented class name per line.
class TARN_EXPORT RecursiveDependencyException : public Exception {
  public:
    RecursiveDependencyException(const Pointer<StaticInstancePlugin>& plugin,
                                 const Array<Pointer<StaticInstancePlugin>>& initStack);
};
