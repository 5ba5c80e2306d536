// Large buffers of the reader and the smoothing. A model of a million triangles fills some hundred
// megabytes of fresh memory, and on a virtual machine the first touch of each 4 KiB page costs
// several microseconds: asking for huge pages where the system grants them on request makes
// filling these buffers about as fast as writing them.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Room for `count` items left unset, to be written soon (by any thread), with the advice above:
// unlike a vector, it is not filled once on the calling thread before that.
template <typename T>
std::unique_ptr<T[]> NewLarge(size_t count)
{
    std::unique_ptr<T[]> buffer = std::make_unique_for_overwrite<T[]>(count);
    AdviseHugePages(buffer.get(), count * sizeof(T));
    return buffer;
}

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
