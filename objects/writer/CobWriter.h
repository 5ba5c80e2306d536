// CobWriter: writes binary Caligari COB files (version 00.01) with chosen objects, groups,
// materials (textured or not), the pictures they name, faces, holes and unknown chunks, and on purpose broken variants
// of them (another header, declared sizes that lie, indices outside the lists). Test fixtures, the fuzzing seeds, the
// benchmark model and the project's own model assets are all made with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The 32-byte file header.
struct CobHeader {
    std::string versionText = "Caligari V00.01";  // written as exactly 15 bytes
    char format = 'B';                            // 'B' binary, 'A' text
    std::string byteOrder = "LH";                 // "LH" little-endian, "HL" big-endian
};

// What every chunk header carries besides its type and data, and ways to make the chunk lie.
struct CobChunkOptions {
    int16_t majorVersion = 0;
    int16_t minorVersion = 0;
    std::string trailing;   // extra bytes after the known fields, counted in the size
    int32_t sizeDelta = 0;  // added to the true size when writing the size field
};

// The name, local axes and position matrix that PolH and Grou chunks share.
struct CobObjectFields {
    int32_t id = 0;
    int32_t parentId = 0;  // 0: no parent
    std::string name;
    int16_t duplicateCount = 0;
    std::array<float, 3> center = {0, 0, 0};
    std::array<float, 3> axisX = {1, 0, 0};
    std::array<float, 3> axisY = {0, 1, 0};
    std::array<float, 3> axisZ = {0, 0, 1};
    std::array<float, 12> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};  // 3 × 4, row by row
};

// One face: its corners as (vertex index, texture-coordinate index) pairs. A hole (flag 8)
// carries no material number.
struct CobFace {
    static constexpr uint8_t kHole = 8;
    uint8_t flags = 0;
    int16_t material = 0;
    std::vector<std::array<int32_t, 2>> corners;
};

struct CobPolygonObject : CobObjectFields {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<CobFace> faces;
};

// A Mat1 chunk: one material number of the object whose chunk id is `parentId`.
struct CobMaterial {
    int32_t id = 0;
    int32_t parentId = 0;
    int16_t number = 0;
    float red = 1, green = 1, blue = 1, opacity = 1;
    float ambient = 0.5f;  // the file's coefficient (0.5 draws without emission)
    float specular = 0;
    // The picture the material is textured with (the name of an image chunk); none when empty.
    // Only a textured material carries the coefficients and texture data after `specular`.
    std::string texture = {};
    bool repeat = true;  // tiled over the surface; false: clamped to its edges
};

class CobWriter {
  public:
    explicit CobWriter(const CobHeader& header = CobHeader());

    void AddPolygonObject(const CobPolygonObject& object, const CobChunkOptions& options = CobChunkOptions());
    void AddGroup(const CobObjectFields& group, const CobChunkOptions& options = CobChunkOptions());
    void AddMaterial(const CobMaterial& material, const CobChunkOptions& options = CobChunkOptions());
    // A picture (the bytes of its PNG or JPEG file) that materials name as their texture.
    void AddImage(int32_t id, const std::string& name, const std::string& bytes,
                  const CobChunkOptions& options = CobChunkOptions());
    // Any chunk at all, for the types the reader skips or for hand-made broken data.
    void AddChunk(const std::string& type, int32_t id, int32_t parentId, const std::string& data,
                  const CobChunkOptions& options = CobChunkOptions());
    void AddEnd();

    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    // Writes the bytes to `path`; false when the file could not be written completely.
    bool Save(const std::string& path) const;

  private:
    std::vector<unsigned char> m_bytes;
};

// A whole file of one closed solid in one colour: `triangles` index `vertices` and are listed
// counter-clockwise seen from outside; they are written clockwise, as COB faces run, so the reader
// gives them outward normals. The demo models and test stages are made this way.
CobWriter SolidModel(const std::string& name, const std::vector<std::array<float, 3>>& vertices,
                     const std::vector<std::array<int, 3>>& triangles, float red, float green, float blue);

// Appends little-endian fields to a chunk's data.
class CobData {
  public:
    CobData& Int8(uint8_t value);
    CobData& Int16(int16_t value);
    CobData& Int32(int32_t value);
    CobData& Float(float value);
    CobData& Text(const std::string& text);  // the characters only, no length or terminator
    const std::string& Bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
};
