#pragma once
// A std::vector whose resize leaves new elements of a trivial type
// uninitialised: large work arrays that are written in full right after
// (often in parallel) skip a pass of zeroing. Blocks of several megabytes are
// asked for in huge pages, which the kernel fills with a fraction of the page
// faults, and freed ones are kept (up to a bound) for the next large array,
// so a rebuild after an edit reuses pages already in place. Thread-safe.
// Qt-free.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace qx_large_blocks {

// Blocks of at least this many bytes come from allocateLarge.
inline constexpr std::size_t threshold = std::size_t{4} << 20;
// A kept block that fits (its pages past the request given back), or a new
// one aligned to huge pages and advised to use them; throws std::bad_alloc.
void* allocateLarge(std::size_t bytes);
// Keeps the block for reuse, giving back the oldest kept ones beyond the
// bound.
void freeLarge(void* block) noexcept;
// Asks for the whole 2 MiB pages inside [base, base + bytes) as huge pages
// (advice only), for a large block that stays in use (no kept block).
void adviseHugePages(void* base, std::size_t bytes) noexcept;

} // namespace qx_large_blocks

template <typename T> struct QxUninitialisedAllocator {
    static_assert(std::is_trivially_default_constructible_v<T>);
    using value_type = T;

    QxUninitialisedAllocator() = default;
    template <typename U> QxUninitialisedAllocator(const QxUninitialisedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= qx_large_blocks::threshold) {
            return static_cast<T*>(qx_large_blocks::allocateLarge(n * sizeof(T)));
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= qx_large_blocks::threshold) {
            qx_large_blocks::freeLarge(p);
            return;
        }
        std::allocator<T>().deallocate(p, n);
    }

    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            ::new (static_cast<void*>(p)) U;
        } else {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    }

    template <typename U> bool operator==(const QxUninitialisedAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T> using QxUninitialisedVector = std::vector<T, QxUninitialisedAllocator<T>>;

// A std::vector from the usual heap whose resize leaves new elements of a
// trivial type uninitialised: work arrays freed within one task, whose memory
// the heap hands on to that task's next arrays (the kept large blocks would
// hold it until released).
template <typename T> struct QxHeapUninitialisedAllocator : std::allocator<T> {
    static_assert(std::is_trivially_default_constructible_v<T>);
    using value_type = T;
    template <typename U> struct rebind {
        using other = QxHeapUninitialisedAllocator<U>;
    };

    QxHeapUninitialisedAllocator() = default;
    template <typename U> QxHeapUninitialisedAllocator(const QxHeapUninitialisedAllocator<U>&) noexcept {}

    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            ::new (static_cast<void*>(p)) U;
        } else {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    }
};

template <typename T> using QxHeapUninitialisedVector = std::vector<T, QxHeapUninitialisedAllocator<T>>;

// The same large blocks for elements constructed as usual (a type with a
// default value or a virtual table).
template <typename T> struct QxLargeBlockAllocator {
    using value_type = T;

    QxLargeBlockAllocator() = default;
    template <typename U> QxLargeBlockAllocator(const QxLargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= qx_large_blocks::threshold) {
            return static_cast<T*>(qx_large_blocks::allocateLarge(n * sizeof(T)));
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= qx_large_blocks::threshold) {
            qx_large_blocks::freeLarge(p);
            return;
        }
        std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const QxLargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T> using QxLargeBlockVector = std::vector<T, QxLargeBlockAllocator<T>>;

// A fixed array of trivial elements left uninitialised; a large one is
// advised to use huge pages (it is held as long as its owner, not kept).
template <typename T> struct QxLargeArrayDeleter {
    bool large = false;
    void operator()(T* p) const noexcept {
        if (large)
            std::free(p);
        else
            delete[] p;
    }
};

template <typename T> using QxLargeArray = std::unique_ptr<T[], QxLargeArrayDeleter<T>>;

template <typename T> QxLargeArray<T> makeLargeArray(std::size_t n) {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= alignof(std::max_align_t));
    const std::size_t bytes = n * sizeof(T);
    if (bytes < qx_large_blocks::threshold)
        return QxLargeArray<T>(new T[n]);
    void* block = std::malloc(bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    qx_large_blocks::adviseHugePages(block, bytes);
    return QxLargeArray<T>(static_cast<T*>(block), QxLargeArrayDeleter<T>{true});
}
