// Smoothing: every corner averages its triangle's face normal with the distinct face normals of
// the other triangles at the same vertex that lie within the crease angle of its own.
//
// The triangles are indexed by vertex once, so the work grows with the model rather than with
// vertices × triangles. Within a vertex the result of a corner depends only on its own face normal
// and on the distinct face normals met there, in the order the triangles first bring them, so each
// distinct face normal is averaged once and its result shared by every corner that carries it.
//
// The vertices are worked on in blocks, on every core: a block yields the normals its corners call
// for, in the order the model's list must take them in. The list itself is filled block after
// block in vertex order, as the blocks become ready, so it comes out as one pass over the vertices
// would make it.
//
// Where more than kMaxSmoothedNormals distinct face normals meet at one vertex (the hub of a fan no
// modeller makes, but a hostile file can), the vertex keeps its face normals: averaging there costs
// the square of that number, and a single such hub would stall loading for minutes.
#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <thread>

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
// Below this many vertices a model is smoothed on the calling thread alone.
constexpr size_t kVerticesForWorkers = 8 * kVerticesPerBlock;

bool HasNaN(const COBVertex& n)
{
    return std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z);
}

size_t WorkerCount()
{
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8) - 1;
}

// Runs `work(begin, end)` over [0, count) in as many parts as there are cores.
template <typename Work>
void ForEachPart(size_t count, Work work)
{
    const size_t parts = count >= kVerticesForWorkers ? WorkerCount() + 1 : 1;
    std::vector<std::thread> threads;
    for (size_t p = 1; p < parts; ++p) threads.emplace_back(work, count * p / parts, count * (p + 1) / parts);
    work(size_t{0}, count / parts);
    for (std::thread& thread : threads) thread.join();
}

// The vertex index of the corners: the corners of vertex v are corners[first[v], first[v + 1]),
// each as triangle × 3 + corner, in triangle order, one per triangle (its first corner holding v).
struct CornerIndex {
    std::vector<uint32_t> first;
    std::vector<uint32_t> corners;
};

bool IsFirstHolder(const COBTriangle& tri, int c)
{
    for (int earlier = 0; earlier < c; ++earlier) {
        if (tri.vertex[earlier] == tri.vertex[c]) return false;
    }
    return true;
}

CornerIndex IndexCorners(const std::vector<COBTriangle>& triangles, size_t vertexCount)
{
    CornerIndex index;
    AssignLarge(index.first, vertexCount + 1, uint32_t{0});
    for (const COBTriangle& tri : triangles) {
        for (int c = 0; c < 3; ++c) {
            if (IsFirstHolder(tri, c)) ++index.first[size_t(tri.vertex[c]) + 1];
        }
    }
    for (size_t v = 0; v < vertexCount; ++v) index.first[v + 1] += index.first[v];
    AssignLarge(index.corners, index.first[vertexCount], uint32_t{0});
    std::vector<uint32_t> next;
    ReserveLarge(next, vertexCount);
    next.assign(index.first.begin(), index.first.end() - 1);
    for (size_t t = 0; t < triangles.size(); ++t) {
        for (int c = 0; c < 3; ++c) {
            if (IsFirstHolder(triangles[t], c))
                index.corners[next[size_t(triangles[t].vertex[c])]++] = uint32_t(3 * t + size_t(c));
        }
    }
    return index;
}

// Smooths the vertices [begin, end): `wanted` gets the normals their corners call for, in the
// order the model's list must take them in, and each corner gets in its triangle's normal slot
// the place in `wanted` of the normal it is to have.
class BlockSmoother {
  public:
    BlockSmoother(const std::vector<COBVertex>& faces, const CornerIndex& index, std::vector<COBTriangle>& triangles,
                  float lowestDot)
        : m_faces(faces), m_index(index), m_triangles(triangles), m_lowestDot(lowestDot)
    {
    }

    // `wanted` has room for 4 normals per corner of the vertex index: no vertex wants more than
    // one averaged normal per corner and one face normal per corner slot (3 per triangle).
    size_t Smooth(size_t begin, size_t end, COBVertex* wanted)
    {
        size_t count = 0;
        for (size_t v = begin; v < end; ++v) SmoothVertex(v, wanted, count);
        return count;
    }

  private:
    void SmoothVertex(size_t v, COBVertex* wanted, size_t& count)
    {
        const uint32_t first = m_index.first[v], last = m_index.first[v + 1];
        // The distinct face normals met at the vertex, in the order the corners bring them.
        m_distinct.clear();
        m_placeOf.resize(last - first);
        if (last - first <= 16) {
            for (uint32_t i = first; i < last; ++i) {
                const COBVertex& n = m_faces[m_index.corners[i] / 3];
                size_t d = 0;
                while (d < m_distinct.size() &&
                       !(m_distinct[d].x == n.x && m_distinct[d].y == n.y && m_distinct[d].z == n.z))
                    ++d;
                if (d == m_distinct.size()) m_distinct.push_back(n);
                m_placeOf[i - first] = int32_t(d);
            }
        } else {
            NormalList distinct;
            for (uint32_t i = first; i < last; ++i)
                m_placeOf[i - first] = distinct.FindOrAppend(m_faces[m_index.corners[i] / 3]);
            m_distinct = distinct.Take();
        }

        const size_t distinct = m_distinct.size();
        m_mean.assign(distinct, COBVertex{0.0f, 0.0f, 0.0f});
        m_hasMean.assign(distinct, false);
        const size_t averaged = distinct <= kMaxSmoothedNormals ? distinct : 0;
        for (size_t d = 0; d < averaged; ++d) {
            const COBVertex& own = m_distinct[d];
            COBVertex sum = {0.0f, 0.0f, 0.0f};
            int k = 0;
            for (size_t o = 0; o < distinct; ++o) {
                if (o == d) continue;
                const COBVertex& other = m_distinct[o];
                const float dot = Dot(own, other);
                if (dot >= m_lowestDot && dot <= 1.0f) {
                    if (k == 0) {
                        sum.x += own.x;
                        sum.y += own.y;
                        sum.z += own.z;
                        ++k;
                    }
                    sum.x += other.x;
                    sum.y += other.y;
                    sum.z += other.z;
                    ++k;
                }
            }
            if (k > 0) {
                m_mean[d] = Normalize({sum.x / float(k), sum.y / float(k), sum.z / float(k)});
                m_hasMean[d] = true;
            }
        }

        // The averaged normals are wanted first, in corner order, then the unsmoothed ones. A
        // normal wanted again is the same entry of the list, except one with a NaN, which the list
        // appends every time.
        m_meanAt.assign(distinct, -1);
        m_faceAt.assign(distinct, -1);
        for (uint32_t i = first; i < last; ++i) {
            const int32_t d = m_placeOf[i - first];
            if (m_hasMean[size_t(d)] && m_meanAt[size_t(d)] < 0) {
                m_meanAt[size_t(d)] = int32_t(count);
                wanted[count++] = m_mean[size_t(d)];
            }
        }
        const auto wantFace = [&](int32_t d) {
            if (m_faceAt[size_t(d)] >= 0) return m_faceAt[size_t(d)];
            const int32_t at = int32_t(count);
            wanted[count++] = m_distinct[size_t(d)];
            if (!HasNaN(m_distinct[size_t(d)])) m_faceAt[size_t(d)] = at;
            return at;
        };
        for (uint32_t i = first; i < last; ++i) {
            COBTriangle& tri = m_triangles[m_index.corners[i] / 3];
            const int c = int(m_index.corners[i] % 3);
            const int32_t d = m_placeOf[i - first];
            tri.normal[c] = m_hasMean[size_t(d)] ? m_meanAt[size_t(d)] : wantFace(d);
            // Later corners of the same triangle on this vertex are never visited: they keep the
            // face normal.
            for (int later = c + 1; later < 3; ++later) {
                if (tri.vertex[later] == tri.vertex[c]) tri.normal[later] = wantFace(d);
            }
        }
    }

    const std::vector<COBVertex>& m_faces;
    const CornerIndex& m_index;
    std::vector<COBTriangle>& m_triangles;
    const float m_lowestDot;
    std::vector<COBVertex> m_distinct;
    std::vector<int32_t> m_placeOf;
    std::vector<COBVertex> m_mean;
    std::vector<bool> m_hasMean;
    std::vector<int32_t> m_meanAt;
    std::vector<int32_t> m_faceAt;
};

// Room for the wanted normals of the blocks one thread smooths, in pieces that are only
// touched as far as they are used.
class WantedArena {
  public:
    // Room for `count` normals after the ones used so far.
    COBVertex* Room(size_t count)
    {
        if (m_left < count) {
            // Pieces grow from small to large, so that a small model asks for little memory.
            const size_t size = std::max(count, m_nextPiece);
            m_nextPiece = std::min(kPiece, 2 * m_nextPiece);
            m_pieces.emplace_back(new COBVertex[size]);
            AdviseHugePages(m_pieces.back().get(), size * sizeof(COBVertex));
            m_free = m_pieces.back().get();
            m_left = size;
        }
        return m_free;
    }
    void Use(size_t count)
    {
        m_free += count;
        m_left -= count;
    }

  private:
    static constexpr size_t kPiece = size_t{1} << 21;  // 24 MiB
    std::vector<std::unique_ptr<COBVertex[]>> m_pieces;
    size_t m_nextPiece = size_t{1} << 12;
    COBVertex* m_free = nullptr;
    size_t m_left = 0;
};

// Runs `work(part)` for parts 0 to `parts` − 1, each on a thread of its own but the first.
template <typename Work>
void RunParts(size_t parts, Work work)
{
    std::vector<std::thread> threads;
    for (size_t p = 1; p < parts; ++p) threads.emplace_back(work, p);
    work(size_t{0});
    for (std::thread& thread : threads) thread.join();
}

// Calls `visit(place, normal)` for the wanted normals of the places [begin, end), in order.
template <typename Visit>
void ForEachWanted(const std::vector<std::span<const COBVertex>>& wanted, const std::vector<size_t>& blockStart,
                   size_t begin, size_t end, Visit visit)
{
    size_t b = size_t(std::upper_bound(blockStart.begin(), blockStart.end(), begin) - blockStart.begin()) - 1;
    for (size_t place = begin; place < end; ++b) {
        const size_t last = std::min(end, blockStart[b + 1]);
        for (; place < last; ++place) visit(place, wanted[b][place - blockStart[b]]);
    }
}

// The list NormalList::FindOrAppend would make of the normals `wanted` (block after block, each in
// order), and for each of them its index in that list, in `indexOf`. One big index over millions
// of normals would be read at random places in memory, so the normals are first sorted by their
// hash into small groups (equal normals hash alike), each group indexed on its own in the cache;
// then the first normal of each kind is numbered in order. Every step but the numbering's sum
// runs on every core.
std::vector<COBVertex> ListInOrder(const std::vector<std::span<const COBVertex>>& wanted,
                                   const std::vector<size_t>& blockStart, std::vector<int32_t>& indexOf)
{
    const size_t count = blockStart.back();
    const size_t blocks = wanted.size();
    int groupBits = 0;
    while (groupBits < 16 && (count >> groupBits) > 4096 && (blocks << (groupBits + 1)) <= (size_t{1} << 24))
        ++groupBits;
    const size_t groups = size_t{1} << groupBits;
    const auto groupOf = [&](const COBVertex& n) {
        return groupBits == 0 ? size_t{0} : size_t(uint64_t(NormalHash(n)) >> (64 - groupBits));
    };
    const size_t parts = count >= kVerticesForWorkers ? WorkerCount() + 1 : 1;

    // Each normal's place, grouped by hash, each group in the order of the list: where each
    // block's normals of each group go follows from how many every block has of every group.
    struct Entry {
        COBVertex normal;
        uint32_t place;
    };
    std::vector<uint32_t> at(blocks * groups, 0);  // per block and group: a count, then a place
    std::atomic<size_t> nextBlock = 0;
    RunParts(parts, [&](size_t) {
        for (size_t b = nextBlock++; b < blocks; b = nextBlock++) {
            for (const COBVertex& n : wanted[b]) ++at[b * groups + groupOf(n)];
        }
    });
    std::vector<uint32_t> groupStart(groups + 1, 0);
    for (size_t g = 0, place = 0; g < groups; ++g) {
        groupStart[g] = uint32_t(place);
        for (size_t b = 0; b < blocks; ++b) {
            const uint32_t blockCount = at[b * groups + g];
            at[b * groups + g] = uint32_t(place);
            place += blockCount;
        }
        groupStart[g + 1] = uint32_t(place);
    }
    std::vector<Entry> entries;
    AssignLarge(entries, count, Entry{{0.0f, 0.0f, 0.0f}, 0});
    nextBlock = 0;
    RunParts(parts, [&](size_t) {
        for (size_t b = nextBlock++; b < blocks; b = nextBlock++) {
            for (size_t i = 0; i < wanted[b].size(); ++i) {
                const COBVertex& n = wanted[b][i];
                entries[at[b * groups + groupOf(n)]++] = {n, uint32_t(blockStart[b] + i)};
            }
        }
    });
    std::vector<uint32_t>().swap(at);

    // The place of the first normal equal to each one (its own place when it is the first).
    AssignLarge(indexOf, count, int32_t{0});
    std::atomic<size_t> nextGroup = 0;
    RunParts(parts, [&](size_t) {
        std::vector<uint32_t> slots;  // entry numbers + 1, 0 for a free slot
        for (size_t g = nextGroup++; g < groups; g = nextGroup++) {
            const uint32_t first = groupStart[g], last = groupStart[g + 1];
            size_t size = 16;
            while (size < 2 * size_t(last - first)) size *= 2;
            slots.assign(size, 0);
            const size_t mask = size - 1;
            for (uint32_t e = first; e < last; ++e) {
                const COBVertex& n = entries[e].normal;
                indexOf[entries[e].place] = int32_t(entries[e].place);
                if (HasNaN(n)) continue;
                for (size_t slot = NormalHash(n) & mask;; slot = (slot + 1) & mask) {
                    if (slots[slot] == 0) {
                        slots[slot] = e + 1;
                        break;
                    }
                    const Entry& known = entries[slots[slot] - 1];
                    if (known.normal.x == n.x && known.normal.y == n.y && known.normal.z == n.z) {
                        indexOf[entries[e].place] = int32_t(known.place);
                        break;
                    }
                }
            }
        }
    });
    std::vector<Entry>().swap(entries);

    // The first normals are numbered in order: each part counts its own, and starts after the
    // parts before it. Then every other normal takes its first's number.
    std::vector<size_t> partStart(parts + 1, 0);
    const auto bound = [&](size_t p) { return count * p / parts; };
    RunParts(parts, [&](size_t p) {
        size_t firsts = 0;
        for (size_t place = bound(p); place < bound(p + 1); ++place) firsts += indexOf[place] == int32_t(place);
        partStart[p + 1] = firsts;
    });
    for (size_t p = 0; p < parts; ++p) partStart[p + 1] += partStart[p];
    std::vector<COBVertex> list;
    AssignLarge(list, partStart[parts], COBVertex{0.0f, 0.0f, 0.0f});
    // A normal that is not a first is marked by its first's place as −1 − place until all firsts
    // have their numbers.
    RunParts(parts, [&](size_t p) {
        size_t next = partStart[p];
        ForEachWanted(wanted, blockStart, bound(p), bound(p + 1), [&](size_t place, const COBVertex& n) {
            if (indexOf[place] == int32_t(place)) {
                list[next] = n;
                indexOf[place] = int32_t(next++);
            } else {
                indexOf[place] = -1 - indexOf[place];
            }
        });
    });
    RunParts(parts, [&](size_t p) {
        for (size_t place = bound(p); place < bound(p + 1); ++place) {
            if (indexOf[place] < 0) indexOf[place] = indexOf[size_t(-1 - indexOf[place])];
        }
    });
    return list;
}

}  // namespace

void QVObject::SmoothNormals(float creaseAngle)
{
    const size_t triangleCount = m_triangles.size();
    const size_t vertexCount = m_vertices.size();

    // The face normal of each triangle.
    std::vector<COBVertex> faces;
    AssignLarge(faces, triangleCount, COBVertex{0.0f, 0.0f, 0.0f});
    ForEachPart(triangleCount, [&](size_t begin, size_t end) {
        for (size_t t = begin; t < end; ++t) {
            const COBTriangle& tri = m_triangles[t];
            faces[t] = FaceNormal(m_vertices[size_t(tri.vertex[0])], m_vertices[size_t(tri.vertex[1])],
                                  m_vertices[size_t(tri.vertex[2])]);
        }
    });
    // Equal face normals are one normal, the one the first triangle brings. Equal vectors differ
    // in their bits only where a component is zero (0.0 == -0.0), so only those are looked up.
    {
        NormalList zeroed;
        for (COBVertex& n : faces) {
            if (n.x == 0.0f || n.y == 0.0f || n.z == 0.0f) n = zeroed[zeroed.FindOrAppend(n)];
        }
    }

    const CornerIndex index = IndexCorners(m_triangles, vertexCount);

    // Every block, on every core: each corner gets the place of its normal among its block's
    // wanted normals.
    const BlockSmoother smoother(faces, index, m_triangles, LowestDotBelowCrease(creaseAngle));
    const size_t blockCount = (vertexCount + kVerticesPerBlock - 1) / kVerticesPerBlock;
    std::vector<std::span<const COBVertex>> wanted(blockCount);
    std::vector<WantedArena> arenas(WorkerCount() + 1);
    std::atomic<size_t> nextArena = 0;
    std::atomic<size_t> nextBlock = 0;
    ForEachPart(vertexCount, [&](size_t, size_t) {
        BlockSmoother own = smoother;
        WantedArena& arena = arenas[nextArena++];
        for (size_t b = nextBlock++; b < blockCount; b = nextBlock++) {
            const size_t begin = b * kVerticesPerBlock, end = std::min(vertexCount, (b + 1) * kVerticesPerBlock);
            COBVertex* room = arena.Room(4 * size_t(index.first[end] - index.first[begin]));
            const size_t used = own.Smooth(begin, end, room);
            arena.Use(used);
            wanted[b] = {room, used};
        }
    });

    // The wanted normals of all blocks, in block order, become the list.
    std::vector<size_t> blockStart(blockCount + 1, 0);
    for (size_t b = 0; b < blockCount; ++b) blockStart[b + 1] = blockStart[b] + wanted[b].size();
    std::vector<int32_t> listIndex;
    m_normals = ListInOrder(wanted, blockStart, listIndex);

    // Every corner's place among its block's wanted normals becomes an index into the list.
    ForEachPart(triangleCount, [&](size_t begin, size_t end) {
        for (size_t t = begin; t < end; ++t) {
            COBTriangle& tri = m_triangles[t];
            for (int c = 0; c < 3; ++c) {
                const size_t b = size_t(tri.vertex[c]) / kVerticesPerBlock;
                tri.normal[c] = listIndex[blockStart[b] + size_t(tri.normal[c])];
            }
        }
    });
    for (const Pointer<QVObject>& child : m_children) child->SmoothNormals(creaseAngle);
}
