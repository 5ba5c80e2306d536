// AtelierInterfaces: sorts the plug-in classes of every loaded module into the lists the authoring
// windows work from: input handlers for every view, member and instance kinds for the Insert menu
// and the cast list window. Lists keep the order classes were offered, so handlers of modules
// loaded earlier are asked first.
#pragma once

#include "PluginInterfaces.h"
#include "TarnArray.h"

class TARN_EXPORT AtelierInterfaces : public virtual StaticInstancePlugin, public virtual RedirectInterfaces {
    TARN_SINGLE_INSTANCE_CLASS(AtelierInterfaces)
  public:
    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override { return Array<String>(); }
    void RedirectClass(const RTTIClass* cls) override;

    const Array<const RTTIClass*>& GetInputHandlerClasses() const { return m_inputHandlers; }
    const Array<const RTTIClass*>& GetMemberClasses() const { return m_members; }
    const Array<const RTTIClass*>& GetInstanceClasses() const { return m_instances; }

  private:
    Array<const RTTIClass*> m_inputHandlers;  // "InputEventHandler"
    Array<const RTTIClass*> m_members;        // "CastMember"
    Array<const RTTIClass*> m_instances;      // "Instance"
};

// The initialised object, or null before Initialise and after Uninitialise.
TARN_EXPORT AtelierInterfaces* GetAtelierInterfaces();
