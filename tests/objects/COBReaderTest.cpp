/*
 * Checks the COB model reader against byte streams built in memory by CobWriter and loaded through
 * LoadBytes, which records every message the reader reports. Cases cover header checks, the
 * turning of polygon faces into triangles and normals, names, object nesting and centres, material
 * lists, and the skipping of unknown chunks. The rest are damaged or inconsistent files. Each case
 * checks whether loading succeeded, the exact messages in order, and the triangles that remain.
 * IndicesInside confirms that every surviving triangle points inside its object's lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>

#include "CobFixtures.h"

namespace {

using ::testing::ElementsAre;

// Expected whenever the stream ends before an END chunk; "model.cob" is LoadBytes's default name.
const char kEOF[] = "COB file error: EOF reached before END chunk model.cob\n";

std::vector<unsigned char> HeaderOnly(const CobHeader& header)
{
    // The writer adds no chunks and, without Bytes(writer), no END chunk either.
    CobWriter writer(header);
    return writer.Bytes();
}

}  // namespace

TEST(COBReader, HeaderChecksRefuseWithTheirMessages)
{
    CobHeader text;
    text.format = 'A';
    CobHeader newer;
    newer.versionText = "Caligari V00.05";
    std::vector<unsigned char> cut = HeaderOnly(CobHeader());
    // Cutting the header to 31 bytes leaves it one byte short of complete, as
    // FileCutAtAnyByteIsRefusedCleanly shows by starting its cuts at 32.
    cut.resize(31);
    const struct {
        std::vector<unsigned char> bytes;
        const char* message;
    } cases[] = {
        {cut, "Abnormal COB file header termination model.cob\n"},
        {HeaderOnly(newer), "Not a version 00.01 Caligari COB file model.cob\n"},
        {HeaderOnly(text), "Not a binary COB file model.cob\n"},
        {HeaderOnly(CobHeader()), kEOF},  // no END chunk
    };
    // Each bad header yields exactly one message; the intact header fails only on the missing END
    // chunk.
    for (const auto& c : cases) {
        const LoadedModel result = LoadBytes(c.bytes);
        EXPECT_FALSE(result.loaded) << c.message;
        EXPECT_THAT(result.errors, ElementsAre(c.message));
    }
}

TEST(COBReader, BigEndianMarkIsStillReadLittleEndian)
{
    CobHeader header;
    header.byteOrder = "HL";
    CobWriter writer(header);
    writer.AddPolygonObject(Square(1, 0, 0, 2, 3));
    const LoadedModel result = LoadBytes(Bytes(writer));
    EXPECT_TRUE(result.loaded);
    EXPECT_TRUE(result.errors.empty());
    // Vertex 2 of Square(1, 0, 0, 2, 3) is (2, 3, 0). Reading y as 3 shows the "HL" mark does not
    // swap the bytes.
    EXPECT_EQ(result.model->GetVertices()[2].y, 3.0f);
}

TEST(COBReader, QuadBecomesAFlippedFanWithOneNormal)
{
    CobWriter writer;
    CobPolygonObject quad = Square(1, 0, 0, 1, 1, 5);
    quad.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.faces[0].corners = {{0, 3}, {1, 2}, {2, 1}, {3, 0}};
    writer.AddPolygonObject(quad);
    const LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    const auto& t = result.model->GetTriangles();
    ASSERT_EQ(t.size(), 2u);
    // The fan is flipped: triangle i takes corners 0, i + 2, i + 1. Corners 0, 2, 1 carry vertices
    // 0, 2, 1 and texture coordinates 3, 1, 2. Corners 0, 3, 2 carry vertices 0, 3, 2 and texture
    // coordinates 3, 0, 1.
    EXPECT_THAT(t[0].vertex, ElementsAre(0, 2, 1));
    EXPECT_THAT(t[0].texCoord, ElementsAre(3, 1, 2));
    EXPECT_THAT(t[1].vertex, ElementsAre(0, 3, 2));
    EXPECT_THAT(t[1].texCoord, ElementsAre(3, 0, 1));
    EXPECT_THAT(t[0].normal, ElementsAre(0, 0, 0));
    EXPECT_THAT(t[1].normal, ElementsAre(0, 0, 0));
    EXPECT_EQ(t[0].material, 5);
    EXPECT_EQ(t[1].material, 5);
    // The whole quad gets one normal, entry 0, shared by every corner of both triangles.
    ASSERT_EQ(result.model->GetNormals().size(), 1u);
    // (A − B) × (B − C) for (p0, p2, p1) of a counter-clockwise square points down the z axis.
    const COBVertex n = result.model->GetNormals()[0];
    // With p0 = (0, 0, 0), p2 = (1, 1, 0) and p1 = (1, 0, 0): (−1, −1, 0) × (0, 1, 0) = (0, 0,
    // −1).
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, -1.0f);
}

TEST(COBReader, CubeHasSixNormalsAndEveryObjectItsOwnList)
{
    CobWriter writer;
    writer.AddPolygonObject(Cube(1));
    // Parent 1 makes this cube a child of the first one.
    writer.AddPolygonObject(Cube(2, 1, {4, 0, 0}));
    const LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    ASSERT_EQ(result.model->GetChildren().size(), 1u);
    const QVObject& child = *result.model->GetChildren()[0];
    for (const QVObject* object : std::vector<const QVObject*>{result.model.Get(), &child}) {
        EXPECT_EQ(object->GetTriangles().size(), 12u);
        // Six normals per object, not twelve in one list, shows that each object builds its own
        // list.
        ASSERT_EQ(object->GetNormals().size(), 6u);
        for (const COBVertex& n : object->GetNormals()) {
            // Every normal is an axis-aligned unit vector, so its absolute components sum to 1.
            EXPECT_EQ(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f);
        }
    }
}

TEST(COBReader, FacesOfFewerThanThreeVerticesAreSkippedAndLaterFacesRead)
{
    CobWriter writer;
    CobPolygonObject object = Square(1, 0, 0, 1, 1, 1);
    object.faces = {Face({0, 1}, 1), Face({3}, 2), Face({0, 1, 2, 3}, 3)};
    writer.AddPolygonObject(object);
    const LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    const auto& t = result.model->GetTriangles();
    // The two- and one-vertex faces add nothing, and both triangles come from the third face.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_THAT(t[1].vertex, ElementsAre(0, 3, 2));
    // The third face's material 3 survives the skipped faces before it.
    EXPECT_EQ(t[1].material, 3);
}

TEST(COBReader, NamesTakeTheDuplicateCountAsSuffix)
{
    const struct {
        const char* name;
        int16_t duplicates;
        const char* expected;
    } cases[] = {
        {"Sphere", 1, "Sphere,1"}, {"", 0, "NoName"}, {"", 3, "NoName,3"}, {"Cube", 2, "Cube,2"}, {"Cube", -1, "Cube"}};
    for (const auto& c : cases) {
        CobWriter writer;
        CobPolygonObject object = Square(1, 0, 0, 1, 1);
        object.name = c.name;
        object.duplicateCount = c.duplicates;
        writer.AddPolygonObject(object);
        const LoadedModel result = LoadBytes(Bytes(writer));
        EXPECT_STREQ(result.model->GetName(), c.expected);
    }
}

TEST(COBReader, CentersAreKeptRelativeToTheParentAndVerticesToTheirObject)
{
    CobWriter writer;
    CobObjectFields group;
    group.id = 1;
    group.name = "Group";
    group.center = {2, 0, 0};
    writer.AddGroup(group);
    CobPolygonObject child = Square(2, 5, 0, 7, 1);
    child.parentId = 1;
    child.center = {5, 0, 0};
    child.vertices[0] = {1, 0, 0};
    child.matrix[3] = 5;  // the position matrix moves x by 5: (1, 0, 0) is at world (6, 0, 0)
    writer.AddPolygonObject(child);
    CobPolygonObject grandchild = Square(3, 9, 0, 10, 1);
    grandchild.parentId = 2;
    grandchild.center = {9, 0, 0};
    writer.AddPolygonObject(grandchild);
    const LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    const QVObject& c = *result.model->GetChildren()[0];
    const QVObject& g = *c.GetChildren()[0];
    // The group has no parent, so it is read into the root and keeps its centre 2.
    EXPECT_EQ(result.model->GetCenterValues()[0], 2.0f);
    // The child's file centre 5, taken relative to its parent's 2, gives 3. The grandchild's 9,
    // relative to 5, gives 4.
    EXPECT_EQ(c.GetCenterValues()[0], 3.0f);
    EXPECT_EQ(g.GetCenterValues()[0], 4.0f);
    // Vertex (1, 0, 0) sits at world 6 through the matrix, and relative to the child's centre 5
    // that is 1.
    EXPECT_EQ(c.GetVertices()[0].x, 1.0f);
    EXPECT_EQ(g.GetVertices()[1].x, 1.0f);  // world 10 relative to its file center 9
    EXPECT_EQ(g.GetParent(), &c);
}

TEST(COBReader, MaterialNumbersGrowTheListWithDefaultsBetween)
{
    CobWriter writer;
    writer.AddPolygonObject(Square(7, 0, 0, 1, 1));
    CobMaterial material;
    material.id = 8;
    material.parentId = 7;
    material.number = 3;
    material.red = 0.25f;
    material.green = 0.5f;
    material.blue = 0.75f;
    material.opacity = 0.5f;
    material.ambient = 0.1f;
    material.specular = 0.3f;
    writer.AddMaterial(material);
    // The second material keeps the same parent and asks for number 1, which is inside the list
    // that number 3 already grew.
    material.number = 1;
    material.red = 0.125f;
    writer.AddMaterial(material);
    const LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    const auto& m = result.model->GetMaterials();
    // Number 3 grows the list to four entries; 0 and 2 stay defaults, and 1 is filled later.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[3].red, 0.25f);
    EXPECT_EQ(m[3].green, 0.5f);
    EXPECT_EQ(m[3].blue, 0.75f);
    EXPECT_EQ(m[3].opacity, 0.5f);
    // Ambient is stored as 2a − 1, so the file's 0.1 becomes −0.8; specular is kept as written.
    EXPECT_EQ(m[3].ambient, 2 * 0.1f - 1);
    EXPECT_EQ(m[3].specular, 0.3f);
    EXPECT_EQ(m[1].red, 0.125f);
    for (int unfilled : {0, 2}) {
        EXPECT_EQ(m[unfilled].red, 1.0f);
        EXPECT_EQ(m[unfilled].opacity, 1.0f);
        EXPECT_EQ(m[unfilled].ambient, 0.0f);
        EXPECT_EQ(m[unfilled].specular, 0.0f);
    }
}

TEST(COBReader, UnknownAndLongerChunksAreSkippedQuietly)
{
    CobWriter writer;
    // An unknown chunk type is passed over by its declared size without a message.
    writer.AddChunk("BitM", 0, 0, std::string(300, 'x'));
    CobChunkOptions newer;
    // Forty extra bytes after the known fields are skipped by jumping to the chunk's declared end.
    newer.trailing = std::string(40, '\x7f');
    writer.AddPolygonObject(Square(1, 0, 0, 1, 1), newer);
    writer.AddChunk("Unit", 2, 1, "ab");
    // Chunk types are matched case by case, so "polh" is unknown and skipped.
    writer.AddChunk("polh", 3, 0, "lower case is another type");
    CobMaterial material;
    material.parentId = 1;
    material.red = 0.5f;
    writer.AddMaterial(material, newer);
    const LoadedModel result = LoadBytes(Bytes(writer));
    EXPECT_TRUE(result.loaded);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.model->GetTriangles().size(), 2u);
    ASSERT_EQ(result.model->GetMaterials().size(), 1u);
    EXPECT_EQ(result.model->GetMaterials()[0].red, 0.5f);
}

TEST(COBReader, OvershootIsReportedAndReadingGoesOnAtTheDeclaredEnd)
{
    // A Mat1 chunk that declares 9 bytes of its 29: the 20 bytes after the 9th form an END header.
    CobData data;
    // The Mat1 fields take 2 + 1 + 1 + 1 + 4 = 9 bytes. "END " and four Int32 values add 20 more,
    // 29 in all.
    data.Int16(0).Int8(0).Int8(0).Int8(0).Float(0.5f).Text("END ").Int32(0).Int32(0).Int32(0).Int32(0);
    CobChunkOptions lie;
    // 9 − 29 = −20, so the chunk header declares 9 bytes.
    lie.sizeDelta = 9 - int32_t(data.Bytes().size());
    CobWriter writer;
    writer.AddChunk("Mat1", 1, 0, data.Bytes(), lie);
    const std::vector<unsigned char> bytes = writer.Bytes();
    const LoadedModel result = LoadBytes(bytes);
    // The reader reads past byte 9, reports the overshoot with the position it reached (the end of
    // the stream), then goes back to byte 9. There it finds the END header, so the load still
    // succeeds.
    EXPECT_TRUE(result.loaded);
    EXPECT_THAT(result.errors, ElementsAre("ProcessCOBMat1Chunk no: 0 - for  overshot chunk size! End Pos = " +
                                           std::to_string(bytes.size()) + "\n"));
}

TEST(COBReader, ChunksWithoutParentReadIntoTheRootAndKeepItsChildren)
{
    CobWriter writer;
    writer.AddPolygonObject(Square(1, 0, 0, 1, 1));
    CobPolygonObject child = Cube(2, 1);
    writer.AddPolygonObject(child);
    CobPolygonObject second = Cube(3);
    second.name = "Second";
    writer.AddPolygonObject(second);
    const LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    // The second parentless object reads into the root as well: its name and cube triangles (12,
    // not 2 + 12) take the root's place, while the root keeps the child added under ID 1.
    EXPECT_STREQ(result.model->GetName(), "Second");
    EXPECT_EQ(result.model->GetTriangles().size(), 12u);
    EXPECT_EQ(result.model->GetChildren().size(), 1u);
}

TEST(COBReader, HoleKeepsThePreviousMaterialAndAnOpeningHoleTakesZero)
{
    CobWriter writer;
    CobPolygonObject object = Square(1, 0, 0, 1, 1);
    object.faces = {Face({0, 1, 2}, 0, CobFace::kHole), Face({0, 1, 2}, 4), Face({0, 2, 3}, 0, CobFace::kHole)};
    writer.AddPolygonObject(object);
    const LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    const auto& t = result.model->GetTriangles();
    ASSERT_EQ(t.size(), 3u);
    // A hole with no face before it takes material 0.
    EXPECT_EQ(t[0].material, 0);
    EXPECT_EQ(t[1].material, 4);
    // The later hole keeps the previous face's 4, although its own material field is 0.
    EXPECT_EQ(t[2].material, 4);
}

// Files that lie: each must be refused or read in part with a message, never crash or allocate
// without bound, and leave only triangles that point inside their lists.
TEST(COBReader, HostileFilesAreSurvived)
{
    const std::string overshootName = "ProcessCOBPolHChunk for Square skipped 1 faces with indices outside the lists\n";
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool loaded;
        std::vector<std::string> errors;
        size_t triangles;
    };
    std::vector<Case> cases;
    // Builds a file holding one polygon object, with or without the END chunk.
    const auto polygon = [](CobPolygonObject object, bool end = true) {
        CobWriter writer;
        writer.AddPolygonObject(object);
        return Bytes(writer, end);
    };
    {
        CobPolygonObject o = Square(1, 0, 0, 1, 1);
        o.faces.push_back(Face({0, 1, 4}));
        o.faces.push_back(Face({0, 1, 2}));
        // Vertex 4 is past the square's four vertices, so that face is dropped. The square's 2
        // triangles and the valid face's 1 remain.
        cases.push_back({"vertex index past the list", polygon(o), true, {overshootName}, 3});
    }
    {
        CobPolygonObject o = Square(1, 0, 0, 1, 1);
        o.faces.push_back(Face({0, 1, 2}));
        o.faces.back().corners[1][1] = -1;
        // Corner 1's texture index −1 drops that face, leaving the square's 2 triangles.
        cases.push_back({"negative texture index", polygon(o), true, {overshootName}, 2});
    }
    {
        CobPolygonObject o = Square(1, 0, 0, 1, 1);
        o.faces.push_back(Face({0, 1, 2}));
        o.faces.back().corners.resize(1);  // the writer writes n = 1; we claim -3 below
        std::vector<unsigned char> bytes = polygon(o);
        // Find the second face's count (1) and make it -3: it must pass over nothing.
        const size_t at = bytes.size() - 20 - 8 - 2 - 2;
        ASSERT_EQ(bytes[at], 1);
        // 0xFD, 0xFF read little-endian as an Int16 give −3.
        bytes[at] = 0xFD;
        bytes[at + 1] = 0xFF;
        // The face is read as having no corners and skipped like a short face, with no message.
        cases.push_back({"negative face vertex count", bytes, true, {}, 2});
    }
    {
        CobWriter writer;
        // The size −20 is refused at once, and the reader then stops without reaching END.
        writer.AddChunk("BitM", 1, 0, "", CobChunkOptions{0, 0, "", -20});
        cases.push_back({"negative chunk size",
                         Bytes(writer),
                         false,
                         {"COB file error: chunk ID 1 has the negative size -20 in model.cob\n", kEOF},
                         0});
    }
    {
        CobData data;
        // A vertex count of 2^31 − 1 with no bytes after it must fail on EOF, not on a huge
        // allocation.
        data.Int16(0).Int16(0).Text(std::string(96, '\0')).Int32(0x7fffffff);
        CobWriter writer;
        writer.AddChunk("PolH", 1, 0, data.Bytes());
        cases.push_back({"absurd vertex count", Bytes(writer), false, {kEOF}, 0});
    }
    {
        CobData data;
        // The counts −5 and −1 are treated as empty lists, then one face of three corners on index
        // 0 follows. With nothing in the lists every index is outside, so the face is skipped with
        // the message, and the unnamed object reports as NoName.
        data.Int16(0).Int16(0).Text(std::string(96, '\0')).Int32(-5).Int32(-1).Int32(1);
        data.Int8(0).Int16(3).Int16(0).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0);
        CobWriter writer;
        writer.AddChunk("PolH", 1, 0, data.Bytes());
        cases.push_back({"negative list counts",
                         Bytes(writer),
                         true,
                         {"ProcessCOBPolHChunk for NoName skipped 1 faces with indices outside the lists\n"},
                         0});
    }
    {
        CobPolygonObject o = Square(1, 0, 0, 1, 1);
        o.faces[0] = Face(std::vector<int32_t>(30000, 0));
        std::vector<unsigned char> bytes = polygon(o);
        // 30000 corners of 8 bytes take 240000 bytes. Dropping the last 100000 removes the END
        // chunk and about 12500 corners, so the face ends early.
        bytes.resize(bytes.size() - 100000);  // the corners are cut off
        cases.push_back({"face longer than the file", bytes, false, {kEOF}, 0});
    }
    {
        CobWriter writer;
        writer.AddPolygonObject(Square(1, 0, 0, 1, 1));
        CobMaterial material;
        material.parentId = 1;
        material.number = -2;
        writer.AddMaterial(material);
        cases.push_back({"negative material number",
                         Bytes(writer),
                         true,
                         {"ProcessCOBMat1Chunk no: -2 - for Square is not a material number\n"},
                         2});
    }
    {
        CobWriter writer;
        writer.AddPolygonObject(Square(1, 0, 0, 1, 1));
        CobMaterial material;
        material.id = 77;
        material.parentId = 99;
        writer.AddMaterial(material);
        cases.push_back({"material of an unknown object",
                         Bytes(writer),
                         false,
                         {"Error in COB file. Unable to find parent 99 for object ID 77\n", kEOF},
                         2});
    }
    {
        CobWriter writer;
        CobPolygonObject o = Square(5, 0, 0, 1, 1);
        o.parentId = 4;
        writer.AddPolygonObject(o);
        cases.push_back({"object of an unknown parent",
                         Bytes(writer),
                         false,
                         {"Error in COB file. Unable to find parent 4 for object ID 5\n", kEOF},
                         0});
    }
    {
        CobWriter writer;
        // Each group is the child of the one before, so ID 258 sits 257 levels below ID 1 and is
        // the first refused.
        for (int32_t id = 1; id <= 300; ++id) {
            CobObjectFields group;
            group.id = id;
            group.parentId = id - 1;
            writer.AddGroup(group);
        }
        cases.push_back({"nesting too deep",
                         Bytes(writer),
                         false,
                         {"Error in COB file. Object ID 258 is nested deeper than 256 levels\n", kEOF},
                         0});
    }
    {
        // Every object asks for the highest material number: memory must stay in proportion to the file.
        CobWriter writer;
        std::vector<std::string> errors;
        for (int32_t id = 1; id <= 20; ++id) {
            CobPolygonObject o = Square(id, 0, 0, 1, 1);
            // Object 1 goes into the root and the other 19 under it. Only object 1's request is
            // granted, and each later one is refused with the message.
            o.parentId = id == 1 ? 0 : 1;
            writer.AddPolygonObject(o);
            CobMaterial material;
            material.parentId = id;
            material.number = 32767;
            writer.AddMaterial(material);
            if (id > 1) {
                errors.push_back(
                    "ProcessCOBMat1Chunk no: 32767 - for Square is more materials than the file can hold\n");
            }
        }
        cases.push_back({"material numbers beyond the file", Bytes(writer), true, errors, 2});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedModel result = LoadBytes(c.bytes);
        EXPECT_EQ(result.loaded, c.loaded);
        EXPECT_EQ(result.errors, c.errors);
        // Only the root's triangles are counted; IndicesInside checks the whole tree.
        EXPECT_EQ(result.model->GetTriangles().size(), c.triangles);
        EXPECT_TRUE(IndicesInside(*result.model));
    }
}

// A file cut anywhere fails with the EOF message and keeps only triangles that are whole.
TEST(COBReader, FileCutAtAnyByteIsRefusedCleanly)
{
    CobWriter writer;
    writer.AddPolygonObject(Cube(1));
    writer.AddPolygonObject(Cube(2, 1, {3, 0, 0}));
    CobMaterial material;
    material.parentId = 2;
    writer.AddMaterial(material);
    const std::vector<unsigned char> whole = Bytes(writer);
    // Every cut from 32 bytes, just past a whole header, up to the start of the 20-byte END chunk
    // must give the EOF message alone.
    for (size_t size = 32; size < whole.size() - 20; ++size) {
        const LoadedModel result = LoadBytes(std::vector<unsigned char>(whole.begin(), whole.begin() + long(size)));
        ASSERT_FALSE(result.loaded) << size;
        ASSERT_EQ(result.errors, std::vector<std::string>{kEOF}) << size;
        ASSERT_TRUE(IndicesInside(*result.model)) << size;
    }
}

TEST(COBReader, LoadFromFileReadsFromDiskWhenGivenNoFile)
{
    // Collects the messages reported while the scope lasts, since this load has no debugger passed
    // in.
    ScopedRecordingDebugger debugger;
    Pointer<QV3DObject> model = new QVObject;
    // Given nullptr for the file, LoadFromFile opens the path from disk, and a missing path fails
    // with its message.
    EXPECT_FALSE(model->LoadFromFile(nullptr, "/nonexistent/model.cob"));
    EXPECT_THAT(debugger.Errors(), ElementsAre("Unable to open COB file /nonexistent/model.cob\n"));
    // Saving reports failure as well; only the returned false is checked.
    EXPECT_FALSE(model->SaveToFile(nullptr, "/tmp/never-written.cob"));
}
