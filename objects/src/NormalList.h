// Normals as the reader and the smoothing make them: face normals of a triangle's corners, and
// lists of distinct normals in which an equal vector (all three components ==) is shared.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "COBRecords.h"
#include "LargeBuffers.h"

// Scales to unit length; a vector of length exactly 0 stays as it is.
inline COBVertex Normalize(COBVertex n)
{
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length != 0.0f) {
        n.x /= length;
        n.y /= length;
        n.z /= length;
    }
    return n;
}

// The unit normal (A − B) × (B − C) of a triangle with corners A, B, C.
inline COBVertex FaceNormal(const COBVertex& a, const COBVertex& b, const COBVertex& c)
{
    const float ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
    const float vx = b.x - c.x, vy = b.y - c.y, vz = b.z - c.z;
    return Normalize({uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx});
}

// Equal vectors must hash alike, and 0.0 == -0.0: both zeros hash as +0.
inline size_t NormalHash(const COBVertex& n)
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (float value : {n.x, n.y, n.z}) {
        uint32_t bits;
        const float canonical = value == 0.0f ? 0.0f : value;
        std::memcpy(&bits, &canonical, sizeof bits);
        h = (h ^ bits) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return static_cast<size_t>(h);
}

// A list of distinct normals with a hash index, so that finding a normal costs the same however
// long the list grows (a model of a million triangles has about as many face normals). A slot
// keeps part of its normal's hash beside the index, so a probe only reads the list on a likely
// match: finding or appending a normal touches one place in memory rather than two.
class NormalList {
  public:
    // An index with room for `count` normals, so that it does not grow on the way there.
    void Reserve(size_t count)
    {
        size_t slots = m_slots.empty() ? 64 : m_slots.size();
        while ((count + 1) * 2 > slots) slots *= 2;
        if (slots != m_slots.size()) Rehash(slots);
    }
    // The index of the first entry equal to `n`, appending it when there is none. A normal with a
    // NaN component equals nothing, so it is always appended.
    int32_t FindOrAppend(const COBVertex& n)
    {
        if (std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) return Append(n);
        if ((m_normals.size() + 1) * 2 > m_slots.size()) Rehash(m_slots.empty() ? 64 : m_slots.size() * 2);
        const size_t hash = NormalHash(n);
        const uint32_t tag = Tag(hash);
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot entry = m_slots[slot];
            if (entry.index < 0) {
                m_slots[slot] = {tag, Append(n)};
                return m_slots[slot].index;
            }
            if (entry.tag != tag) continue;
            const COBVertex& known = m_normals[size_t(entry.index)];
            if (known.x == n.x && known.y == n.y && known.z == n.z) return entry.index;
        }
    }
    const COBVertex& operator[](int32_t index) const { return m_normals[size_t(index)]; }
    size_t Size() const { return m_normals.size(); }
    std::vector<COBVertex> Take() { return std::move(m_normals); }

  private:
    struct Slot {
        uint32_t tag;
        int32_t index;  // into m_normals, -1 for a free slot
    };

    int32_t Append(const COBVertex& n)
    {
        m_normals.push_back(n);
        return static_cast<int32_t>(m_normals.size() - 1);
    }
    // The bits of the hash that do not choose the slot (the index never has 2^32 slots).
    static uint32_t Tag(size_t hash) { return static_cast<uint32_t>(uint64_t(hash) >> 32); }
    void Rehash(size_t slotCount)
    {
        AssignLarge(m_slots, slotCount, Slot{0, -1});
        const size_t mask = m_slots.size() - 1;
        for (int32_t index = 0; index < static_cast<int32_t>(m_normals.size()); ++index) {
            const COBVertex& n = m_normals[size_t(index)];
            if (std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) continue;
            const size_t hash = NormalHash(n);
            size_t slot = hash & mask;
            while (m_slots[slot].index >= 0) slot = (slot + 1) & mask;
            m_slots[slot] = {Tag(hash), index};
        }
    }

    std::vector<COBVertex> m_normals;
    std::vector<Slot> m_slots;
};
