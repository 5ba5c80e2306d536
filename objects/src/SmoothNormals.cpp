// Smoothing: every corner averages its triangle's face normal with the distinct face normals of
// the other triangles at the same vertex that lie within the crease angle of its own.
//
// The triangles are indexed by vertex once, so the work grows with the model rather than with
// vertices × triangles. Within a vertex the result of a corner depends only on its own face normal
// and on the distinct face normals met there, in the order the triangles first bring them, so each
// distinct face normal is averaged once and its result shared by every corner that carries it.
//
// Where more than kMaxSmoothedNormals distinct face normals meet at one vertex (the hub of a fan no
// modeller makes, but a hostile file can), the vertex keeps its face normals: averaging there costs
// the square of that number, and a single such hub would stall loading for minutes.
#include <bit>
#include <climits>
#include <cmath>
#include <numbers>

#include "NormalList.h"
#include "QVObject.h"

namespace {

constexpr size_t kMaxSmoothedNormals = 1024;

float Dot(const COBVertex& a, const COBVertex& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Whether two unit normals with this dot product lie closer than the crease angle. A dot product
// pushed out of [-1, 1] by rounding has no angle (acos gives NaN) and never counts as closer.
bool BelowCrease(float dot, float creaseAngle)
{
    return std::acos(double(dot)) * 180.0 / std::numbers::pi < double(creaseAngle);
}

// Floats in their numeric order as integers (both zeros as 0), to search between two of them.
int32_t OrderOf(float value)
{
    const int32_t bits = std::bit_cast<int32_t>(value);
    return bits >= 0 ? bits : INT32_MIN - bits;
}
float FloatOfOrder(int32_t order)
{
    return std::bit_cast<float>(order >= 0 ? order : INT32_MIN - order);
}

// BelowCrease only grows true as the dot product grows, so it holds exactly for the dot products
// from the smallest float that passes up to 1. Finding that float once makes each pair one
// comparison instead of an arc cosine. Above 1 when no dot product passes.
float LowestDotBelowCrease(float creaseAngle)
{
    if (!BelowCrease(1.0f, creaseAngle)) return 2.0f;
    if (BelowCrease(-1.0f, creaseAngle)) return -1.0f;
    int32_t fails = OrderOf(-1.0f), passes = OrderOf(1.0f);
    while (passes - fails > 1) {
        const int32_t middle = fails + (passes - fails) / 2;
        if (BelowCrease(FloatOfOrder(middle), creaseAngle)) {
            passes = middle;
        } else {
            fails = middle;
        }
    }
    return FloatOfOrder(passes);
}

}  // namespace

void QVObject::SmoothNormals(float creaseAngle)
{
    const size_t triangleCount = m_triangles.size();
    const size_t vertexCount = m_vertices.size();

    // Face normals, one per triangle, shared where they are equal.
    NormalList faces;
    std::vector<int32_t> faceOf(triangleCount);
    for (size_t t = 0; t < triangleCount; ++t) {
        const COBTriangle& tri = m_triangles[t];
        faceOf[t] = faces.FindOrAppend(FaceNormal(m_vertices[size_t(tri.vertex[0])], m_vertices[size_t(tri.vertex[1])],
                                                  m_vertices[size_t(tri.vertex[2])]));
    }

    // The corners of each vertex in triangle order: a triangle's first corner holding the vertex.
    std::vector<uint32_t> firstCorner(vertexCount + 1, 0);
    const auto isFirstHolder = [&](const COBTriangle& tri, int c) {
        for (int earlier = 0; earlier < c; ++earlier) {
            if (tri.vertex[earlier] == tri.vertex[c]) return false;
        }
        return true;
    };
    for (const COBTriangle& tri : m_triangles) {
        for (int c = 0; c < 3; ++c) {
            if (isFirstHolder(tri, c)) ++firstCorner[size_t(tri.vertex[c]) + 1];
        }
    }
    for (size_t v = 0; v < vertexCount; ++v) firstCorner[v + 1] += firstCorner[v];
    std::vector<uint32_t> corners(firstCorner[vertexCount]);  // triangle × 3 + corner
    {
        std::vector<uint32_t> next(firstCorner.begin(), firstCorner.end() - 1);
        for (size_t t = 0; t < triangleCount; ++t) {
            for (int c = 0; c < 3; ++c) {
                if (isFirstHolder(m_triangles[t], c))
                    corners[next[size_t(m_triangles[t].vertex[c])]++] = uint32_t(3 * t + size_t(c));
            }
        }
    }

    const float lowestDot = LowestDotBelowCrease(creaseAngle);
    NormalList smoothed;
    std::vector<int32_t> seenAt(faces.Size(), -1);  // the last vertex that met each face normal
    std::vector<int32_t> placeOf(faces.Size(), 0);  // its place among that vertex's distinct ones
    std::vector<int64_t> usedIn(faces.Size(), -1);  // the last average that took it in
    int64_t average = 0;
    std::vector<int32_t> distinct;
    std::vector<int32_t> result;  // per distinct face normal: index in `smoothed`, or -1
    std::vector<COBVertex> mean;
    std::vector<bool> hasMean;
    for (size_t v = 0; v < vertexCount; ++v) {
        distinct.clear();
        for (uint32_t i = firstCorner[v]; i < firstCorner[v + 1]; ++i) {
            const int32_t f = faceOf[corners[i] / 3];
            if (seenAt[size_t(f)] != int32_t(v)) {
                seenAt[size_t(f)] = int32_t(v);
                placeOf[size_t(f)] = int32_t(distinct.size());
                distinct.push_back(f);
            }
        }
        mean.assign(distinct.size(), COBVertex{0.0f, 0.0f, 0.0f});
        hasMean.assign(distinct.size(), false);
        const size_t averaged = distinct.size() <= kMaxSmoothedNormals ? distinct.size() : 0;
        for (size_t d = 0; d < averaged; ++d) {
            const COBVertex& own = faces[distinct[d]];
            COBVertex sum = {0.0f, 0.0f, 0.0f};
            int k = 0;
            ++average;
            const auto take = [&](int32_t f) {
                if (usedIn[size_t(f)] == average) return;
                usedIn[size_t(f)] = average;
                sum.x += faces[f].x;
                sum.y += faces[f].y;
                sum.z += faces[f].z;
                ++k;
            };
            for (int32_t other : distinct) {
                if (other == distinct[d]) continue;
                const float dot = Dot(own, faces[other]);
                if (dot >= lowestDot && dot <= 1.0f) {
                    take(distinct[d]);
                    take(other);
                }
            }
            if (k > 0) {
                mean[d] = Normalize({sum.x / float(k), sum.y / float(k), sum.z / float(k)});
                hasMean[d] = true;
            }
        }
        // The averaged normals enter the list first, in corner order, then the unsmoothed ones.
        result.assign(distinct.size(), -1);
        for (uint32_t i = firstCorner[v]; i < firstCorner[v + 1]; ++i) {
            const int32_t d = placeOf[size_t(faceOf[corners[i] / 3])];
            if (hasMean[size_t(d)] && result[size_t(d)] < 0) result[size_t(d)] = smoothed.FindOrAppend(mean[size_t(d)]);
        }
        for (uint32_t i = firstCorner[v]; i < firstCorner[v + 1]; ++i) {
            COBTriangle& tri = m_triangles[corners[i] / 3];
            const int c = int(corners[i] % 3);
            const int32_t f = faceOf[corners[i] / 3];
            const int32_t d = placeOf[size_t(f)];
            tri.normal[c] = hasMean[size_t(d)] ? result[size_t(d)] : smoothed.FindOrAppend(faces[f]);
            // Later corners of the same triangle on this vertex are never visited: they keep the
            // face normal, so every corner ends with an index into the new list.
            for (int later = c + 1; later < 3; ++later) {
                if (tri.vertex[later] == tri.vertex[c]) tri.normal[later] = smoothed.FindOrAppend(faces[f]);
            }
        }
    }
    m_normals = smoothed.Take();
    for (const Pointer<QVObject>& child : m_children) child->SmoothNormals(creaseAngle);
}
