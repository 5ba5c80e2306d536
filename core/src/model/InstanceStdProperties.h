// InstanceStdProperties: the holder every instance has, with its name and frame range.
#pragma once

#include "Persistent.h"
#include "PluginInterfaces.h"
#include "PropertyHolder.h"

class TARN_EXPORT InstanceStdProperties : public virtual BasePlugin,
                                          public virtual PropertyHolderForAllInstances,
                                          public virtual Persistent {
    TARN_CLASS(InstanceStdProperties)
  public:
    bool GetPropertyValue(const String& name, String& value) override;
    bool SetPropertyValue(const String& name, const String& value) override;
    Array<String> GetPropertyNames() override;
    // The frame range as numbers, as the text of FrameStart and FrameStop reads.
    int GetFrameStart() const { return m_frameStart; }
    int GetFrameStop() const { return m_frameStop; }

    // FrameStart, FrameStop, then the instance name.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    String m_instanceName;
    // Set by whoever creates the instance before anything reads them.
    int32_t m_frameStart = 0;
    int32_t m_frameStop = 0;
};
