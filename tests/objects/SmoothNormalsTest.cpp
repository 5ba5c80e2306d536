#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "CobFixtures.h"

namespace {

COBVertex Unit(COBVertex n)
{
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length == 0.0f ? n : COBVertex{n.x / length, n.y / length, n.z / length};
}

double Degrees(const COBVertex& a, const COBVertex& b)
{
    return std::acos(double(a.x * b.x + a.y * b.y + a.z * b.z)) * 180.0 / std::numbers::pi;
}

bool Same(const COBVertex& a, const COBVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Two triangles sharing the edge from the origin to (1, 0, 0), the second tilted by `degrees`.
Pointer<QVObject> Hinge(double degrees)
{
    const float c = float(std::cos(degrees * std::numbers::pi / 180.0));
    const float s = float(std::sin(degrees * std::numbers::pi / 180.0));
    CobPolygonObject hinge;
    hinge.id = 1;
    hinge.vertices = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -c, s}};
    hinge.texCoords = {{0, 0}};
    hinge.faces = {Face({0, 1, 2}), Face({1, 0, 3})};
    CobWriter writer;
    writer.AddPolygonObject(hinge);
    const LoadedModel result = LoadBytes(Bytes(writer));
    EXPECT_TRUE(result.loaded);
    return result.model;
}

COBVertex NormalAt(const QVObject& object, int triangle, int corner)
{
    return object.GetNormals()[size_t(object.GetTriangles()[size_t(triangle)].normal[corner])];
}

COBVertex TriangleNormal(const std::vector<COBVertex>& vertices, const COBTriangle& t)
{
    const COBVertex &a = vertices[size_t(t.vertex[0])], &b = vertices[size_t(t.vertex[1])],
                    &c = vertices[size_t(t.vertex[2])];
    const float ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z, vx = b.x - c.x, vy = b.y - c.y, vz = b.z - c.z;
    return Unit({uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx});
}

// The smoothing taken literally: every vertex looks at every triangle (the triangles holding each
// vertex are collected in one pass, in triangle order, which is the same). The indexed one must
// give the same list of normals, in the same order, and the same indices.
void ReferenceSmooth(const std::vector<COBVertex>& vertices, std::vector<COBTriangle>& triangles, float crease,
                     std::vector<COBVertex>& normals)
{
    // The first entry equal to `n` (0.0 == -0.0; a NaN equals nothing), found through a map.
    struct List {
        std::vector<COBVertex> entries;
        std::map<std::array<float, 3>, int32_t> index;
        int32_t FindOrAppend(const COBVertex& n)
        {
            const auto zero = [](float v) { return v == 0.0f ? 0.0f : v; };
            const bool nan = std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z);
            const std::array<float, 3> key = {zero(n.x), zero(n.y), zero(n.z)};
            if (!nan) {
                const auto found = index.find(key);
                if (found != index.end()) return found->second;
            }
            entries.push_back(n);
            if (!nan) index.emplace(key, int32_t(entries.size() - 1));
            return int32_t(entries.size() - 1);
        }
    };
    List faces;
    std::vector<int32_t> faceOf;
    for (const COBTriangle& t : triangles) faceOf.push_back(faces.FindOrAppend(TriangleNormal(vertices, t)));
    std::vector<std::vector<std::pair<size_t, int>>> cornersOf(vertices.size());
    for (size_t t = 0; t < triangles.size(); ++t) {
        for (int c = 0; c < 3; ++c) {
            const int32_t v = triangles[t].vertex[c];
            if (cornersOf[size_t(v)].empty() || cornersOf[size_t(v)].back().first != t)
                cornersOf[size_t(v)].push_back({t, c});
        }
    }
    List result;
    for (const auto& corners : cornersOf) {
        std::vector<int32_t> smoothed(corners.size(), -1);
        for (size_t i = 0; i < corners.size(); ++i) {
            const COBVertex& own = faces.entries[size_t(faceOf[corners[i].first])];
            COBVertex sum = {0, 0, 0};
            int k = 0;
            std::vector<COBVertex> used;
            const auto add = [&](const COBVertex& n) {
                for (const COBVertex& u : used) {
                    if (Same(u, n)) return;
                }
                used.push_back(n);
                sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
                ++k;
            };
            for (size_t o = 0; o < corners.size(); ++o) {
                if (o == i || faceOf[corners[o].first] == faceOf[corners[i].first]) continue;
                const COBVertex& other = faces.entries[size_t(faceOf[corners[o].first])];
                if (Degrees(own, other) < double(crease)) {
                    add(own);
                    add(other);
                }
            }
            if (k > 0) smoothed[i] = result.FindOrAppend(Unit({sum.x / float(k), sum.y / float(k), sum.z / float(k)}));
        }
        for (size_t i = 0; i < corners.size(); ++i) {
            const int32_t face = faceOf[corners[i].first];
            triangles[corners[i].first].normal[corners[i].second] =
                smoothed[i] >= 0 ? smoothed[i] : result.FindOrAppend(faces.entries[size_t(face)]);
        }
    }
    normals = result.entries;
}

// An n by n grid of unit squares (object 1) whose heights repeat a bumpy pattern, but for its first
// `flatColumns` columns, which lie flat.
CobPolygonObject BumpyGrid(int n, int flatColumns)
{
    CobPolygonObject grid;
    grid.id = 1;
    grid.texCoords = {{0, 0}};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float z = x < flatColumns ? 0.0f : float((x * 7 + y * 3) % 5) * 0.3f;
            grid.vertices.push_back({float(x), float(y), z});
        }
    }
    for (int y = 0; y + 1 < n; ++y) {
        for (int x = 0; x + 1 < n; ++x) {
            const int v = y * n + x;
            grid.faces.push_back(Face({v, v + 1, v + n + 1, v + n}));
        }
    }
    return grid;
}

// What the vertex-by-triangle smoothing makes of a model: its normal list and corner references.
struct Reference {
    std::vector<COBTriangle> triangles;
    std::vector<COBVertex> normals;
};

// The reference smoothing of `model` as it is now, before it smooths itself.
Reference ReferenceOf(const QVObject& model, float crease)
{
    Reference reference{model.GetTriangles(), {}};
    ReferenceSmooth(model.GetVertices(), reference.triangles, crease, reference.normals);
    return reference;
}

// How many normals and corner references of a smoothed object differ from the reference; a normal
// list of another length differs in every entry.
size_t Differences(const QVObject& object, const Reference& reference)
{
    const std::vector<COBVertex>& normals = object.GetNormals();
    size_t differing =
        normals.size() == reference.normals.size() ? 0 : std::max(normals.size(), reference.normals.size());
    for (size_t i = 0; i < std::min(normals.size(), reference.normals.size()); ++i)
        differing += !Same(normals[i], reference.normals[i]);
    for (size_t t = 0; t < reference.triangles.size(); ++t) {
        for (int c = 0; c < 3; ++c) differing += object.GetTriangles()[t].normal[c] != reference.triangles[t].normal[c];
    }
    return differing;
}

}  // namespace

TEST(SmoothNormals, CubeKeepsSixFlatNormals)
{
    CobWriter writer;
    writer.AddPolygonObject(Cube(1));
    LoadedModel result = LoadBytes(Bytes(writer));
    result.model->SmoothNormals(42.0f);
    const QVObject& cube = *result.model;
    ASSERT_EQ(cube.GetNormals().size(), 6u);
    for (const COBTriangle& t : cube.GetTriangles()) {
        EXPECT_EQ(t.normal[0], t.normal[1]);
        EXPECT_EQ(t.normal[0], t.normal[2]);
    }
}

TEST(SmoothNormals, NeighboursWithinTheCreaseAngleShareTheirMean)
{
    Pointer<QVObject> hinge = Hinge(30.0);
    const COBVertex a = hinge->GetNormals()[0], b = hinge->GetNormals()[1];
    ASSERT_NEAR(Degrees(a, b), 30.0, 1e-3);
    hinge->SmoothNormals(42.0f);
    const COBVertex mean = Unit({a.x + b.x, a.y + b.y, a.z + b.z});
    // Triangle 0 is stored as (v0, v2, v1), triangle 1 as (v1, v3, v0).
    for (const COBVertex& n : {NormalAt(*hinge, 0, 0), NormalAt(*hinge, 0, 2), NormalAt(*hinge, 1, 0)}) {
        EXPECT_NEAR(n.x, mean.x, 1e-6);
        EXPECT_NEAR(n.y, mean.y, 1e-6);
        EXPECT_NEAR(n.z, mean.z, 1e-6);
    }
    EXPECT_TRUE(Same(NormalAt(*hinge, 0, 1), a));  // v2 belongs to one triangle only
    EXPECT_TRUE(Same(NormalAt(*hinge, 1, 1), b));
}

TEST(SmoothNormals, FacesAtTheCreaseAngleOrMoreStaySharp)
{
    Pointer<QVObject> at42 = Hinge(42.0);
    const COBVertex a = at42->GetNormals()[0], b = at42->GetNormals()[1];
    at42->SmoothNormals(42.0f);
    EXPECT_TRUE(Same(NormalAt(*at42, 0, 0), a));
    EXPECT_TRUE(Same(NormalAt(*at42, 1, 2), b));

    // Exactly at the pair's own computed angle nothing is smoothed; just above it, it is.
    const float angle = float(Degrees(a, b));
    for (const auto& [crease, smoothed] : {std::pair{angle, false}, {std::nextafter(angle, 90.0f), true}}) {
        Pointer<QVObject> hinge = Hinge(42.0);
        hinge->SmoothNormals(crease);
        EXPECT_EQ(!Same(NormalAt(*hinge, 0, 0), a), smoothed) << crease;
    }
}

TEST(SmoothNormals, MatchesTheVertexByTriangleSmoothingExactly)
{
    // A bumpy grid with every kind of corner, and a child that must be smoothed as well.
    CobPolygonObject grid = BumpyGrid(7, 0);
    CobWriter writer;
    writer.AddPolygonObject(grid);
    grid.id = 2;
    grid.parentId = 1;
    writer.AddPolygonObject(grid);
    LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    for (float crease : {0.0f, 20.0f, 42.0f, 180.0f}) {
        LoadedModel copy = LoadBytes(Bytes(writer, false));
        const Reference expected = ReferenceOf(*copy.model, crease);
        copy.model->SmoothNormals(crease);
        for (const QVObject* object : {copy.model.Get(), copy.model->GetChildren()[0].Get()})
            EXPECT_EQ(Differences(*object, expected), 0u) << crease;
    }
}

// A model large enough to be smoothed in blocks on several threads: a flat band (normals with
// zero components) beside a bumpy one whose pattern repeats, so equal normals come back at
// vertices far apart, in other blocks.
TEST(SmoothNormals, LargeModelMatchesTheVertexByTriangleSmoothingExactly)
{
    const CobPolygonObject grid = BumpyGrid(200, 40);
    CobWriter writer;
    writer.AddPolygonObject(grid);
    const std::vector<unsigned char> bytes = Bytes(writer);
    LoadedModel result = LoadBytes(bytes);
    ASSERT_TRUE(result.loaded);
    const Reference expected = ReferenceOf(*result.model, 42.0f);
    result.model->SmoothNormals(42.0f);
    EXPECT_EQ(Differences(*result.model, expected), 0u);
}

// A fan is one face, so all its triangles meet at its hub: from one distinct normal there (a flat
// fan) to many (a cone, or a crown of rising and falling spokes), each averaged with those of the
// others that lie within the crease angle.
TEST(SmoothNormals, FanHubsMatchTheVertexByTriangleSmoothingExactly)
{
    struct Case {
        int spokes;
        float hub;   // height of the hub over the rim
        float rise;  // height of each of five rim points over the one before
    };
    const Case cases[] = {{20, 0.0f, 0.0f}, {20, 1.0f, 0.0f}, {3, 1.0f, 0.4f},  {8, 1.0f, 0.4f},
                          {9, 1.0f, 0.4f},  {16, 1.0f, 0.4f}, {17, 1.0f, 0.4f}, {70, 1.0f, 0.4f}};
    for (const Case& fan : cases) {
        CobPolygonObject object;
        object.id = 1;
        object.texCoords = {{0, 0}};
        object.vertices.push_back({0, 0, fan.hub});
        for (int i = 0; i <= fan.spokes; ++i) {
            const double a = 2 * std::numbers::pi * i / fan.spokes;
            object.vertices.push_back({float(std::cos(a)), float(std::sin(a)), fan.rise * float(i % 5)});
        }
        std::vector<int32_t> ring(size_t(fan.spokes) + 2);
        for (size_t i = 0; i < ring.size(); ++i) ring[i] = int32_t(i);
        object.faces = {Face(ring)};
        CobWriter writer;
        writer.AddPolygonObject(object);
        LoadedModel result = LoadBytes(Bytes(writer));
        ASSERT_TRUE(result.loaded);
        const Reference expected = ReferenceOf(*result.model, 42.0f);
        result.model->SmoothNormals(42.0f);
        EXPECT_EQ(Differences(*result.model, expected), 0u) << fan.spokes << " spokes";
    }
}

// A fan is one face, so all its triangles meet at its first corner. Past 1024 distinct normals at
// one vertex that vertex stays flat, so a hostile hub cannot stall smoothing for minutes.
TEST(SmoothNormals, OnlyHubsOfMoreThan1024NormalsStayFlat)
{
    for (const int spokes : {1000, 1100}) {
        CobPolygonObject fan;
        fan.id = 1;
        fan.texCoords = {{0, 0}};
        fan.vertices.push_back({0, 0, 1});
        for (int i = 0; i <= spokes; ++i) {
            const double a = 2 * std::numbers::pi * i / spokes;
            fan.vertices.push_back({float(std::cos(a)), float(std::sin(a)), 0.01f * float(i % 7)});
        }
        std::vector<int32_t> ring(size_t(spokes) + 2);
        for (size_t i = 0; i < ring.size(); ++i) ring[i] = int32_t(i);
        fan.faces = {Face(ring)};
        CobWriter writer;
        writer.AddPolygonObject(fan);
        LoadedModel result = LoadBytes(Bytes(writer));
        ASSERT_EQ(result.model->GetTriangles().size(), size_t(spokes));
        result.model->SmoothNormals(42.0f);
        const QVObject& model = *result.model;
        // The reader's fan puts the hub in corner 0 of every triangle.
        const COBVertex hub = NormalAt(model, 0, 0);
        const COBVertex face = TriangleNormal(model.GetVertices(), model.GetTriangles()[0]);
        EXPECT_EQ(Same(hub, face), spokes > 1024) << spokes;
        EXPECT_TRUE(IndicesInside(model));
    }
}

TEST(SmoothNormals, TriangleUsingAVertexTwiceKeepsValidIndices)
{
    CobPolygonObject object = Square(1, 0, 0, 1, 1);
    object.faces.push_back(Face({0, 0, 2}));
    object.faces.push_back(Face({1, 1, 1}));
    CobWriter writer;
    writer.AddPolygonObject(object);
    LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_EQ(result.model->GetTriangles().size(), 4u);
    result.model->SmoothNormals(42.0f);
    EXPECT_TRUE(IndicesInside(*result.model));
}
