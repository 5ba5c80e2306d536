// Normals as the reader and the smoothing make them: face normals of a triangle's corners, and
// lists of distinct normals in which an equal vector (all three components ==) is shared.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "COBRecords.h"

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

// A list of distinct normals with a hash index, so that finding a normal costs the same however
// long the list grows (a model of a million triangles has about as many face normals).
class NormalList {
  public:
    // The index of the first entry equal to `n`, appending it when there is none. A normal with a
    // NaN component equals nothing, so it is always appended.
    int32_t FindOrAppend(const COBVertex& n)
    {
        if (std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) return Append(n);
        if ((m_normals.size() + 1) * 2 > m_slots.size()) Grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = Hash(n) & mask;; slot = (slot + 1) & mask) {
            const int32_t index = m_slots[slot];
            if (index < 0) {
                m_slots[slot] = Append(n);
                return m_slots[slot];
            }
            const COBVertex& known = m_normals[size_t(index)];
            if (known.x == n.x && known.y == n.y && known.z == n.z) return index;
        }
    }
    const COBVertex& operator[](int32_t index) const { return m_normals[size_t(index)]; }
    size_t Size() const { return m_normals.size(); }
    std::vector<COBVertex> Take() { return std::move(m_normals); }

  private:
    int32_t Append(const COBVertex& n)
    {
        m_normals.push_back(n);
        return static_cast<int32_t>(m_normals.size() - 1);
    }
    // Equal vectors must hash alike, and 0.0 == -0.0: both zeros hash as +0.
    static size_t Hash(const COBVertex& n)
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
    void Grow()
    {
        m_slots.assign(m_slots.empty() ? 64 : m_slots.size() * 2, -1);
        const size_t mask = m_slots.size() - 1;
        for (int32_t index = 0; index < static_cast<int32_t>(m_normals.size()); ++index) {
            const COBVertex& n = m_normals[size_t(index)];
            if (std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) continue;
            size_t slot = Hash(n) & mask;
            while (m_slots[slot] >= 0) slot = (slot + 1) & mask;
            m_slots[slot] = index;
        }
    }

    std::vector<COBVertex> m_normals;
    std::vector<int32_t> m_slots;  // indices into m_normals, -1 for a free slot
};
