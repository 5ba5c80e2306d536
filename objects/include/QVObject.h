// QVObject: the one model class of libQVObject.so, registered as "QVObject" and answering
// "QV3DObject" and "QVObject". Each object of a model's tree is a QVObject: the root is the one
// asked to load, the others are made by the reader for the file's PolH and Grou chunks.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "COBRecords.h"
#include "ModelTexture.h"
#include "QV3DObject.h"
#include "TarnDebugger.h"

class TARN_EXPORT QVObject : public virtual QV3DObject {
    TARN_CLASS(QVObject)
  public:
    QVObject();
    ~QVObject() override;
    QVObject(const QVObject&) = delete;
    QVObject& operator=(const QVObject&) = delete;

    bool LoadFromFile(Pointer<QVFile> file, const String& fileName) override;
    bool SaveToFile(Pointer<QVFile> file, const String& fileName) override;
    void Render() override;
    unsigned BuildDisplayList() override;
    Pointer<QV3DObject> FindObject(const String& name) override;
    String GetName() override;
    void SetCenter(Pointer<Float3> center) override;
    void SetAxisZ(Pointer<Float3> axisZ) override;
    Pointer<Float3> GetCenter() override;
    Pointer<Float3> GetAxisZ() override;
    void SetRotation(Pointer<Float3> degrees) override;
    Pointer<Float3> GetRotation() override;
    void SetScale(Pointer<Float3> scale) override;
    Pointer<Float3> GetScale() override;
    void SmoothNormals(float creaseAngle) override;
    bool GetTexturePicture(int& width, int& height, const unsigned char*& pixels) override;

    // Reads `fileName` through `file` into this object as the root. Never throws; problems go to
    // `debugger` (null drops them). True when the END chunk was reached; whatever was read before
    // a failure stays in the tree.
    bool LoadCOBFile(Pointer<QVFile> file, String fileName, Debugger* debugger);

    // What was read, for the tools and tests that inspect a model.
    const std::vector<Pointer<QVObject>>& GetChildren() const { return m_children; }
    QVObject* GetParent() const { return m_pParent; }
    const float* GetCenterValues() const { return m_center; }
    const std::vector<COBTexCoord>& GetTexCoords() const { return m_texCoords; }
    const std::vector<COBVertex>& GetVertices() const { return m_vertices; }
    const std::vector<COBVertex>& GetNormals() const { return m_normals; }
    const std::vector<COBMaterial>& GetMaterials() const { return m_materials; }
    const std::vector<COBTriangle>& GetTriangles() const { return m_triangles; }
    unsigned GetDisplayList() const { return m_displayList; }
    // The textures the Mat1 chunks name, by material number (shorter than the materials when the
    // last ones have none), and the pictures found for them (null where none could be used).
    const std::vector<COBMaterialTexture>& GetMaterialTextures() const { return m_materialTextures; }
    const std::vector<std::shared_ptr<ModelTexture>>& GetTextures() const { return m_textures; }
    // Of the root: every picture the tree is drawn with, each once, in the order first named.
    const std::vector<std::shared_ptr<ModelTexture>>& GetPictures() const { return m_pictures; }

  private:
    struct ReadContext;
    enum class ChunkResult { EndReached, Read, Skipped, Error };

    ChunkResult ProcessCOBChunk(const COBChunkHeader& header, ReadContext& context);
    ChunkResult ProcessCOBPolHChunk(const COBChunkHeader& header, QVObject* parent, ReadContext& context);
    ChunkResult ProcessCOBGrouChunk(const COBChunkHeader& header, QVObject* parent, ReadContext& context);
    ChunkResult ProcessCOBMat1Chunk(const COBChunkHeader& header, QVObject* parent, ReadContext& context);
    // The texture data after a material's coefficients, up to the chunk's end.
    static void ReadCOBMaterialTexture(QVObject* target, int16_t number, long chunkEnd, ReadContext& context);
    ChunkResult ProcessCOBImageChunk(const COBChunkHeader& header, ReadContext& context);
    // Gives every material that names a texture the picture of that name, decoded once.
    void FindCOBTextures(ReadContext& context);
    // The part shared by PolH and Grou: finds or makes the chunk's object and reads its name,
    // axes and position matrix. Null after an error (already reported).
    QVObject* StartCOBObject(const COBChunkHeader& header, QVObject* parent, float matrix[12], ReadContext& context);
    // The face list of a PolH chunk, into `object`'s triangles and flat normals.
    static bool ReadCOBFaces(QVObject* object, ReadContext& context);

    void DrawTriangles();
    // Makes the texture objects of the tree's pictures in the current context, so that recording
    // a display list only binds them.
    void PrepareTextures();

    std::vector<Pointer<QVObject>> m_children;
    QVObject* m_pParent = nullptr;
    unsigned m_displayList = 0;
    float m_center[3] = {0.0f, 0.0f, 0.0f};
    float m_axisX[3] = {1.0f, 0.0f, 0.0f};
    float m_axisY[3] = {0.0f, 1.0f, 0.0f};
    float m_axisZ[3] = {0.0f, 0.0f, 1.0f};
    float m_rotation[3] = {0.0f, 0.0f, 0.0f};
    float m_scale[3] = {1.0f, 1.0f, 1.0f};
    std::vector<COBTexCoord> m_texCoords;
    std::vector<COBVertex> m_vertices;
    std::vector<COBVertex> m_normals;
    std::vector<COBMaterial> m_materials;
    std::vector<COBTriangle> m_triangles;
    std::vector<COBMaterialTexture> m_materialTextures;
    std::vector<std::shared_ptr<ModelTexture>> m_textures;
    std::vector<std::shared_ptr<ModelTexture>> m_pictures;
    String m_name;
    bool m_compiling = false;
};

// The module's one exported function besides the class: takes nothing and does nothing.
extern "C" TARN_EXPORT void Dummy();
