// Smoothing: every corner averages its triangle's face normal with the distinct face normals of
// the other triangles at the same vertex that lie within the crease angle of its own.
//
// The triangles are indexed by vertex once, so the work grows with the model rather than with
// vertices × triangles. Within a vertex the result of a corner depends only on its own face normal
// and on the distinct face normals met there, in the order the triangles first bring them, so each
// distinct face normal is averaged once and its result shared by every corner that carries it.
//
// The vertices are worked on in blocks, on every core: a block yields the normals its corners call
// for, in the order the model's list must take them in, each vertex's without repeats. The list
// then takes the first normal of each kind, block after block in vertex order, so it comes out as
// one pass over the vertices would make it; equal normals are found group by group of their hash.
//
// Where more than kMaxSmoothedNormals distinct face normals meet at one vertex (the hub of a fan no
// modeller makes, but a hostile file can), the vertex keeps its face normals: averaging there costs
// the square of that number, and a single such hub would stall loading for minutes.
#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <thread>
#include <utility>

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

namespace {

constexpr size_t kVerticesPerBlock = 4096;
// Below this many triangles a model is smoothed on the calling thread alone.
constexpr size_t kTrianglesForWorkers = 16 * kVerticesPerBlock;

// Four floats worked on side by side, and their masks (-1 where a comparison holds).
using Four = float __attribute__((vector_size(16)));
using FourInts = int32_t __attribute__((vector_size(16)));
// The most distinct normals of a vertex averaged side by side.
constexpr size_t kLanes = 8;

// A hash of a normal for finding equal ones among many: equal vectors hash alike, as adding +0
// makes both zeros +0. Its high bits choose a group, its low bits a slot.
uint64_t HashOf(const COBVertex& n)
{
    const uint64_t x = std::bit_cast<uint32_t>(n.x + 0.0f), y = std::bit_cast<uint32_t>(n.y + 0.0f),
                   z = std::bit_cast<uint32_t>(n.z + 0.0f);
    const uint64_t h = (x | y << 32) * 0x9E3779B97F4A7C15ull ^ z * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 31);
}

bool HasNaN(const COBVertex& n)
{
    return std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z);
}

bool Equal(const COBVertex& a, const COBVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

size_t PartCount(size_t triangleCount)
{
    if (triangleCount < kTrianglesForWorkers) return 1;
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

// Runs `work(part)` for parts 0 to `parts` − 1, each on a thread of its own but the first.
template <typename Work>
void RunParts(size_t parts, Work work)
{
    std::vector<std::thread> threads;
    for (size_t p = 1; p < parts; ++p) threads.emplace_back(work, p);
    work(size_t{0});
    for (std::thread& thread : threads) thread.join();
}

// Runs `work(part, begin, end)` over [0, count) cut into `parts` even parts, one per thread.
template <typename Work>
void ForEachPart(size_t count, size_t parts, Work work)
{
    RunParts(parts, [&](size_t p) { work(p, count * p / parts, count * (p + 1) / parts); });
}

// Runs `work(item)` for the items [0, count), handed out one at a time to `parts` threads.
template <typename Work>
void ForEachItem(size_t count, size_t parts, Work work)
{
    std::atomic<size_t> next = 0;
    RunParts(parts, [&](size_t) {
        for (size_t item = next++; item < count; item = next++) work(item);
    });
}

bool IsFirstHolder(const COBTriangle& tri, int c)
{
    for (int earlier = 0; earlier < c; ++earlier) {
        if (tri.vertex[earlier] == tri.vertex[c]) return false;
    }
    return true;
}

// The face normal of each triangle, and the vertex index of the corners: the corners of vertex v
// are corners[first[v], first[v + 1]), each as triangle × 4 + corner, in triangle order, one per
// triangle (its first corner holding v). A model has far fewer than 2^30 triangles: each takes 48
// bytes.
struct Corners {
    ScratchArray<COBVertex> faces;
    ScratchArray<uint32_t> first;
    ScratchArray<uint32_t> corners;
};

// Two passes over the triangles, each part of them on a core of its own: the first makes the face
// normals and counts each part's corners of each vertex, the second puts each part's corners of a
// vertex after those of the parts before, which keeps them in triangle order.
Corners IndexCorners(const std::vector<COBVertex>& vertices, const std::vector<COBTriangle>& triangles, size_t parts)
{
    const size_t vertexCount = vertices.size(), triangleCount = triangles.size();
    Corners index;
    index.faces = ScratchArray<COBVertex>(triangleCount);
    std::vector<ScratchArray<uint32_t>> next(parts);  // per part and vertex: a count, then a place
    std::vector<std::vector<uint32_t>> zeroed(parts);
    ForEachPart(triangleCount, parts, [&](size_t p, size_t begin, size_t end) {
        next[p] = ScratchArray<uint32_t>(vertexCount);
        uint32_t* const count = next[p].data();
        std::fill_n(count, vertexCount, 0);
        for (size_t t = begin; t < end; ++t) {
            const COBTriangle& tri = triangles[t];
            const COBVertex n = FaceNormal(vertices[size_t(tri.vertex[0])], vertices[size_t(tri.vertex[1])],
                                           vertices[size_t(tri.vertex[2])]);
            index.faces[t] = n;
            if (n.x == 0.0f || n.y == 0.0f || n.z == 0.0f) zeroed[p].push_back(uint32_t(t));
            for (int c = 0; c < 3; ++c) {
                if (IsFirstHolder(tri, c)) ++count[size_t(tri.vertex[c])];
            }
        }
    });
    // Equal face normals are one normal, the one the first triangle brings. Equal vectors differ
    // in their bits only where a component is zero (0.0 == -0.0), so only those are looked up.
    NormalList zeroes;
    for (const std::vector<uint32_t>& part : zeroed) {
        for (uint32_t t : part) index.faces[t] = zeroes[zeroes.FindOrAppend(index.faces[t])];
    }

    index.first = ScratchArray<uint32_t>(vertexCount + 1);
    uint32_t placed = 0;
    for (size_t v = 0; v < vertexCount; ++v) {
        index.first[v] = placed;
        for (ScratchArray<uint32_t>& count : next) placed += std::exchange(count[v], placed);
    }
    index.first[vertexCount] = placed;
    index.corners = ScratchArray<uint32_t>(placed);
    ForEachPart(triangleCount, parts, [&](size_t p, size_t begin, size_t end) {
        uint32_t* place = next[p].data();
        for (size_t t = begin; t < end; ++t) {
            for (int c = 0; c < 3; ++c) {
                if (IsFirstHolder(triangles[t], c))
                    index.corners[place[size_t(triangles[t].vertex[c])]++] = uint32_t(4 * t + size_t(c));
            }
        }
    });
    return index;
}

// Smooths one vertex at a time: appends to a block's wanted normals those its corners call for,
// in the order the model's list must take them in, and gives each corner in its triangle's normal
// slot the place among them of the normal it is to have. A normal equal to one the vertex wanted
// before is that one again, as it would be in the list; equal normals of different vertices are
// left for the list to find. The room it works in grows to the largest vertex and stays, so that
// a vertex costs no allocation.
class VertexSmoother {
  public:
    VertexSmoother(const Corners& index, std::vector<COBTriangle>& triangles, float lowestDot)
        : m_index(index), m_triangles(triangles.data()), m_lowestDot(lowestDot)
    {
    }

    // `wanted` has room for 4 normals per corner of the vertex index: no vertex wants more than
    // one averaged normal per corner and one face normal per corner slot (3 per triangle).
    void Smooth(size_t v, COBVertex* wanted, size_t& count)
    {
        const uint32_t* corners = &m_index.corners[m_index.first[v]];
        const size_t cornerCount = m_index.first[v + 1] - m_index.first[v];
        if (m_placeOf.size() < cornerCount) {
            m_distinct.resize(std::max(cornerCount, kLanes));
            m_placeOf.resize(cornerCount);
            m_meanAt.resize(cornerCount);
            m_faceAt.resize(cornerCount);
        }
        int32_t* const placeOf = m_placeOf.data();
        int32_t* const meanAt = m_meanAt.data();
        const size_t distinct = FindDistinct(corners, cornerCount);
        std::fill_n(meanAt, distinct, -1);
        std::fill_n(m_faceAt.data(), distinct, -1);
        const size_t start = count;
        // The averaged normals are wanted first, in corner order, then the unsmoothed ones. The
        // distinct normals are numbered in the order the corners bring them, so in corner order
        // is in that order.
        if (distinct <= kLanes) {
            WantMeansSideBySide(distinct, wanted, count);
        } else if (distinct <= kMaxSmoothedNormals) {
            WantMeansOneByOne(distinct, wanted, count);
        }
        const size_t means = count;
        for (size_t i = 0; i < cornerCount; ++i) {
            COBTriangle& tri = m_triangles[corners[i] / 4];
            const int c = int(corners[i] % 4);
            const size_t d = size_t(placeOf[i]);
            tri.normal[c] = meanAt[d] >= 0 ? meanAt[d] : WantFace(d, wanted, start, means, count);
            // Later corners of the same triangle on this vertex are never visited: they keep the
            // face normal.
            for (int later = c + 1; later < 3; ++later) {
                if (tri.vertex[later] == tri.vertex[c]) tri.normal[later] = WantFace(d, wanted, start, means, count);
            }
        }
    }

  private:
    // The distinct face normals met at the vertex, in the order the corners bring them, and which
    // of them each corner brings. Returns how many there are.
    size_t FindDistinct(const uint32_t* corners, size_t cornerCount)
    {
        COBVertex* const distinct = m_distinct.data();
        int32_t* const placeOf = m_placeOf.data();
        if (cornerCount > 16) {
            NormalList list;
            for (size_t i = 0; i < cornerCount; ++i) placeOf[i] = list.FindOrAppend(m_index.faces[corners[i] / 4]);
            for (size_t d = 0; d < list.Size(); ++d) distinct[d] = list[int32_t(d)];
            return list.Size();
        }
        size_t count = 0;
        for (size_t i = 0; i < cornerCount; ++i) {
            const COBVertex n = m_index.faces[corners[i] / 4];
            size_t d = 0;
            while (d < count && !Equal(distinct[d], n)) ++d;
            if (d == count) distinct[count++] = n;
            placeOf[i] = int32_t(d);
        }
        return count;
    }

    // Up to kLanes distinct normals (nearly every vertex) are averaged side by side, one lane
    // each. Lane d adds each other normal in turn, where it lies within the crease angle of d,
    // and −0 elsewhere, which leaves every sum as it is: so each lane makes the additions, the
    // division and the scaling that averaging d alone makes, in the same order. The lanes are
    // worked on four at a time, as wide as the processor's plainest vector registers.
    void WantMeansSideBySide(size_t distinct, COBVertex* wanted, size_t& count)
    {
        constexpr size_t kQuads = kLanes / 4;
        // The lanes past the distinct normals hold what the room held before, and are not read.
        const COBVertex* const n = m_distinct.data();
        const size_t quads = (distinct + 3) / 4;
        Four x[kQuads], y[kQuads], z[kQuads], sumX[kQuads], sumY[kQuads], sumZ[kQuads];
        FourInts others[kQuads];
        for (size_t q = 0; q < quads; ++q) {
            const COBVertex* const four = &n[4 * q];
            x[q] = Four{four[0].x, four[1].x, four[2].x, four[3].x};
            y[q] = Four{four[0].y, four[1].y, four[2].y, four[3].y};
            z[q] = Four{four[0].z, four[1].z, four[2].z, four[3].z};
            sumX[q] = Four{} + x[q];
            sumY[q] = Four{} + y[q];
            sumZ[q] = Four{} + z[q];
            others[q] = FourInts{};
        }
        for (size_t o = 0; o < distinct; ++o) {
            const float ox = n[o].x, oy = n[o].y, oz = n[o].z;
            for (size_t q = 0; q < quads; ++q) {
                const Four dot = x[q] * ox + y[q] * oy + z[q] * oz;
                const FourInts lane = FourInts{0, 1, 2, 3} + int32_t(4 * q);
                const FourInts close = (dot >= m_lowestDot) & (dot <= 1.0f) & (lane != int32_t(o));
                sumX[q] += WhereElseMinusZero(close, ox);
                sumY[q] += WhereElseMinusZero(close, oy);
                sumZ[q] += WhereElseMinusZero(close, oz);
                others[q] -= close;
            }
        }
        float unitX[kLanes], unitY[kLanes], unitZ[kLanes];
        int32_t closeCount[kLanes];
        for (size_t q = 0; q < quads; ++q) {
            const Four k = __builtin_convertvector(others[q] + 1, Four);
            const Four meanX = sumX[q] / k, meanY = sumY[q] / k, meanZ = sumZ[q] / k;
            const Four lengthSquared = meanX * meanX + meanY * meanY + meanZ * meanZ;
            Four length = lengthSquared;
            for (int l = 0; l < 4; ++l) length[l] = std::sqrt(lengthSquared[l]);
            // Normalize leaves a vector of length 0 as it is.
            const FourInts zeroLength = length == 0.0f;
            length = std::bit_cast<Four>((zeroLength & std::bit_cast<FourInts>(Four{} + 1.0f)) |
                                         (~zeroLength & std::bit_cast<FourInts>(length)));
            Store(&unitX[4 * q], meanX / length);
            Store(&unitY[4 * q], meanY / length);
            Store(&unitZ[4 * q], meanZ / length);
            std::memcpy(&closeCount[4 * q], &others[q], sizeof others[q]);
        }

        const size_t start = count;
        for (size_t d = 0; d < distinct; ++d) {
            if (closeCount[d] != 0) m_meanAt[d] = WantMean({unitX[d], unitY[d], unitZ[d]}, wanted, start, count);
        }
    }

    static void Store(float* four, Four value) { std::memcpy(four, &value, sizeof value); }

    // `value` in the lanes where `where` is set, −0 in the others.
    static Four WhereElseMinusZero(FourInts where, float value)
    {
        const FourInts bits = FourInts{} + std::bit_cast<int32_t>(value);
        return std::bit_cast<Four>((bits & where) | (~where & INT32_MIN));
    }

    // More distinct normals are averaged one by one, each with a row of bits: the others within
    // the crease angle of it. The dot product of a pair is the same either way round, so each
    // pair is looked at once.
    void WantMeansOneByOne(size_t distinct, COBVertex* wanted, size_t& count)
    {
        const size_t words = (distinct + 63) / 64;
        m_close.assign(distinct * words, 0);
        for (size_t d = 0; d < distinct; ++d) {
            for (size_t o = d + 1; o < distinct; ++o) {
                const float dot = Dot(m_distinct[d], m_distinct[o]);
                if (dot >= m_lowestDot && dot <= 1.0f) {
                    m_close[d * words + o / 64] |= uint64_t{1} << (o % 64);
                    m_close[o * words + d / 64] |= uint64_t{1} << (d % 64);
                }
            }
        }
        const size_t start = count;
        for (size_t d = 0; d < distinct; ++d) {
            const uint64_t* const row = &m_close[d * words];
            if (std::all_of(row, row + words, [](uint64_t bits) { return bits == 0; })) continue;
            // The mean of the normal and the others within the crease angle of it, added in
            // their order.
            COBVertex sum = {0.0f, 0.0f, 0.0f};
            const auto add = [&sum](const COBVertex& n) {
                sum.x += n.x;
                sum.y += n.y;
                sum.z += n.z;
            };
            add(m_distinct[d]);
            int k = 1;
            for (size_t w = 0; w < words; ++w) {
                for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
                    add(m_distinct[w * 64 + size_t(std::countr_zero(bits))]);
                    ++k;
                }
            }
            m_meanAt[d] =
                WantMean(Normalize({sum.x / float(k), sum.y / float(k), sum.z / float(k)}), wanted, start, count);
        }
    }

    // The place of an averaged normal among the wanted ones: one the vertex wanted before, or a
    // new one.
    static int32_t WantMean(const COBVertex& mean, COBVertex* wanted, size_t start, size_t& count)
    {
        size_t e = start;
        while (e < count && !Equal(wanted[e], mean)) ++e;
        if (e == count) wanted[count++] = mean;
        return int32_t(e);
    }

    // The place of an unsmoothed face normal among the wanted ones. The face normals of a vertex
    // differ from each other, so only its averaged normals [start, means) can be equal to it. One
    // with a NaN equals nothing: the list appends it every time.
    int32_t WantFace(size_t d, COBVertex* wanted, size_t start, size_t means, size_t& count)
    {
        int32_t& at = m_faceAt[d];
        if (at >= 0) return at;
        const COBVertex& n = m_distinct[d];
        size_t e = start;
        while (e < means && !Equal(wanted[e], n)) ++e;
        if (e == means) {
            e = count;
            wanted[count++] = n;
            if (HasNaN(n)) return int32_t(e);
        }
        at = int32_t(e);
        return at;
    }

    const Corners& m_index;
    COBTriangle* const m_triangles;
    const float m_lowestDot;
    std::vector<COBVertex> m_distinct;
    std::vector<int32_t> m_placeOf;
    std::vector<uint64_t> m_close;
    std::vector<int32_t> m_meanAt;
    std::vector<int32_t> m_faceAt;
};

// A wanted normal and its place among its block's (far below 2^31); the top bit marks the first
// of its kind in the model, the one that goes into the list.
struct Wanted {
    COBVertex normal;
    uint32_t place;
};
constexpr uint32_t kFirstOfKind = uint32_t{1} << 31;

// Room for the wanted normals of the blocks one thread smooths, in pieces that are only touched
// as far as they are used. The first piece has room for about as many normals as the thread's
// share of the corners, which is more than a model usually wants: one piece, asked for once, as
// each new piece of fresh memory costs its first touch again.
class WantedArena {
  public:
    explicit WantedArena(size_t firstPiece) : m_nextPiece(std::max<size_t>(firstPiece, 4096)) {}

    // Room for `count` normals after the ones used so far.
    Wanted* Use(size_t count)
    {
        if (m_left < count) {
            const size_t size = std::max(count, m_nextPiece);
            m_nextPiece = 2 * size;
            m_pieces.emplace_back(size);
            m_free = m_pieces.back().data();
            m_left = size;
        }
        Wanted* room = m_free;
        m_free += count;
        m_left -= count;
        return room;
    }

  private:
    std::vector<ScratchArray<Wanted>> m_pieces;
    size_t m_nextPiece;
    Wanted* m_free = nullptr;
    size_t m_left = 0;
};

// The wanted normals of all blocks, each block's sorted by the hash of the normal into groups
// (equal normals hash alike), in their order within a group. Finding equal normals among millions
// would read one big index at random places in memory; group by group, each index is small enough
// for the cache, and the sorting is done while a block's normals are still in it.
class WantedGroups {
  public:
    WantedGroups(size_t blocks, size_t cornerCount)
    {
        // Groups of about ten thousand normals (a vertex wants about half as many as it has
        // corners), whose index still fits the cache, in as few pieces as that allows.
        while (m_groupBits < 16 && ((cornerCount / 2) >> m_groupBits) > 16384 &&
               (blocks << (m_groupBits + 1)) <= (size_t{1} << 24))
            ++m_groupBits;
        m_blocks.resize(blocks);
        m_groupStart.resize(blocks * (Groups() + 1));
    }

    size_t Groups() const { return size_t{1} << m_groupBits; }
    size_t Blocks() const { return m_blocks.size(); }

    // Sorts the normals of block b into its room in `arena`.
    void Sort(size_t b, std::span<const COBVertex> wanted, WantedArena& arena, std::vector<uint32_t>& groupOf)
    {
        const size_t groups = Groups();
        uint32_t* start = &m_groupStart[b * (groups + 1)];
        std::fill(start, start + groups + 1, 0);
        groupOf.resize(wanted.size());
        for (size_t i = 0; i < wanted.size(); ++i) {
            groupOf[i] = m_groupBits == 0 ? 0 : uint32_t(HashOf(wanted[i]) >> (64 - m_groupBits));
            ++start[groupOf[i] + 1];
        }
        for (size_t g = 0; g < groups; ++g) start[g + 1] += start[g];
        Wanted* sorted = arena.Use(wanted.size());
        for (size_t i = 0; i < wanted.size(); ++i) sorted[start[groupOf[i]]++] = {wanted[i], uint32_t(i)};
        // Each group's end is now where the next one starts.
        for (size_t g = groups; g > 0; --g) start[g] = start[g - 1];
        start[0] = 0;
        m_blocks[b] = {sorted, wanted.size()};
    }

    std::span<Wanted> Block(size_t b) const { return m_blocks[b]; }
    std::span<Wanted> Group(size_t b, size_t g) const
    {
        const uint32_t* start = &m_groupStart[b * (Groups() + 1)];
        return m_blocks[b].subspan(start[g], start[g + 1] - start[g]);
    }

  private:
    int m_groupBits = 0;
    std::vector<std::span<Wanted>> m_blocks;
    std::vector<uint32_t> m_groupStart;  // per block, the start of each group and the end
};

// Marks the first normal of each kind, group by group on every core, and gives every other one
// in `numberOf` its first's place p as −1 − p. Returns how many firsts each block has.
std::vector<uint32_t> MarkFirsts(const WantedGroups& groups, const std::vector<uint32_t>& blockStart, size_t parts,
                                 int32_t* numberOf)
{
    std::vector<std::vector<uint32_t>> firsts(parts, std::vector<uint32_t>(groups.Blocks(), 0));
    // Groups are handed out in runs, so that two threads seldom mark in the same cache line.
    constexpr size_t kRun = 8;
    std::atomic<size_t> nextRun = 0;
    RunParts(parts, [&](size_t p) {
        struct Known {
            COBVertex normal;
            uint32_t place;
        };
        std::vector<Known> known;
        std::vector<uint32_t> slots;  // known + 1, 0 for a free slot
        for (size_t g = kRun * nextRun++; g < groups.Groups(); g = (g + 1) % kRun != 0 ? g + 1 : kRun * nextRun++) {
            size_t count = 0;
            for (size_t b = 0; b < groups.Blocks(); ++b) count += groups.Group(b, g).size();
            size_t size = 16;
            while (size < 2 * count) size *= 2;
            slots.assign(size, 0);
            known.clear();
            const size_t mask = size - 1;
            for (size_t b = 0; b < groups.Blocks(); ++b) {
                for (Wanted& w : groups.Group(b, g)) {
                    const uint32_t place = blockStart[b] + w.place;
                    size_t slot = HashOf(w.normal) & mask;
                    if (!HasNaN(w.normal)) {
                        while (slots[slot] != 0 && !Equal(known[slots[slot] - 1].normal, w.normal))
                            slot = (slot + 1) & mask;
                        if (slots[slot] != 0) {
                            numberOf[place] = -1 - int32_t(known[slots[slot] - 1].place);
                            continue;
                        }
                        known.push_back({w.normal, place});
                        slots[slot] = uint32_t(known.size());
                    }
                    w.place |= kFirstOfKind;
                    ++firsts[p][b];
                }
            }
        }
    });
    for (size_t p = 1; p < parts; ++p) {
        for (size_t b = 0; b < groups.Blocks(); ++b) firsts[0][b] += firsts[p][b];
    }
    return std::move(firsts[0]);
}

}  // namespace

void QVObject::SmoothNormals(float creaseAngle)
{
    const size_t vertexCount = m_vertices.size();
    const size_t parts = PartCount(m_triangles.size());
    const Corners index = IndexCorners(m_vertices, m_triangles, parts);

    // Every block, on every core: each corner gets the place of its normal among its block's
    // wanted normals, and the block's normals are sorted into their groups.
    const size_t blockCount = (vertexCount + kVerticesPerBlock - 1) / kVerticesPerBlock;
    WantedGroups groups(blockCount, index.first[vertexCount]);
    std::vector<WantedArena> arenas;
    for (size_t p = 0; p < parts; ++p) arenas.emplace_back(index.first[vertexCount] / parts);
    const float lowestDot = LowestDotBelowCrease(creaseAngle);
    std::atomic<size_t> nextBlock = 0;
    RunParts(parts, [&](size_t p) {
        VertexSmoother smoother(index, m_triangles, lowestDot);
        std::vector<COBVertex> wanted;
        std::vector<uint32_t> groupOf;
        for (size_t b = nextBlock++; b < blockCount; b = nextBlock++) {
            const size_t begin = b * kVerticesPerBlock, end = std::min(vertexCount, begin + kVerticesPerBlock);
            const size_t room = 4 * size_t(index.first[end] - index.first[begin]);
            if (wanted.size() < room) wanted.resize(room);
            size_t count = 0;
            for (size_t v = begin; v < end; ++v) smoother.Smooth(v, wanted.data(), count);
            groups.Sort(b, {wanted.data(), count}, arenas[p], groupOf);
        }
    });

    // The list takes the first normal of each kind, in block order and within a block in order.
    std::vector<uint32_t> blockStart(blockCount + 1, 0);
    for (size_t b = 0; b < blockCount; ++b) blockStart[b + 1] = blockStart[b] + uint32_t(groups.Block(b).size());
    const ScratchArray<int32_t> numberOf(blockStart[blockCount]);
    std::vector<uint32_t> firstNumber = MarkFirsts(groups, blockStart, parts, numberOf.data());
    uint32_t listSize = 0;
    for (uint32_t& firsts : firstNumber) listSize += std::exchange(firsts, listSize);
    AssignLarge(m_normals, listSize, COBVertex{0.0f, 0.0f, 0.0f});
    ForEachItem(blockCount, parts, [&](size_t b) {
        const std::span<const Wanted> block = groups.Block(b);
        // The numbers of the block's firsts, by their place in the block.
        constexpr int32_t kUnnumbered = -1, kNotFirst = -2;
        std::vector<int32_t> number(block.size(), kNotFirst);
        for (const Wanted& w : block) {
            if (w.place & kFirstOfKind) number[w.place & ~kFirstOfKind] = kUnnumbered;
        }
        int32_t next = int32_t(firstNumber[b]);
        for (int32_t& n : number) {
            if (n == kUnnumbered) n = next++;
        }
        for (const Wanted& w : block) {
            if (!(w.place & kFirstOfKind)) continue;
            const uint32_t place = w.place & ~kFirstOfKind;
            m_normals[size_t(number[place])] = w.normal;
            numberOf[blockStart[b] + place] = number[place];
        }
    });

    // Every corner's place among its block's wanted normals becomes an index into the list.
    ForEachPart(m_triangles.size(), parts, [&](size_t, size_t begin, size_t end) {
        for (size_t t = begin; t < end; ++t) {
            COBTriangle& tri = m_triangles[t];
            for (int c = 0; c < 3; ++c) {
                const size_t b = size_t(tri.vertex[c]) / kVerticesPerBlock;
                const int32_t number = numberOf[blockStart[b] + uint32_t(tri.normal[c])];
                tri.normal[c] = number >= 0 ? number : numberOf[-1 - number];
            }
        }
    });
    for (const Pointer<QVObject>& child : m_children) child->SmoothNormals(creaseAngle);
}
