// Loads the core and the text module once for a test program, the way an application does (load,
// initialise, redirect), and unloads everything at the end. Helpers to make and read texts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AllowsKeyFrames.h"
#include "Instance.h"
#include "PluginEnvironment.h"
#include "PropertyText.h"

class InkwellPlugins : public PluginEnvironment {
  public:
    InkwellPlugins() : PluginEnvironment({AppPluginPath("SolvaneCore.so"), AppPluginPath("Inkwell.so")}) {}
};

// A new plug-in object of `className`, asked for interface I.
template <class I>
Pointer<I> CreatePlugin(const char* className)
{
    return InterfaceOf<I>(GetPluginManager().CreateDynamicPlugin(className));
}

// A fresh instance of `className` with its holders, and (for texts) its own member.
inline Pointer<Instance> NewInstance(const char* className)
{
    Pointer<Instance> instance = CreatePlugin<Instance>(className);
    if (std::string(className) == "TextInstance") instance->SetCastMember(CreatePlugin<CastMember>("TextCM"));
    instance->InitialiseProperties();
    return instance;
}

inline std::string Value(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

inline double Real(HasProperties* object, const char* name)
{
    return ParseReal(Value(object, name).c_str());
}

// The first holder of `object` of class `className` and type `type` ("" or "Accum"), or null.
inline Pointer<PropertyHolder> HolderOf(HasProperties* object, const char* className, const char* type = "")
{
    Array<Pointer<PropertyHolder>>& holders = object->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) {
        if (holders[i]->GetClass()->GetName() == className && GetHolderType(holders[i]) == type) return holders[i];
    }
    return nullptr;
}

inline void SetKeyFrame(Instance* instance, int frame, const char* name, const char* value)
{
    InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(frame)->SetPropertyValue(name, value);
}

inline void UpdateTo(Instance* instance, int relativeFrame)
{
    InterfaceOf<AllowsKeyFrames>(instance)->UpdateToFrame(relativeFrame);
}
