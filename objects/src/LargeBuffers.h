// Large buffers of the reader and the smoothing. A model of a million triangles fills some hundred
// megabytes of fresh memory, and on a virtual machine the first touch of each 4 KiB page costs
// several microseconds: asking for huge pages where the system grants them on request makes
// filling these buffers about as fast as writing them.
#pragma once

#include <sys/mman.h>

#include <algorithm>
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

// Room for `count` items of a plain type, left unset, to be written soon (by any thread). From
// 1 MiB on it is mapped on its own rather than taken from the heap, in whole huge pages where the
// system grants them: filling it faults once per 2 MiB, and giving it back leaves the heap as it
// was, so the memory the heap keeps for the next model is neither given back nor faulted in
// again. Less comes from the heap, whose pages are mostly touched already.
template <typename T>
class ScratchArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    ScratchArray() = default;
    explicit ScratchArray(size_t count) : m_count(count)
    {
        constexpr size_t kHugePage = size_t{2} << 20;
        if (count > (SIZE_MAX - kHugePage) / sizeof(T)) throw std::bad_alloc();
        const size_t bytes = count * sizeof(T);
        // From 1 MiB on a huge page costs less to fill than the small pages it replaces.
        if (bytes < kHugePage / 2) {
            m_data = static_cast<T*>(::operator new(std::max<size_t>(bytes, 1)));
            return;
        }
        // Mapped one huge page longer, to start on a huge page boundary.
        m_mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* map = mmap(nullptr, m_mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) throw std::bad_alloc();
        const uintptr_t begin = reinterpret_cast<uintptr_t>(map);
        const uintptr_t aligned = (begin + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
        if (aligned > begin) munmap(map, aligned - begin);
        if (begin + kHugePage > aligned)
            munmap(reinterpret_cast<void*>(aligned + m_mapped), begin + kHugePage - aligned);
        m_data = reinterpret_cast<T*>(aligned);
        madvise(m_data, m_mapped, MADV_HUGEPAGE);
    }
    ScratchArray(ScratchArray&& other) noexcept { Swap(other); }
    ScratchArray& operator=(ScratchArray&& other) noexcept
    {
        ScratchArray(std::move(other)).Swap(*this);
        return *this;
    }
    ~ScratchArray()
    {
        if (m_mapped != 0) {
            munmap(m_data, m_mapped);
        } else {
            ::operator delete(m_data);
        }
    }

    T* data() const { return m_data; }
    size_t size() const { return m_count; }
    T& operator[](size_t i) const { return m_data[i]; }

  private:
    void Swap(ScratchArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_count, other.m_count);
        std::swap(m_mapped, other.m_mapped);
    }

    T* m_data = nullptr;
    size_t m_count = 0;
    size_t m_mapped = 0;  // bytes mapped on their own, 0 for room from the heap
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
