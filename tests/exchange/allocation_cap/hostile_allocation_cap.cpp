// The global allocation functions of the hostile-file program.

#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"

#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> hostileOversized{0};
std::atomic<std::size_t> hostileLargest{0};
std::atomic<bool> hostileArmed{false};
std::atomic<long> hostileLeft{0};

// Shared by all the operator new forms below. The size is recorded before the cap is checked, so
// largestRequest also reports refused requests.
void* hostileAllocate(std::size_t size, std::size_t alignment) {
    std::size_t largest = hostileLargest.load();
    // A failed exchange reloads largest, so the loop ends when this size is stored or another
    // thread has recorded one at least as large.
    while (size > largest && !hostileLargest.compare_exchange_weak(largest, size)) {
    }
    if (size > hostileAllocation::kCapBytes) {
        ++hostileOversized;
        throw std::bad_alloc();
    }
    // fetch_sub returns the value before the decrement: with n = 3 it yields 3, 2, 1 and the third
    // request fails. Requests over the cap have already thrown and do not count, nor do requests
    // made while unarmed.
    if (hostileArmed.load() && hostileLeft.fetch_sub(1) <= 1) {
        hostileArmed = false;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, hence the 1. aligned_alloc gets a multiple of the alignment: 100
    // bytes at 64 become 128.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace hostileAllocation {

std::size_t oversizedRequests() { return hostileOversized.load(); }
std::size_t largestRequest() { return hostileLargest.load(); }
void resetRecord() {
    hostileOversized = 0;
    hostileLargest = 0;
}
void failRequestAfter(long n) {
    // The count is set before arming, so a thread that sees the guard armed also sees the new
    // count.
    hostileLeft = n;
    hostileArmed = n > 0;
}
long requestsLeft() { return hostileLeft.load(); }

} // namespace hostileAllocation

void* operator new(std::size_t size) { return hostileAllocate(size, 0); }
void* operator new[](std::size_t size) { return hostileAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return hostileAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return hostileAllocate(size, static_cast<std::size_t>(a));
}
// The nothrow forms turn a refused or armed failure into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return hostileAllocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return hostileAllocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
// Memory from malloc and from aligned_alloc is both released by free, so all the delete forms can
// be the same.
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
