// Instance3DScript: the mouse scripts of a 3D (or text) instance, run when the pointer enters the
// instance ("MouseIn"), leaves it ("MouseOut") or presses the left button on it ("MouseDown").
// The texts are compiled each time they run.
#pragma once

#include "Persistent.h"
#include "PluginInterfaces.h"
#include "PropertyHolderScript.h"

class TARN_EXPORT Instance3DScript : public virtual BasePlugin,
                                     public virtual PropertyHolderScript,
                                     public virtual Persistent,
                                     public virtual PropertyHolderFor3DObjects {
    TARN_CLASS(Instance3DScript)
  public:
    // "MouseIn", "MouseOut" and "MouseDown", each matched exactly.
    bool GetPropertyValue(const String& name, String& value) override;
    bool SetPropertyValue(const String& name, const String& value) override;
    Array<String> GetPropertyNames() override { return Array<String>(); }

    Array<String> GetScriptNames() override;

    // The mouse-down, mouse-in and mouse-out scripts, in that order.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    // The text stored under `name`, or null for a name this holder does not own.
    String* FindScript(const String& name);

    String m_mouseIn;
    String m_mouseOut;
    String m_mouseDown;
};
