// Array<T>: a growable array with exact-size storage (every size change reallocates). Add reuses
// the first null slot, so dropping an entry with Replace(i, null) keeps the other indices valid.
#pragma once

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
        for (int i = 0; i < m_count; ++i) {
            if (TarnIsNullElement(m_items[i])) {
                m_items[i] = item;
                return i;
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
        if (index < 0) return false;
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
            if (!(m_items[i] == item)) ++kept;
        }
        const int removed = m_count - kept;
        if (removed == 0) return 0;
        T* items = kept ? new T[kept] : nullptr;
        int next = 0;
        for (int i = 0; i < m_count; ++i) {
            if (!(m_items[i] == item)) items[next++] = m_items[i];
        }
        delete[] m_items;
        m_items = items;
        m_count = kept;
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
    void Resize(int n)
    {
        T* items = n ? new T[n]() : nullptr;
        const int kept = n < m_count ? n : m_count;
        for (int i = 0; i < kept; ++i) items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_count = n;
    }
    void CopyFrom(const Array& other)
    {
        m_count = other.m_count;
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
    }

    int m_count = 0;
    T* m_items = nullptr;
};
