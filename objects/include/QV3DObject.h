// QV3DObject: a 3D model that reads itself from a binary COB file, smooths its normals and draws
// itself with OpenGL as a tree of objects, each inside its parent's transformation. The core
// creates models by the class name "QVObject" and talks to them only through this interface.
#pragma once

#include "QVFile.h"
#include "TarnClass.h"
#include "TarnFloat3.h"

class TARN_EXPORT QV3DObject : public virtual BaseObject {
    TARN_INTERFACE(QV3DObject)
  public:
    // 0: reads a COB file into this object as the root; a null file reads from disk. What the
    // object held before is not cleared. True when the whole file was read.
    virtual bool LoadFromFile(Pointer<QVFile> file, const String& fileName) = 0;
    // 1: models are never written back; always false.
    virtual bool SaveToFile(Pointer<QVFile> file, const String& fileName) = 0;
    // 2: draws the object and its descendants in the current context; blending is off afterwards.
    virtual void Render() = 0;
    // 3: records display lists for the tree once; this object's list name, 0 when it has none.
    virtual unsigned BuildDisplayList() = 0;
    // 4: this object or the first descendant (depth first) named `name`, ignoring case; or null.
    virtual Pointer<QV3DObject> FindObject(const String& name) = 0;
    // 5: the object's name, empty when it has none.
    virtual String GetName() = 0;
    // 6-13: the placement applied around the object's geometry (and its list) when drawn.
    virtual void SetCenter(Pointer<Float3> center) = 0;
    virtual void SetAxisZ(Pointer<Float3> axisZ) = 0;
    virtual Pointer<Float3> GetCenter() = 0;
    virtual Pointer<Float3> GetAxisZ() = 0;
    virtual void SetRotation(Pointer<Float3> degrees) = 0;
    virtual Pointer<Float3> GetRotation() = 0;
    virtual void SetScale(Pointer<Float3> scale) = 0;
    virtual Pointer<Float3> GetScale() = 0;
    // 14: recomputes the normals, averaging across edges flatter than `creaseAngle` degrees,
    // for this object and every descendant.
    virtual void SmoothNormals(float creaseAngle) = 0;
    // 15: the first picture the model is textured with, 8-bit RGBA with its rows bottom up, for
    // showing the model in lists; false when it has none. The pixels live as long as the model.
    virtual bool GetTexturePicture(int& width, int& height, const unsigned char*& pixels) = 0;
};
