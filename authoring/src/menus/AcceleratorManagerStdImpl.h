// AcceleratorManagerStdImpl: the "KBAccel Manager". Its tables are tried in registration order,
// so the plug-in initialised first keeps a key that two of them bind.
#pragma once

#include <vector>

#include "AcceleratorManager.h"
#include "PluginInterfaces.h"
#include "SharedObjects.h"

class QKeyEvent;

// One block of accelerator records as registered together. A table made from no records has no
// handle and never matches.
class TARN_EXPORT AcceleratorTable : public virtual BaseObject {
  public:
    AcceleratorTable(const AcceleratorEntry* entries, int count);
    bool HasHandle() const { return !m_entries.empty(); }
    // The record matching a key press, or null.
    const AcceleratorEntry* Match(const QKeyEvent& key) const;

  private:
    std::vector<AcceleratorEntry> m_entries;
};

class TARN_EXPORT AcceleratorManagerStdImpl : public virtual StaticInstancePlugin,
                                              public virtual SharedObject,
                                              public virtual AcceleratorManager {
    TARN_SINGLE_INSTANCE_CLASS(AcceleratorManagerStdImpl)
  public:
    void Initialise() override {}
    void Uninitialise() override { m_tables.SetSize(0); }
    Array<String> GetDependencies() override { return Array<String>(); }
    String GetSharedObjectName() override { return kAcceleratorManagerName; }

    void AddAccelerators(const AcceleratorEntry* entries, int count) override;
    bool TranslateAccelerators(QEvent* message) override;

  private:
    Array<Pointer<AcceleratorTable>> m_tables;  // in order of registration
};
