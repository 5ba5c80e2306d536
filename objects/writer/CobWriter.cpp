/*
 * Builds a binary model file in memory and writes it to disk. CobData accumulates little-endian
 * integers, IEEE floats and raw text into a byte string. Each Add method fills a CobData with one
 * record's payload and passes it to AddChunk, which prepends a fixed header and appends everything
 * to the writer's buffer in call order. The constructor writes a 32-byte text header first, AddEnd
 * appends a closing chunk, and Save dumps the buffer unchanged.
 */
#include "CobWriter.h"

#include <bit>
#include <cstdio>

#include "LittleEndian.h"

namespace {

// The name, axes and matrix fields of PolH and Grou chunks.
void AppendObjectFields(CobData& data, const CobObjectFields& fields)
{
    data.Int16(fields.duplicateCount).Int16(int16_t(fields.name.size())).Text(fields.name);
    // Center and the three axes are written as their floats in that order, then the matrix.
    for (const auto* vector : {&fields.center, &fields.axisX, &fields.axisY, &fields.axisZ}) {
        for (float value : *vector) data.Float(value);
    }
    for (float value : fields.matrix) data.Float(value);
}

}  // namespace

CobData& CobData::Int8(uint8_t value)
{
    m_bytes.push_back(char(value));
    return *this;
}

CobData& CobData::Int16(int16_t value)
{
    unsigned char bytes[2];
    // The unsigned cast keeps two's-complement bits, so -1 is stored as FF FF, low byte first.
    StoreLE16(bytes, uint16_t(value));
    m_bytes.append(reinterpret_cast<const char*>(bytes), 2);
    return *this;
}

CobData& CobData::Int32(int32_t value)
{
    unsigned char bytes[4];
    StoreLE32(bytes, uint32_t(value));
    m_bytes.append(reinterpret_cast<const char*>(bytes), 4);
    return *this;
}

CobData& CobData::Float(float value)
{
    // The float's bit pattern is stored unchanged; for example 1.0f (0x3F800000) becomes bytes 00
    // 00 80 3F.
    return Int32(std::bit_cast<int32_t>(value));
}

CobData& CobData::Text(const std::string& text)
{
    m_bytes += text;
    return *this;
}

CobWriter::CobWriter(const CobHeader& header)
{
    std::string text = header.versionText;
    // Pads or truncates the version to 15 characters so the format field always starts at offset
    // 15.
    text.resize(15, ' ');
    text += header.format;
    text += header.byteOrder;
    // Fixes the header at 31 characters; with the newline it is always 32 bytes.
    text.resize(31, ' ');
    text += '\n';
    m_bytes.assign(text.begin(), text.end());
}

void CobWriter::AddChunk(const std::string& type, int32_t id, int32_t parentId, const std::string& data,
                         const CobChunkOptions& options)
{
    std::string typeField = type;
    // The type tag is always exactly 4 bytes, space-padded or truncated.
    typeField.resize(4, ' ');
    // The header itself (20 bytes) is excluded from the size; for example 10 data bytes plus 2
    // trailing with delta 0 gives 12.
    const int32_t size = int32_t(data.size() + options.trailing.size()) + options.sizeDelta;
    CobData header;
    header.Text(typeField)
        .Int16(options.majorVersion)
        .Int16(options.minorVersion)
        .Int32(id)
        .Int32(parentId)
        .Int32(size);
    for (const std::string* part : {&header.Bytes(), &data, &options.trailing}) {
        m_bytes.insert(m_bytes.end(), part->begin(), part->end());
    }
}

void CobWriter::AddPolygonObject(const CobPolygonObject& object, const CobChunkOptions& options)
{
    CobData data;
    AppendObjectFields(data, object);
    data.Int32(int32_t(object.vertices.size()));
    for (const auto& v : object.vertices) data.Float(v[0]).Float(v[1]).Float(v[2]);
    data.Int32(int32_t(object.texCoords.size()));
    for (const auto& uv : object.texCoords) data.Float(uv[0]).Float(uv[1]);
    data.Int32(int32_t(object.faces.size()));
    for (const CobFace& face : object.faces) {
        data.Int8(face.flags).Int16(int16_t(face.corners.size()));
        // Hole faces carry no material index, so a reader must check the flags before reading it.
        if (!(face.flags & CobFace::kHole)) data.Int16(face.material);
        for (const auto& corner : face.corners) data.Int32(corner[0]).Int32(corner[1]);
    }
    AddChunk("PolH", object.id, object.parentId, data.Bytes(), options);
}

void CobWriter::AddGroup(const CobObjectFields& group, const CobChunkOptions& options)
{
    CobData data;
    AppendObjectFields(data, group);
    AddChunk("Grou", group.id, group.parentId, data.Bytes(), options);
}

void CobWriter::AddMaterial(const CobMaterial& material, const CobChunkOptions& options)
{
    CobData data;
    data.Int16(material.number).Int8(0).Int8(0).Int8(0);  // shader type, facet type, autofacet angle
    data.Float(material.red).Float(material.green).Float(material.blue).Float(material.opacity);
    data.Float(material.ambient).Float(material.specular);
    if (!material.texture.empty()) {
        // These fields and the texture block are written only when a texture is named; otherwise
        // the payload ends after specular.
        data.Float(0).Float(1);  // highlight exponent, refraction index
        data.Text("t:").Int8(material.repeat ? 2 : 0).Int16(int16_t(material.texture.size())).Text(material.texture);
        data.Float(0).Float(0).Float(1).Float(1);  // offsets and repeats along u and v
    }
    AddChunk("Mat1", material.id, material.parentId, data.Bytes(), options);
}

void CobWriter::AddImage(int32_t id, const std::string& name, const std::string& bytes, const CobChunkOptions& options)
{
    CobData data;
    // The image bytes have no length prefix; only the chunk size marks where they end.
    data.Int16(0).Int16(int16_t(name.size())).Text(name).Text(bytes);
    AddChunk("Imag", id, 0, data.Bytes(), options);
}

void CobWriter::AddEnd()
{
    AddChunk("END ", 0, 0, std::string());
}

bool CobWriter::Save(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
    // The file is closed even after a short write; success needs both the full write and a clean
    // close.
    return std::fclose(file) == 0 && written;
}

CobWriter SolidModel(const std::string& name, const std::vector<std::array<float, 3>>& vertices,
                     const std::vector<std::array<int, 3>>& triangles, float red, float green, float blue)
{
    CobPolygonObject object;
    object.id = 1;
    object.name = name;
    object.vertices = vertices;
    // A single (0, 0) texture coordinate is shared by every corner through index 0.
    object.texCoords = {{0, 0}};
    for (const auto& triangle : triangles) {
        CobFace face;
        // Corners are listed 0, 2, 1, which reverses each triangle's winding order.
        face.corners = {{triangle[0], 0}, {triangle[2], 0}, {triangle[1], 0}};
        object.faces.push_back(face);
    }
    CobMaterial material;
    material.id = 2;
    // This parent id must match the object's id 1 to attach the material to it.
    material.parentId = 1;
    material.red = red;
    material.green = green;
    material.blue = blue;
    CobWriter writer;
    writer.AddPolygonObject(object);
    writer.AddMaterial(material);
    writer.AddEnd();
    return writer;
}
