// TextProperties: the string a text instance shows, as its "Text" property. Not animated.
#pragma once

#include "Persistent.h"
#include "PluginInterfaces.h"
#include "PropertyHolder.h"

class TextProperties : public virtual BasePlugin, public virtual PropertyHolderForText, public virtual Persistent {
    TARN_CLASS(TextProperties)
  public:
    bool GetPropertyValue(const String& name, String& value) override;
    bool SetPropertyValue(const String& name, const String& value) override;
    Array<String> GetPropertyNames() override;

    // The text as one string.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    String m_text;
};
