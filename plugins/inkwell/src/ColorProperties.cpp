#include "ColorProperties.h"

#include <GL/gl.h>

#include "FieldIO.h"
#include "PropertyText.h"

TARN_REGISTER_CLASS(ColorProperties, BasePlugin, PropertyHolderFor3DObjects, PropertyHolder, PropertyHolderForText,
                    Persistent, ColorProperties);

namespace {
const char* const kNames[3] = {"Red", "Green", "Blue"};
}  // namespace

int ColorProperties::FindComponent(const String& name) const
{
    for (int i = 0; i < 3; ++i) {
        if (name.EqualsNoCase(kNames[i])) return i;
    }
    return -1;
}

bool ColorProperties::GetPropertyValue(const String& name, String& value)
{
    const int component = FindComponent(name);
    if (component < 0) return false;
    value = RealText(m_rgb[component]);
    return true;
}

bool ColorProperties::SetPropertyValue(const String& name, const String& value)
{
    const int component = FindComponent(name);
    if (component < 0) return false;
    m_rgb[component] = static_cast<float>(ParseReal(value));
    return true;
}

Array<String> ColorProperties::GetPropertyNames()
{
    Array<String> names;
    for (const char* name : kNames) names.Add(name);
    return names;
}

void ColorProperties::PreRenderInstance(Instance*)
{
    // Reading the colour before pushing it matters: Mesa's push can save a stale current colour
    // when a glColor call has not been flushed yet, and the matching pop then restores nothing.
    // The read flushes it.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    glPushAttrib(GL_CURRENT_BIT);
    glColor4f(m_rgb[kRed], m_rgb[kGreen], m_rgb[kBlue], current[3]);
}

void ColorProperties::PostRenderInstance(Instance*)
{
    glPopAttrib();
}

void ColorProperties::WriteToFile(Pointer<QVFile> file)
{
    WriteFloat32(file, m_rgb[kBlue]);
    WriteFloat32(file, m_rgb[kGreen]);
    WriteFloat32(file, m_rgb[kRed]);
}

void ColorProperties::LoadFromFile(Pointer<QVFile> file)
{
    m_rgb[kBlue] = ReadFloat32(file);
    m_rgb[kGreen] = ReadFloat32(file);
    m_rgb[kRed] = ReadFloat32(file);
}
