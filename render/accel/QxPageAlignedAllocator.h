#pragma once
// A std::vector allocator for the large arrays of the acceleration
// structures: blocks of 1 MiB and more are 2 MiB aligned (they take the
// system's ordinary pages: see QxUninitialisedVector.h); smaller blocks come
// from operator new. Honours the element type's alignment.

#include <cstddef>
#include <cstdlib>
#include <new>

template <class T> class QxPageAlignedAllocator {
public:
    using value_type = T;

    QxPageAlignedAllocator() = default;
    template <class U> QxPageAlignedAllocator(const QxPageAlignedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= largeBytes) {
            const std::size_t rounded = (bytes + pageBytes - 1) / pageBytes * pageBytes;
            void* p = std::aligned_alloc(pageBytes, rounded);
            if (p == nullptr)
                throw std::bad_alloc();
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

    template <class U> bool operator==(const QxPageAlignedAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t pageBytes = std::size_t{2} << 20;
    static constexpr std::size_t largeBytes = std::size_t{1} << 20;
};
