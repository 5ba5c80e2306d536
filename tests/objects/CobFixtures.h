// Fixtures for the model tests: small COB models made with the writer, and loading them from
// memory with the reader's messages recorded.
#pragma once

#include <string>
#include <vector>

#include "CobWriter.h"
#include "MemoryStream.h"
#include "QVObject.h"
#include "RecordingDebugger.h"

struct LoadedModel {
    Pointer<QVObject> model;
    bool loaded = false;
    std::vector<std::string> errors;
};

inline LoadedModel LoadBytes(const std::vector<unsigned char>& bytes, const char* name = "model.cob")
{
    RecordingDebugger* debugger = new RecordingDebugger;
    Pointer<Debugger> keep = debugger;
    LoadedModel result;
    result.model = new QVObject;
    result.loaded = result.model->LoadCOBFile(new MemoryStream(bytes), name, debugger);
    result.errors = debugger->m_errors;
    return result;
}

// A face over the given vertex indices, every corner on texture coordinate 0.
inline CobFace Face(std::vector<int32_t> vertices, int16_t material = 0, uint8_t flags = 0)
{
    CobFace face;
    face.flags = flags;
    face.material = material;
    for (int32_t v : vertices) face.corners.push_back({v, 0});
    return face;
}

// An axis-aligned cube of six quads around `center`, with half edge `half`.
inline CobPolygonObject Cube(int32_t id, int32_t parentId = 0, std::array<float, 3> center = {0, 0, 0},
                             float half = 1.0f)
{
    CobPolygonObject cube;
    cube.id = id;
    cube.parentId = parentId;
    cube.name = "Cube";
    cube.center = center;
    for (int i = 0; i < 8; ++i) {
        cube.vertices.push_back({center[0] + ((i & 1) ? half : -half), center[1] + ((i & 2) ? half : -half),
                                 center[2] + ((i & 4) ? half : -half)});
    }
    cube.texCoords = {{0, 0}};
    cube.faces = {Face({0, 2, 3, 1}), Face({4, 5, 7, 6}), Face({0, 1, 5, 4}),
                  Face({2, 6, 7, 3}), Face({0, 4, 6, 2}), Face({1, 3, 7, 5})};
    return cube;
}

// A square in the z = 0 plane from (x0, y0) to (x1, y1).
inline CobPolygonObject Square(int32_t id, float x0, float y0, float x1, float y1, int16_t material = 0)
{
    CobPolygonObject square;
    square.id = id;
    square.name = "Square";
    square.vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    square.texCoords = {{0, 0}};
    square.faces = {Face({0, 1, 2, 3}, material)};
    return square;
}

inline std::vector<unsigned char> Bytes(CobWriter& writer, bool end = true)
{
    if (end) writer.AddEnd();
    return writer.Bytes();
}

// Whether every triangle of the tree points inside its object's lists: what drawing relies on.
inline bool IndicesInside(const QVObject& object)
{
    const auto inside = [](int32_t index, size_t size) { return index >= 0 && size_t(index) < size; };
    for (const COBTriangle& t : object.GetTriangles()) {
        for (int c = 0; c < 3; ++c) {
            if (!inside(t.vertex[c], object.GetVertices().size()) ||
                !inside(t.texCoord[c], object.GetTexCoords().size()) ||
                !inside(t.normal[c], object.GetNormals().size())) {
                return false;
            }
        }
    }
    for (const Pointer<QVObject>& child : object.GetChildren()) {
        if (!IndicesInside(*child)) return false;
    }
    return true;
}
