// The global allocation functions of the hostile-file program.

#include "tests/exchange/vrml_hostile/vrml_allocation_cap.h"

#include <cstdlib>
#include <new>

namespace {

// Routes the program's plain, array, aligned and nothrow operator new through one function, which
// records the largest size asked for, counts and refuses sizes above the cap, and can fail one
// chosen request. A caller resets the record, runs the code under test and then asks for the
// figures. The shared state is atomic because requests may come from several threads at once.
std::atomic<std::size_t> vrmlOversized{0};
std::atomic<std::size_t> vrmlLargest{0};
std::atomic<bool> vrmlArmed{false};
std::atomic<long> vrmlLeft{0};

void* vrmlAllocate(std::size_t size, std::size_t alignment) {
    std::size_t largest = vrmlLargest.load();
    // A failed exchange reloads largest, so the loop ends as soon as another thread has recorded a
    // size at least as big.
    while (size > largest && !vrmlLargest.compare_exchange_weak(largest, size)) {
    }
    if (size > vrmlAllocation::kCapBytes) {
        ++vrmlOversized;
        throw std::bad_alloc();
    }
    // fetch_sub gives the value before the subtraction: armed with 3, two requests pass and the
    // third, seeing 1, throws. Oversized requests throw earlier and use up no count.
    if (vrmlArmed.load() && vrmlLeft.fetch_sub(1) <= 1) {
        // Disarmed before the throw, so requests made while the failure is handled succeed again.
        vrmlArmed = false;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory, so one byte is asked for.
    // aligned_alloc gets a multiple of the alignment: 100 bytes at 64 become 128.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace vrmlAllocation {

std::size_t oversizedRequests() { return vrmlOversized.load(); }
std::size_t largestRequest() { return vrmlLargest.load(); }
void resetRecord() {
    vrmlOversized = 0;
    vrmlLargest = 0;
}
void failRequestAfter(long n) {
    // The count is stored before the flag, so a thread that sees the flag newly set also sees the
    // new count. Zero or less disarms.
    vrmlLeft = n;
    vrmlArmed = n > 0;
}
long requestsLeft() { return vrmlLeft.load(); }

} // namespace vrmlAllocation

void* operator new(std::size_t size) { return vrmlAllocate(size, 0); }
void* operator new[](std::size_t size) { return vrmlAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return vrmlAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return vrmlAllocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return vrmlAllocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return vrmlAllocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
// Memory from malloc and from aligned_alloc is both released by free, so size and alignment are
// ignored in the forms below.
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
