// Float3: three floats (x, y, z).
#pragma once

#include "TarnObject.h"

// Copying, assigning and the float-pointer forms move exactly three values, so any array given to
// Set(const float*) or CopyTo must hold at least three floats.
class TARN_EXPORT Float3 : public virtual BaseObject {
  public:
    Float3() = default;
    // Only the three values are copied; the BaseObject part is freshly constructed, so the copy's
    // reference count starts at 0.
    Float3(const Float3& other) : BaseObject() { Set(other.m_v[0], other.m_v[1], other.m_v[2]); }
    Float3(float x, float y, float z) { Set(x, y, z); }
    explicit Float3(const float* v) { Set(v); }
    Float3& operator=(const Float3& other)
    {
        Set(other.m_v[0], other.m_v[1], other.m_v[2]);
        return *this;
    }

    void Set(float x, float y, float z)
    {
        m_v[0] = x;
        m_v[1] = y;
        m_v[2] = z;
    }
    void Set(const float* v) { Set(v[0], v[1], v[2]); }
    void CopyTo(float* v) const
    {
        v[0] = m_v[0];
        v[1] = m_v[1];
        v[2] = m_v[2];
    }
    float GetF0() const { return m_v[0]; }
    float GetF1() const { return m_v[1]; }
    float GetF2() const { return m_v[2]; }
    // There is no range check, so i must be 0, 1 or 2, which are x, y and z.
    float& operator[](int i) { return m_v[i]; }
    const float& operator[](int i) const { return m_v[i]; }

  private:
    float m_v[3] = {0.0f, 0.0f, 0.0f};
};
