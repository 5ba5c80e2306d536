/*
 * Places a 3D instance with nine key-framed values. Translation and rotation accumulate and scale
 * does not, and an accumulated holder wraps the instance's drawing in a pushed model-view matrix.
 */
#include "TransformationProperties.h"

#include <GL/gl.h>

#include "FieldIO.h"

TARN_REGISTER_CLASS(TransformationProperties, BasePlugin, PropertyHolderForKeyFrame, PropertyHolder,
                    PropertyHolderFor3DObjects, TransformationProperties, Persistent, KeyFramedHolder);

namespace {
// The entries pair with m_values by position, so their order must follow the Value enum.
constexpr KeyFramedHolder::ValueSpec kSpecs[9] = {
    {"TranslateX", "AccumTranslateX", true}, {"TranslateY", "AccumTranslateY", true},
    {"TranslateZ", "AccumTranslateZ", true}, {"RotationX", "AccumRotationX", true},
    {"RotationY", "AccumRotationY", true},   {"RotationZ", "AccumRotationZ", true},
    {"ScaleX", "AccumScaleX", false},        {"ScaleY", "AccumScaleY", false},
    {"ScaleZ", "AccumScaleZ", false},
};
}  // namespace

TransformationProperties::TransformationProperties() : KeyFramedHolder(kSpecs, m_values, 9) {}

void TransformationProperties::PreRenderInstance(Instance*)
{
    // PostRenderInstance makes the same test, so each push is matched by exactly one pop.
    if (!IsAccumulated()) return;
    const float* v = m_values;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(v[kTranslateX], v[kTranslateY], v[kTranslateZ]);
    // The angles are in degrees. Under the fixed-function stack a vertex is scaled first, then
    // turned about Z, Y and X, then moved.
    glRotatef(v[kRotationX], 1.0f, 0.0f, 0.0f);
    glRotatef(v[kRotationY], 0.0f, 1.0f, 0.0f);
    glRotatef(v[kRotationZ], 0.0f, 0.0f, 1.0f);
    glScalef(v[kScaleX], v[kScaleY], v[kScaleZ]);
}

void TransformationProperties::PostRenderInstance(Instance*)
{
    if (!IsAccumulated()) return;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void TransformationProperties::WriteToFile(Pointer<QVFile> file)
{
    // The order here, nine floats then the type, must match the order LoadFromFile reads.
    for (float value : m_values) WriteFloat32(file, value);
    WriteString(file, m_type);
}

void TransformationProperties::LoadFromFile(Pointer<QVFile> file)
{
    for (float& value : m_values) value = ReadFloat32(file);
    ReadString(file, m_type);
}
