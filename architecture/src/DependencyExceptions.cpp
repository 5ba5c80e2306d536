/*
 * Builds the descriptions of the two failures of initialising singletons: a dependency that no
 * singleton could provide, and a dependency circle, whose description names the offending class
 * and then each class on the initialisation stack passed in.
 */
#include "DependencyExceptions.h"

namespace {

String ClassNameOf(const Pointer<StaticInstancePlugin>& plugin)
{
    return plugin->GetClass()->GetName();
}

}  // namespace

DependencyNotFoundException::DependencyNotFoundException(const String& className, const String& dependency)
{
    SetDescription(String("Dependency '") + dependency + "' not found for '" + className +
                   "'!! Unable to load dependency!");
}

RecursiveDependencyException::RecursiveDependencyException(const Pointer<StaticInstancePlugin>& plugin,
                                                           const Array<Pointer<StaticInstancePlugin>>& initStack)
{
    String description = String("Static Instance Plugin '") + ClassNameOf(plugin) +
                         "' caused a recursive dependency exception. StaticInstancePlugin initialisation "
                         "stack follows:\n";
    // One tab-indented line per stack entry, in the stack's order; with stack [A, B] the
    // description ends "\tA\n\tB\n", and an empty stack leaves only the heading.
    for (int i = 0; i < initStack.GetSize(); ++i) description = description + "\t" + ClassNameOf(initStack[i]) + "\n";
    SetDescription(description);
}
