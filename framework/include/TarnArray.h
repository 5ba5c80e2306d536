// Array<T>: a growable array. Storage grows geometrically, so adding n elements one by one costs
// O(n) copies, and slots past the size are kept null (or empty), so a shrink releases what it
// drops at once. Add reuses the first null slot, so dropping an entry with Replace(i, null) keeps
// the other indices valid.
#pragma once

#include <climits>
#include <type_traits>

#include "TarnObject.h"

// Whether an element counts as null: raw pointers and counted references can; values never.
template <class T>
bool TarnIsNullElement(const T& item)
{
    if constexpr (std::is_pointer_v<T>) {
        return item == nullptr;
    } else if constexpr (requires { item.IsNull(); }) {
        return item.IsNull();
    } else {
        return false;
    }
}

// The four operations through which an Array serves as a stack, in their fixed order.
template <class T>
class Stack {
  public:
    virtual ~Stack() = default;
    virtual int Add(const T& item) = 0;
    virtual T Pop() = 0;
    virtual T GetLast() = 0;
    virtual int GetSize() const = 0;
};

template <class T>
class Array : public Stack<T>, public virtual BaseObject {
  public:
    Array() = default;
    Array(const Array& other) : BaseObject() { CopyFrom(other); }
    Array& operator=(const Array& other)
    {
        if (this != &other) {
            Array copy(other);
            Swap(copy);
        }
        return *this;
    }
    ~Array() override { delete[] m_items; }

    int Add(const T& item) override
    {
        // Only elements that can be null have a slot to reuse; values are appended at once.
        if constexpr (kCanBeNull) {
            for (int i = 0; i < m_count; ++i) {
                if (TarnIsNullElement(m_items[i])) {
                    m_items[i] = item;
                    return i;
                }
            }
        }
        const int index = m_count;
        Resize(m_count + 1);
        m_items[index] = item;
        return index;
    }
    T Pop() override
    {
        if (m_count == 0) return T();
        T last = m_items[m_count - 1];
        Resize(m_count - 1);
        return last;
    }
    T GetLast() override { return m_count == 0 ? T() : m_items[m_count - 1]; }
    int GetSize() const override { return m_count; }

    bool SetAt(int index, const T& item)
    {
        if (index < 0 || index == INT_MAX) return false;
        if (index >= m_count) Resize(index + 1);
        m_items[index] = item;
        return true;
    }
    bool Replace(int index, const T& item)
    {
        if (index < 0 || index >= m_count) return false;
        m_items[index] = item;
        return true;
    }
    void SetSize(int n) { Resize(n < 0 ? 0 : n); }
    int RemoveAll(const T& item)
    {
        int kept = 0;
        for (int i = 0; i < m_count; ++i) {
            if (m_items[i] == item) continue;
            if (kept != i) m_items[kept] = m_items[i];
            ++kept;
        }
        const int removed = m_count - kept;
        Resize(kept);
        return removed;
    }
    // Index of the first element equal to item, or -1.
    int Find(const T& item) const
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_items[i] == item) return i;
        }
        return -1;
    }

    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }

  private:
    static constexpr bool kCanBeNull = std::is_pointer_v<T> || requires(const T& item) { item.IsNull(); };

    // Sets the size to n. Storage is reallocated only to grow past the capacity (to at least
    // double it) or to shrink to a quarter of it; dropped slots are reset so that they hold no
    // reference and read as null when the array grows over them again.
    void Resize(int n)
    {
        if (n > m_capacity || n < m_capacity / 4) {
            const int doubled = m_capacity > INT_MAX / 2 ? INT_MAX : 2 * m_capacity;
            const int capacity = n > m_capacity && doubled > n ? doubled : n;
            T* items = capacity ? new T[capacity]() : nullptr;
            const int kept = n < m_count ? n : m_count;
            for (int i = 0; i < kept; ++i) items[i] = m_items[i];
            delete[] m_items;
            m_items = items;
            m_capacity = capacity;
        } else {
            for (int i = n; i < m_count; ++i) m_items[i] = T();
        }
        m_count = n;
    }
    void CopyFrom(const Array& other)
    {
        m_count = other.m_count;
        m_capacity = m_count;
        m_items = m_count ? new T[m_count]() : nullptr;
        for (int i = 0; i < m_count; ++i) m_items[i] = other.m_items[i];
    }
    void Swap(Array& other)
    {
        T* items = m_items;
        m_items = other.m_items;
        other.m_items = items;
        const int count = m_count;
        m_count = other.m_count;
        other.m_count = count;
        const int capacity = m_capacity;
        m_capacity = other.m_capacity;
        other.m_capacity = capacity;
    }

    int m_count = 0;
    int m_capacity = 0;
    T* m_items = nullptr;
};
