#pragma once
// A std::vector allocator for the large arrays of the acceleration
// structures: blocks of 1 MiB and more are 2 MiB aligned and marked for
// transparent huge pages, so that filling them costs a few page faults
// instead of one per 4 KiB (on virtual machines each fault is dear); smaller
// blocks come from operator new. Honours the element type's alignment.

#include "geometry/QxUninitialisedVector.h"

#include <cstddef>
#include <cstdlib>
#include <new>

template <class T>
class QxHugePageAllocator {
public:
    using value_type = T;

    QxHugePageAllocator() = default;
    template <class U>
    QxHugePageAllocator(const QxHugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= largeBytes) {
            const std::size_t rounded = (bytes + pageBytes - 1) / pageBytes * pageBytes;
            void* p = std::aligned_alloc(pageBytes, rounded);
            if (p == nullptr)
                throw std::bad_alloc();
            qx_large_blocks::adviseHugePages(p, rounded);
            return static_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= largeBytes)
            std::free(p);
        else
            ::operator delete(p, std::align_val_t(alignof(T)));
    }

    template <class U>
    bool operator==(const QxHugePageAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t pageBytes = std::size_t{2} << 20;
    static constexpr std::size_t largeBytes = std::size_t{1} << 20;
};
