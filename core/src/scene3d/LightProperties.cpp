/*
 * Holds a light's colour and position as six key-framed values. The colour values blend between
 * key frames, while the translations accumulate and add up across them. For an accumulated holder,
 * PreRenderInstance pushes state, moves the model-view matrix to the position and sets the next
 * light unit's colours, and PostRenderInstance pops what it pushed. Plain holders skip both. The
 * record is blue, green, red, then X, Y, Z as 32-bit reals, then the type text.
 */
#include "LightProperties.h"

#include <GL/gl.h>

#include "FieldIO.h"
#include "Lights.h"

TARN_REGISTER_CLASS(LightProperties, BasePlugin, Persistent, PropertyHolder, PropertyHolderForKeyFrame,
                    PropertyHolderForLight, LightProperties, KeyFramedHolder);

namespace {
// The accumulated red and green are addressable too ("AccumRed", "AccumGreen"), like the blue, so
// scripts and tests can read the whole animated colour.
constexpr KeyFramedHolder::ValueSpec kSpecs[6] = {
    {"Red", "AccumRed", false},
    {"Green", "AccumGreen", false},
    {"Blue", "AccumBlue", false},
    {"TranslateX", "AccumTranslateX", true},
    {"TranslateY", "AccumTranslateY", true},
    {"TranslateZ", "AccumTranslateZ", true},
};
}  // namespace

// The base keeps a pointer to this object's own m_values, so values set through property names
// change this array directly.
LightProperties::LightProperties() : KeyFramedHolder(kSpecs, m_values, 6) {}

// Replaces the base listing: only the plain colour names, in blue, green, red order, whatever the
// mode. The translations and accumulated names are not listed but can still be set and read by
// name.
Array<String> LightProperties::GetPropertyNames()
{
    Array<String> names;
    names.Add("Blue");
    names.Add("Green");
    names.Add("Red");
    return names;
}

void LightProperties::PreRenderInstance(Instance*)
{
    if (!IsAccumulated()) return;
    const float red = m_values[kRed], green = m_values[kGreen], blue = m_values[kBlue];
    const unsigned unit = PeekNextLightUnit();
    if (unit) glEnable(unit);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Saves the current colour that glColor4f changes below. PostRenderInstance pops it and the
    // matrix under the same IsAccumulated check, so each push has its pop.
    glPushAttrib(GL_CURRENT_BIT);
    glTranslatef(m_values[kTranslateX], m_values[kTranslateY], m_values[kTranslateZ]);
    if (unit) {
        // Ambient is 0.2 and specular 0.5 of the colour: red 1.0 gives ambient 0.2, diffuse 1.0
        // and specular 0.5. The position has w = 1 at the translated origin, so the light sits at
        // the animated point.
        const GLfloat ambient[4] = {0.2f * red, 0.2f * green, 0.2f * blue, 1.0f};
        const GLfloat diffuse[4] = {red, green, blue, 1.0f};
        const GLfloat specular[4] = {0.5f * red, 0.5f * green, 0.5f * blue, 1.0f};
        const GLfloat position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightfv(unit, GL_AMBIENT, ambient);
        glLightfv(unit, GL_DIFFUSE, diffuse);
        glLightfv(unit, GL_SPECULAR, specular);
        glLightfv(unit, GL_POSITION, position);
    }
    // Set even when no light unit is free, so the icon drawn next takes the light's colour.
    glColor4f(red, green, blue, 1.0f);
}

void LightProperties::PostRenderInstance(Instance*)
{
    if (!IsAccumulated()) return;
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void LightProperties::WriteToFile(Pointer<QVFile> file)
{
    // Blue comes first, unlike the index order, and LoadFromFile reads in the same order.
    WriteFloat32(file, m_values[kBlue]);
    WriteFloat32(file, m_values[kGreen]);
    WriteFloat32(file, m_values[kRed]);
    for (int i = kTranslateX; i <= kTranslateZ; ++i) WriteFloat32(file, m_values[i]);
    WriteString(file, m_type);
}

void LightProperties::LoadFromFile(Pointer<QVFile> file)
{
    m_values[kBlue] = ReadFloat32(file);
    m_values[kGreen] = ReadFloat32(file);
    m_values[kRed] = ReadFloat32(file);
    for (int i = kTranslateX; i <= kTranslateZ; ++i) m_values[i] = ReadFloat32(file);
    ReadString(file, m_type);
}
