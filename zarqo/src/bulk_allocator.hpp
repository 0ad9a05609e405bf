// Storage for the large arrays of the constraint matrix. A bulk write of
// millions of entries into fresh memory would otherwise take one page
// fault per page as the arrays fill; large blocks are mapped with their
// pages populated in one call instead, and unmapped when freed.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace zarqo {

template <class T>
struct bulk_allocator {
    using value_type = T;
    // Below this a block comes from the ordinary heap. A checking build
    // keeps every block there, where the address checks see its bounds.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr std::size_t mapped_from = SIZE_MAX;
#else
    static constexpr std::size_t mapped_from = std::size_t{1} << 20;
#endif

    bulk_allocator() = default;
    template <class U>
    bulk_allocator(const bulk_allocator<U>&) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < mapped_from) return static_cast<T*>(::operator new(bytes));
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < mapped_from)
            ::operator delete(p);
        else
            munmap(p, bytes);
    }
    template <class U>
    bool operator==(const bulk_allocator<U>&) const {
        return true;
    }
};

}  // namespace zarqo
