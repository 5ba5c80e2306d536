// QVObject: registration, life cycle, the tree's lookups and the placement accessors.
#include "QVObject.h"

#include <GL/gl.h>

#include "DiskFile.h"
#include "Tarn.h"

// Registers QVObject with Tarn and holds its life cycle, a depth-first search of the object tree
// by name, and the placement setters and getters. Loading always reads a COB file through the
// debugger Tarn supplies, from disk when no file is given; saving always returns false.
TARN_REGISTER_CLASS(QVObject, QV3DObject, QVObject);

extern "C" void Dummy() {}

QVObject::QVObject() = default;

QVObject::~QVObject()
{
    // Zero means no display list was ever compiled for this object.
    if (m_displayList) glDeleteLists(m_displayList, 1);
}

bool QVObject::LoadFromFile(Pointer<QVFile> file, const String& fileName)
{
    if (!file) file = new DiskFile;
    const CTPointer<Debugger> debugger = Tarn::GetDebugger();
    return LoadCOBFile(file, fileName, debugger);
}

bool QVObject::SaveToFile(Pointer<QVFile>, const String&)
{
    return false;
}

Pointer<QV3DObject> QVObject::FindObject(const String& name)
{
    // An object without a name never matches. This object is tested before its children, and the
    // first match found wins.
    if (!m_name.IsEmpty() && m_name.EqualsNoCase(name)) return Pointer<QV3DObject>(this);
    for (const Pointer<QVObject>& child : m_children) {
        Pointer<QV3DObject> found = child->FindObject(name);
        if (found) return found;
    }
    return nullptr;
}

String QVObject::GetName()
{
    return m_name;
}

void QVObject::SetCenter(Pointer<Float3> center)
{
    center->CopyTo(m_center);
}
void QVObject::SetAxisZ(Pointer<Float3> axisZ)
{
    axisZ->CopyTo(m_axisZ);
}
Pointer<Float3> QVObject::GetCenter()
{
    return new Float3(m_center);
}
Pointer<Float3> QVObject::GetAxisZ()
{
    return new Float3(m_axisZ);
}
void QVObject::SetRotation(Pointer<Float3> degrees)
{
    degrees->CopyTo(m_rotation);
}
Pointer<Float3> QVObject::GetRotation()
{
    return new Float3(m_rotation);
}
void QVObject::SetScale(Pointer<Float3> scale)
{
    scale->CopyTo(m_scale);
}
Pointer<Float3> QVObject::GetScale()
{
    return new Float3(m_scale);
}

bool QVObject::GetTexturePicture(int& width, int& height, const unsigned char*& pixels)
{
    // Only the first picture is reported. The pixels remain owned by that picture, as RGBA rows
    // stored bottom up.
    if (m_pictures.empty()) return false;
    const ModelImage& image = m_pictures.front()->GetImage();
    width = image.width;
    height = image.height;
    pixels = image.pixels.get();
    return true;
}
