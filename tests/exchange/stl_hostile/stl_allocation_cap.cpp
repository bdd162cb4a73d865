// The global allocation functions of the hostile-file program.

#include "tests/exchange/stl_hostile/stl_allocation_cap.h"

#include <cstdlib>
#include <new>

namespace {

// Replaces the global new and delete operators so that a test can watch and limit heap requests.
// The new forms here meet in one function, which records the largest size, refuses sizes above the
// cap and can fail one chosen request by a countdown; the delete forms hand the block to free. A
// test resets the record or sets the countdown, runs the code under test and then reads the
// counters.
std::atomic<std::size_t> stlOversized{0};
std::atomic<std::size_t> stlLargest{0};
std::atomic<bool> stlArmed{false};
std::atomic<long> stlLeft{0};

void* stlAllocate(std::size_t size, std::size_t alignment) {
    // A failed exchange reloads largest, so the loop ends once this size is stored or another
    // thread has stored one at least as large.
    std::size_t largest = stlLargest.load();
    while (size > largest && !stlLargest.compare_exchange_weak(largest, size)) {
    }
    if (size > stlAllocation::kCapBytes) {
        ++stlOversized;
        throw std::bad_alloc();
    }
    // fetch_sub returns the value before the subtraction: after failRequestAfter(3), two requests
    // see 3 and 2 and pass, and the third sees 1 and throws. It disarms first, so later requests
    // succeed again.
    if (stlArmed.load() && stlLeft.fetch_sub(1) <= 1) {
        stlArmed = false;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like a failure, so zero asks for one byte.
    // aligned_alloc gets a multiple of the alignment: 70 bytes at 32 become 96.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace stlAllocation {

std::size_t oversizedRequests() { return stlOversized.load(); }
std::size_t largestRequest() { return stlLargest.load(); }
void resetRecord() {
    stlOversized = 0;
    stlLargest = 0;
}
void failRequestAfter(long n) {
    // The count is stored before the flag, so a request that finds the countdown armed by this
    // call also finds its count.
    stlLeft = n;
    stlArmed = n > 0;
}
long requestsLeft() { return stlLeft.load(); }

} // namespace stlAllocation

void* operator new(std::size_t size) { return stlAllocate(size, 0); }
void* operator new[](std::size_t size) { return stlAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return stlAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return stlAllocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return stlAllocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return stlAllocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
