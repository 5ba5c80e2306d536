/*
 * Stores the three mouse scripts of a 3D instance as plain text under fixed keys. Property access
 * and persistence both reach them through FindScript, and nothing here compiles them.
 */
#include "Instance3DScript.h"

TARN_REGISTER_CLASS(Instance3DScript, BasePlugin, Instance3DScript, PropertyHolderFor3DObjects, PropertyHolder,
                    PropertyHolderScript, Persistent);

String* Instance3DScript::FindScript(const String& name)
{
    // The match is exact and case-sensitive, so "mousein" finds nothing and both accessors return
    // false.
    if (name == "MouseIn") return &m_mouseIn;
    if (name == "MouseOut") return &m_mouseOut;
    if (name == "MouseDown") return &m_mouseDown;
    return nullptr;
}

bool Instance3DScript::GetPropertyValue(const String& name, String& value)
{
    String* script = FindScript(name);
    if (!script) return false;
    value = *script;
    return true;
}

bool Instance3DScript::SetPropertyValue(const String& name, const String& value)
{
    String* script = FindScript(name);
    if (!script) return false;
    *script = value;
    return true;
}

Array<String> Instance3DScript::GetScriptNames()
{
    Array<String> names;
    names.Add("On Mouse In\nMouseIn");
    names.Add("On Mouse Out\nMouseOut");
    names.Add("On Mouse Down\nMouseDown");
    return names;
}

void Instance3DScript::WriteToFile(Pointer<QVFile> file)
{
    // The file order is down, in, out rather than the member order, and LoadFromFile must read in
    // this same order.
    WriteString(file, m_mouseDown);
    WriteString(file, m_mouseIn);
    WriteString(file, m_mouseOut);
}

void Instance3DScript::LoadFromFile(Pointer<QVFile> file)
{
    ReadString(file, m_mouseDown);
    ReadString(file, m_mouseIn);
    ReadString(file, m_mouseOut);
}
