/*
 * Routes the global new and delete operators through allocate and release, which keep one set of
 * atomic counters for the whole program. An allocation passes the fault layer first, then the byte
 * limit, and only then reaches the C heap and is counted. LargestAllocationProbe and
 * AllocationLimit hold no data of their own: they reset and read those counters, and both measure
 * from the same base level, set by whichever started last.
 */
#include "tests/support/allocation_probe.h"

#include "tests/support/fault_exemption.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));
#endif

namespace allocation_probe {

// Built on first use, so an operator new that runs during static initialisation already finds it.
// Its members are plain atomics that allocate nothing, so the call cannot recurse.
Counters& counters() {
    static Counters value;
    return value;
}

bool installed() {
    return true;
}

void noteLargest(std::size_t size) {
    Counters& c = counters();
    if (!c.armed.load(std::memory_order_relaxed))
        return;
    std::size_t seen = c.largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once another thread has stored something
    // larger. With size 300 and seen 100, a rival's 500 makes the exchange fail and stops the
    // loop.
    while (size > seen && !c.largest.compare_exchange_weak(seen, size)) {
    }
}

} // namespace allocation_probe

namespace {

using allocation_probe::counters;

#if defined(__SANITIZE_ADDRESS__)
// A block from allocate may be reported here as well; for a maximum, seeing a size twice makes no
// difference.
void onMalloc(const volatile void*, std::size_t size) {
    allocation_probe::noteLargest(size);
}
void onFree(const volatile void*) {}
#endif

// Null when the limit refuses the allocation or the heap has no room.
void* allocate(std::size_t size, std::size_t alignment) {
    allocation_probe::Counters& c = counters();
    // A new of zero bytes must give a non-null pointer, while malloc(0) may return null and would
    // look like a failure.
    if (size == 0)
        size = 1;
    const std::uint64_t from = c.faultFrom.load(std::memory_order_relaxed);
    const std::size_t above = c.faultAbove.load(std::memory_order_relaxed);
    if ((from != 0 || above != 0) && fault_injection::exemptDepth == 0 &&
        (fault_injection::faultedThread || !c.faultOneThread.load(std::memory_order_relaxed))) {
        // Numbers start at 1 and the end is exclusive: with faultFrom 3 and faultUntil 5,
        // allocations 3 and 4 fail and 5 goes through.
        const std::uint64_t number = c.faultCount.fetch_add(1, std::memory_order_relaxed) + 1;
        const std::uint64_t until = c.faultUntil.load(std::memory_order_relaxed);
        if ((from != 0 && number >= from && (until == 0 || number < until)) ||
            (above != 0 && size > above)) {
            c.faultRefused.fetch_add(1, std::memory_order_relaxed);
            if (void (*const hook)() = c.onFaultRefusal.load()) {
                // Without the exemption, an allocation made by the hook could be refused too and
                // call the hook again.
                ++fault_injection::exemptDepth;
                hook();
                --fault_injection::exemptDepth;
            }
            return nullptr;
        }
    }
    const std::int64_t limit = c.limit.load(std::memory_order_relaxed);
    // With limit 1000, base 5000 and current 5900, a request for 100 lands exactly on the limit
    // and passes, while 200 is refused.
    if (limit > 0 && c.current.load(std::memory_order_relaxed) - c.base.load() +
                             static_cast<std::int64_t>(size) >
                         limit) {
        c.refused.fetch_add(1);
        return nullptr;
    }
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a multiple of the alignment: 100 bytes at alignment 64 become 128.
        const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
        p = std::aligned_alloc(alignment, rounded);
    }
    if (p == nullptr)
        return nullptr;
    allocation_probe::noteLargest(size);
    // Counts the usable size, not the requested one, because release can ask the heap for that
    // same figure again. fetch_add returns the old value, hence the second addition.
    const std::int64_t now =
        c.current.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
        static_cast<std::int64_t>(malloc_usable_size(p));
    std::int64_t peak = c.peak.load(std::memory_order_relaxed);
    while (now > peak && !c.peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void release(void* p) {
    if (p == nullptr)
        return;
    // The size has to be read before the free, while the block is still valid.
    counters().current.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
    std::free(p);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* p = allocate(size, alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

LargestAllocationProbe::LargestAllocationProbe() {
    allocation_probe::Counters& c = counters();
    c.largest = 0;
    c.base = c.current.load();
    c.peak = c.current.load();
    // Armed last, so sizes are noted only after the old maximum has been reset.
    c.armed = true;
}

LargestAllocationProbe::~LargestAllocationProbe() {
    counters().armed = false;
}

bool LargestAllocationProbe::available() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool hooks = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    (void)hooks;
#endif
    return allocation_probe::installed();
}

std::size_t LargestAllocationProbe::largest() const {
    return counters().largest.load();
}

std::int64_t LargestAllocationProbe::currentBytes() const {
    // Goes negative when blocks from before the probe are freed during its life.
    return counters().current.load() - counters().base.load();
}

std::int64_t LargestAllocationProbe::peakBytes() const {
    return counters().peak.load() - counters().base.load();
}

AllocationLimit::AllocationLimit(std::int64_t bytes) {
    allocation_probe::Counters& c = counters();
    c.refused = 0;
    c.base = c.current.load();
    // Zero would mean no limit, so a budget of zero or less becomes 1 byte. The base is set first,
    // so the limit is not checked against an old level.
    c.limit = bytes > 0 ? bytes : 1;
}

AllocationLimit::~AllocationLimit() {
    counters().limit = 0;
}

std::uint64_t AllocationLimit::refused() const {
    return counters().refused.load();
}

// The replacement allocation functions.
void* operator new(std::size_t size) {
    // Alignment 0 selects plain malloc in allocate.
    return allocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    // The size passed in is not needed, since release asks the heap.
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}

namespace {
// The sanitizer's hooks are installed before any test runs.
[[maybe_unused]] const bool probeReady = LargestAllocationProbe::available();
} // namespace
