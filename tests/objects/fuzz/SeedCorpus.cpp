// Writes the seed corpus of the COB reader's fuzzing target into a folder: small models that reach
// every chunk type and face kind, and broken variants of them, all made with the COB writer.
#include <cstdio>
#include <string>

#include "../CobFixtures.h"
#include "../PictureFixtures.h"

namespace {

// Closes the file even when the write fell short. It fails on an open, write or close failure,
// since buffered bytes may only fail to flush at fclose.
bool Save(const std::string& folder, const char* name, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// A group with two textured children, materials, a hole, short faces and skipped chunks.
CobWriter Scene()
{
    CobWriter writer;
    // A chunk placed ahead of the group, so that the reader meets a chunk it has to step over
    // before any object.
    writer.AddChunk("BitM", 0, 0, std::string(16, 'b'));
    CobObjectFields group;
    group.id = 1;
    group.name = "Group";
    group.duplicateCount = 2;
    group.center = {1, 2, 3};
    writer.AddGroup(group);
    CobPolygonObject cube = Cube(2, 1, {2, 0, 0});
    cube.texCoords = {{0, 0}, {1, 0}, {1, 1}};
    cube.faces.push_back(Face({0, 1, 2}, 0, CobFace::kHole));
    cube.faces.push_back(Face({0, 1}, 1));
    cube.faces.push_back(Face({0, 1, 2, 3, 4, 5}, 2));
    writer.AddPolygonObject(cube);
    // A two-byte chunk body placed between an object and the material that follows it.
    writer.AddChunk("Unit", 3, 2, "ab");
    CobMaterial material;
    material.id = 4;
    material.parentId = 2;
    material.number = 2;
    material.opacity = 0.5f;
    writer.AddMaterial(material);
    CobPolygonObject square = Square(5, 0, 0, 1, 1);
    square.parentId = 2;
    // An empty name, for a reader that has to cope with a nameless object.
    square.name = "";
    writer.AddPolygonObject(square);
    return writer;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s FOLDER\nWrites the COB reader's seed corpus into FOLDER.\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The &= keeps writing the remaining files after one fails, and the failure is reported once
    // at the end.
    bool saved = true;

    CobWriter scene = Scene();
    const std::vector<unsigned char> whole = Bytes(scene);
    saved &= Save(folder, "scene.cob", whole);
    // This assumes the scene encodes to at least 300 bytes, so that the iterator range stays
    // inside `whole`.
    saved &= Save(folder, "scene-cut.cob", std::vector<unsigned char>(whole.begin(), whole.begin() + 300));

    CobWriter cube;
    cube.AddPolygonObject(Cube(1));
    saved &= Save(folder, "cube.cob", Bytes(cube));

    CobWriter lies;
    CobChunkOptions shorter;
    // The two cubes differ in how their chunks are written: the first carries 12 extra bytes after
    // its body and the second has its size adjusted by -40.
    shorter.sizeDelta = -40;
    CobChunkOptions longer;
    longer.trailing = std::string(12, 'x');
    lies.AddPolygonObject(Cube(1), longer);
    lies.AddPolygonObject(Cube(2, 1), shorter);
    saved &= Save(folder, "sizes.cob", Bytes(lies));

    CobWriter indices;
    CobPolygonObject bad = Square(1, 0, 0, 1, 1);
    // Index 9 and index -1 reach outside the vertex list and test the reader's index checks.
    bad.faces.push_back(Face({0, 1, 9}));
    bad.faces.push_back(Face({-1, 0, 1}));
    indices.AddPolygonObject(bad);
    CobMaterial negative;
    negative.parentId = 1;
    negative.number = -1;
    indices.AddMaterial(negative);
    CobMaterial orphan;
    // Parent 42 names no object written to this file.
    orphan.parentId = 42;
    indices.AddMaterial(orphan);
    saved &= Save(folder, "indices.cob", Bytes(indices));

    // Two materials naming one picture, one naming a picture the file does not carry.
    CobWriter textured;
    CobPolygonObject square = Square(1, 0, 0, 1, 1);
    square.texCoords = {{0, 0}, {1, 0}, {1, 1}};
    textured.AddPolygonObject(square);
    for (int16_t number = 0; number < 3; ++number) {
        CobMaterial material;
        material.id = 10 + number;
        material.parentId = 1;
        material.number = number;
        // Numbers 0 and 1 share quarters.png and number 2 names lost.png. Only number 0 repeats.
        material.texture = number == 2 ? "lost.png" : "quarters.png";
        material.repeat = number == 0;
        textured.AddMaterial(material);
    }
    // Only quarters.png is carried, so lost.png finds no image chunk.
    textured.AddImage(20, "quarters.png", EncodePNG(2, 2, kQuarters));
    saved &= Save(folder, "textured.cob", Bytes(textured));

    // Exit 1 means a write failed and exit 2 means wrong usage.
    if (!saved) {
        std::fprintf(stderr, "%s: cannot write the corpus into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
