/*
 * Holds a text instance's single Text property as a string, matched by name without regard to
 * case. Any other name is refused with false. The file holds just that string.
 */
#include "TextProperties.h"

TARN_REGISTER_CLASS(TextProperties, BasePlugin, PropertyHolderForText, PropertyHolder, Persistent, TextProperties);

bool TextProperties::GetPropertyValue(const String& name, String& value)
{
    if (!name.EqualsNoCase("Text")) return false;
    value = m_text;
    return true;
}

bool TextProperties::SetPropertyValue(const String& name, const String& value)
{
    if (!name.EqualsNoCase("Text")) return false;
    m_text = value;
    return true;
}

Array<String> TextProperties::GetPropertyNames()
{
    Array<String> names;
    names.Add("Text");
    return names;
}

void TextProperties::WriteToFile(Pointer<QVFile> file)
{
    WriteString(file, m_text);
}

void TextProperties::LoadFromFile(Pointer<QVFile> file)
{
    ReadString(file, m_text);
}
