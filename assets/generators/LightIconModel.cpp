// Writes the model drawn for a light in the authoring views: a small bulb (a twice-refined
// icosahedron) on a six-sided socket, white, so that it takes the light's colour when drawn.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "CobWriter.h"

namespace {

using Vec = std::array<float, 3>;

// Scales v to the given radius about the origin. Each icosahedron corner and each edge midpoint is
// put through this, so every bulb vertex lies on the sphere.
Vec Normalised(Vec v, float radius)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length * radius, v[1] / length * radius, v[2] / length * radius};
}

// A face from a triangle listed counter-clockwise seen from outside: COB faces run clockwise.
CobFace Triangle(int a, int b, int c)
{
    CobFace face;
    // Swapping b and c reverses the winding. Every corner uses texture coordinate 0, the single
    // one each object pushes.
    face.corners = {{a, 0}, {c, 0}, {b, 0}};
    return face;
}

CobPolygonObject Bulb(float radius)
{
    // t is the golden ratio: the points (±1, ±t, 0) and their cyclic shifts are the twelve corners
    // of an icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    CobPolygonObject bulb;
    bulb.id = 1;
    bulb.name = "Bulb";
    for (const Vec& v : std::vector<Vec>{{-1, t, 0},
                                         {1, t, 0},
                                         {-1, -t, 0},
                                         {1, -t, 0},
                                         {0, -1, t},
                                         {0, 1, t},
                                         {0, -1, -t},
                                         {0, 1, -t},
                                         {t, 0, -1},
                                         {t, 0, 1},
                                         {-t, 0, -1},
                                         {-t, 0, 1}}) {
        bulb.vertices.push_back(Normalised(v, radius));
    }
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each refinement splits every triangle into four, its new corners pushed out to the sphere.
    for (int pass = 0; pass < 2; ++pass) {
        // Maps an edge, keyed by its sorted end indices, to its midpoint vertex, so the two
        // triangles sharing an edge reuse one new vertex. Pass one turns 12 vertices and 20 faces
        // into 42 and 80; pass two gives 162 and 320.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            const Vec& p = bulb.vertices[a];
            const Vec& q = bulb.vertices[b];
            bulb.vertices.push_back(Normalised({p[0] + q[0], p[1] + q[1], p[2] + q[2]}, radius));
            const int index = static_cast<int>(bulb.vertices.size()) - 1;
            middles[key] = index;
            return index;
        };
        std::vector<std::array<int, 3>> refined;
        for (const auto& f : faces) {
            const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            // Each child triangle lists its corners in the parent's order, so all four keep the
            // parent's counter-clockwise winding.
            refined.insert(refined.end(), {{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}});
        }
        faces = refined;
    }
    bulb.texCoords.push_back({0, 0});
    for (const auto& f : faces) bulb.faces.push_back(Triangle(f[0], f[1], f[2]));
    return bulb;
}

CobPolygonObject Socket(float radius, float top, float bottom)
{
    CobPolygonObject socket;
    socket.id = 2;
    socket.name = "Socket";
    socket.parentId = 1;  // one file holds one root: the socket hangs below the bulb
    constexpr int kSides = 6;
    for (int i = 0; i < kSides; ++i) {
        // Six angles 60 degrees apart; each adds a top then a bottom vertex, so even indices form
        // the top ring and odd indices the bottom ring.
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kSides;
        socket.vertices.push_back({radius * std::cos(angle), top, radius * std::sin(angle)});
        socket.vertices.push_back({radius * std::cos(angle), bottom, radius * std::sin(angle)});
    }
    socket.texCoords.push_back({0, 0});
    for (int i = 0; i < kSides; ++i) {
        // a and b are the top vertices of neighbouring columns; at i = 5 the modulo wraps b back
        // to 0, closing the ring with two triangles per side.
        const int a = 2 * i, b = 2 * ((i + 1) % kSides);
        socket.faces.push_back(Triangle(a, b, a + 1));
        socket.faces.push_back(Triangle(b, b + 1, a + 1));
    }
    // Fans the bottom hexagon from vertex 1: i from 1 to 4 gives (1,5,3), (1,7,5), (1,9,7) and
    // (1,11,9).
    for (int i = 1; i + 1 < kSides; ++i) socket.faces.push_back(Triangle(1, 2 * i + 3, 2 * i + 1));
    return socket;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cob\n", argv[0]);
        return 2;
    }
    CobWriter writer;
    // The bulb reaches down to y = -0.3, so the socket's top at -0.24 starts inside it.
    writer.AddPolygonObject(Bulb(0.3f));
    // Each material's parentId is the id its polygon object set, 1 for the bulb and 2 for the
    // socket.
    writer.AddMaterial(CobMaterial{.id = 3, .parentId = 1});
    writer.AddPolygonObject(Socket(0.14f, -0.24f, -0.46f));
    writer.AddMaterial(CobMaterial{.id = 4, .parentId = 2});
    writer.AddEnd();
    if (!writer.Save(argv[1])) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
