/*
 * Gives instances a key-framed Alpha property and, while it is accumulated, uses it as the alpha
 * of the current OpenGL colour around each instance's rendering. The base gets the spec table and
 * m_alpha's address, and works on that field. Both render hooks test IsAccumulated, so the pop
 * happens only in the case that pushed.
 */
#include "AlphaProperties.h"

#include <GL/gl.h>

#include "FieldIO.h"

TARN_REGISTER_CLASS(AlphaProperties, AlphaProperties, BasePlugin, PropertyHolderFor3DObjects, PropertyHolder,
                    PropertyHolderForKeyFrame, PropertyHolderForText, Persistent, KeyFramedHolder);

namespace {
// Alpha is absolute: a key frame moves it towards its own value rather than adding to it.
constexpr KeyFramedHolder::ValueSpec kSpecs[1] = {{"Alpha", "AccumAlpha", false}};
}  // namespace

AlphaProperties::AlphaProperties() : KeyFramedHolder(kSpecs, &m_alpha, 1) {}

Array<String> AlphaProperties::GetPropertyNames()
{
    Array<String> names;
    names.Add("Alpha");
    return names;
}

void AlphaProperties::PreRenderInstance(Instance*)
{
    if (!IsAccumulated()) return;
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    glPushAttrib(GL_CURRENT_BIT);
    // The red, green and blue already current are kept and only alpha is replaced; the pushed
    // current bit brings the old colour back at the pop.
    glColor4f(current[0], current[1], current[2], m_alpha);
}

void AlphaProperties::PostRenderInstance(Instance*)
{
    if (IsAccumulated()) glPopAttrib();
}

void AlphaProperties::WriteToFile(Pointer<QVFile> file)
{
    WriteFloat32(file, m_alpha);
    WriteString(file, m_type);
}

void AlphaProperties::LoadFromFile(Pointer<QVFile> file)
{
    // Reads in the order WriteToFile writes: the float first, then the string.
    m_alpha = ReadFloat32(file);
    ReadString(file, m_type);
}
