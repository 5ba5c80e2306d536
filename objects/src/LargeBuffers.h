// Large buffers of the reader and the smoothing. A model of a million triangles fills some hundred
// megabytes of fresh memory, and on a virtual machine the first touch of each 4 KiB page costs
// several microseconds: asking for huge pages where the system grants them on request makes
// filling these buffers about as fast as writing them.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Advises the kernel to back the whole 2 MiB pages inside [data, data + bytes) with huge pages.
// Only a hint: nothing changes where the system does not offer them.
inline void AdviseHugePages(const void* data, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    if (bytes < 2 * kHugePage) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Reserves room for `count` items, to be filled soon, with the advice above.
template <typename T>
void ReserveLarge(std::vector<T>& buffer, size_t count)
{
    buffer.reserve(count);
    AdviseHugePages(buffer.data(), buffer.capacity() * sizeof(T));
}

// Room for `count` items of a plain type, left unset, to be written soon (by any thread). It is
// mapped on its own rather than taken from the heap, and from 1 MiB on in whole huge pages where
// the system grants them: filling it faults once per 2 MiB, and giving it back leaves the heap as
// it was, so the memory the heap keeps for the next model is neither given back nor faulted in
// again.
template <typename T>
class MappedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    MappedArray() = default;
    explicit MappedArray(size_t count) : m_count(count)
    {
        constexpr size_t kHugePage = size_t{2} << 20, kPage = 4096;
        if (count == 0) return;
        if (count > SIZE_MAX / sizeof(T) - kHugePage) throw std::bad_alloc();
        const size_t bytes = count * sizeof(T);
        // From 1 MiB on a huge page costs less to fill than the small pages it replaces.
        const size_t unit = bytes >= kHugePage / 2 ? kHugePage : kPage;
        m_bytes = (bytes + unit - 1) / unit * unit;
        // A huge layout is mapped one huge page longer, to start on a huge page boundary.
        const size_t mapped = m_bytes + (unit == kHugePage ? kHugePage : 0);
        void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) throw std::bad_alloc();
        const uintptr_t begin = reinterpret_cast<uintptr_t>(map);
        const uintptr_t aligned = (begin + unit - 1) & ~uintptr_t(unit - 1);
        if (aligned > begin) munmap(map, aligned - begin);
        if (begin + mapped > aligned + m_bytes)
            munmap(reinterpret_cast<void*>(aligned + m_bytes), begin + mapped - aligned - m_bytes);
        m_data = reinterpret_cast<T*>(aligned);
        if (unit == kHugePage) madvise(m_data, m_bytes, MADV_HUGEPAGE);
    }
    MappedArray(MappedArray&& other) noexcept { Swap(other); }
    MappedArray& operator=(MappedArray&& other) noexcept
    {
        MappedArray(std::move(other)).Swap(*this);
        return *this;
    }
    ~MappedArray()
    {
        if (m_data != nullptr) munmap(m_data, m_bytes);
    }

    T* data() const { return m_data; }
    size_t size() const { return m_count; }
    T& operator[](size_t i) const { return m_data[i]; }

  private:
    void Swap(MappedArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_count, other.m_count);
        std::swap(m_bytes, other.m_bytes);
    }

    T* m_data = nullptr;
    size_t m_count = 0;
    size_t m_bytes = 0;
};

// A buffer of `count` items of the value `value`, with the advice above.
template <typename T>
void AssignLarge(std::vector<T>& buffer, size_t count, const T& value)
{
    if (buffer.capacity() < count) {
        std::vector<T>().swap(buffer);
        ReserveLarge(buffer, count);
    }
    buffer.assign(count, value);
}
