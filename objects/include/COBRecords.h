// The plain records of a model read from a binary Caligari COB file: what one object of the tree
// holds, and the chunk header through which every part of the file is found.
#pragma once

#include <cstdint>
#include <string>

// A position or a normal.
struct COBVertex {
    float x, y, z;
};

struct COBTexCoord {
    float u, v;
};

// One material number of an object. `ambient` is kept as 2 × (the file's coefficient) − 1, the
// factor by which drawing turns the colour into emission.
struct COBMaterial {
    float red, green, blue, opacity;
    float ambient;
    float specular;
};

// The material that slots nobody filled stand for: opaque white, neither glowing nor shiny.
inline constexpr COBMaterial kDefaultCOBMaterial = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};

// The texture of a material, as the texture data of its Mat1 chunk names it ("t:" after the
// material's coefficients): a picture carried in the same file by an image chunk of that name.
struct COBMaterialTexture {
    std::string fileName;  // empty: the material has no texture
    bool repeat = true;    // false: clamped to the picture's edges
};

// The flag of the texture data that tiles the picture over the surface.
inline constexpr uint8_t kCOBTextureTile = 2;

// Indices into the object's vertices, texture coordinates, normals and materials.
struct COBTriangle {
    int32_t vertex[3];
    int32_t texCoord[3];
    int32_t normal[3];
    int32_t material;
};

// The 20 bytes in front of every chunk, read as one item.
struct COBChunkHeader {
    char type[4];
    int16_t majorVersion;
    int16_t minorVersion;
    int32_t id;
    int32_t parentId;
    int32_t size;  // bytes of chunk data after the header
};

// The chunk that carries a picture a material names: its name field (as PolH's), then the bytes of
// the picture's PNG or JPEG file up to the chunk's end. Readers that do not know it skip it whole.
inline constexpr char kCOBImageChunkType[5] = "Imag";

// The 32 bytes at the start of the file.
inline constexpr int kCOBHeaderSize = 32;
inline constexpr char kCOBVersionText[] = "Caligari V00.01";
inline constexpr int kCOBVersionLength = 15;
inline constexpr char kCOBBinaryLetter = 'B';
