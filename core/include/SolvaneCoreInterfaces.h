// SolvaneCoreInterfaces: sorts every plug-in class of every loaded module into the class lists
// the core works from (holders per kind of object, frame listeners, project-file owners).
#pragma once

#include "PluginInterfaces.h"
#include "TarnArray.h"

class TARN_EXPORT SolvaneCoreInterfaces : public virtual StaticInstancePlugin, public virtual RedirectInterfaces {
    TARN_SINGLE_INSTANCE_CLASS(SolvaneCoreInterfaces)
  public:
    // The lists, in the order an offered class is tested.
    enum ClassList {
        k3DObjects,     // "PropertyHolderFor3DObjects"
        kFrameScript,   // "PropertyHolderForFrameScript"
        kKeyFrame,      // "PropertyHolderForKeyFrame"
        kLight,         // "PropertyHolderForLight"
        kAllInstances,  // "PropertyHolderForAllInstances"
        kNotifyFrameChange,
        kOwnsFile,
        kClassListCount
    };

    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    void RedirectClass(const RTTIClass* cls) override;

    const Array<const RTTIClass*>& GetClassList(ClassList list) const { return m_lists[list]; }

  private:
    Array<const RTTIClass*> m_lists[kClassListCount];
};

// The initialised object, or null before Initialise and after Uninitialise.
TARN_EXPORT SolvaneCoreInterfaces* GetSolvaneCoreInterfaces();
