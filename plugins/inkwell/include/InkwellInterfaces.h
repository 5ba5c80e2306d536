// InkwellInterfaces: the text module's view of every plug-in class of every loaded module. It
// keeps the holder classes, and among them the key-framed ones, in the order the plug-in manager
// shows them, so texts and their key frames can pick their holders from the whole system.
#pragma once

#include "PluginInterfaces.h"
#include "TarnArray.h"

class InkwellInterfaces : public virtual StaticInstancePlugin, public virtual RedirectInterfaces {
    TARN_SINGLE_INSTANCE_CLASS(InkwellInterfaces)
  public:
    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override { return Array<String>(); }
    // Every "PropertyHolder" class goes into the holder list, a key-framed one into both lists.
    void RedirectClass(const RTTIClass* cls) override;

    const Array<const RTTIClass*>& GetHolderClasses() const { return m_holderClasses; }
    const Array<const RTTIClass*>& GetKeyFrameHolderClasses() const { return m_keyFrameHolderClasses; }

  private:
    Array<const RTTIClass*> m_holderClasses;
    Array<const RTTIClass*> m_keyFrameHolderClasses;
};

// The initialised object, or null before Initialise and after Uninitialise.
InkwellInterfaces* GetInkwellInterfaces();
