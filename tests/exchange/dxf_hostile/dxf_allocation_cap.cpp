// The global allocation functions of the DXF hostile-file program.

#include "tests/exchange/dxf_hostile/dxf_allocation_cap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces the program's global new and delete. The forms of new go through one function, which
// records the size, refuses it above the cap and otherwise takes the memory from the C heap, to
// which the forms of delete return it. The record is two atomic values shared by all threads; it
// grows until it is reset, so a check of one file resets it first.
std::atomic<std::size_t> dxfOversized{0};
std::atomic<std::size_t> dxfLargest{0};

void* dxfAllocate(std::size_t size, std::size_t alignment) {
    std::size_t largest = dxfLargest.load();
    // A failed exchange reloads `largest`, so the loop ends once this size is stored or another
    // thread has stored one at least as large. It runs before the cap check, so refused sizes are
    // recorded too.
    while (size > largest && !dxfLargest.compare_exchange_weak(largest, size)) {
    }
    if (size > dxfAllocation::kCapBytes) {
        ++dxfOversized;
        throw std::bad_alloc();
    }
    // The plain forms pass alignment 0 and take the malloc branch, where a size of 0 becomes 1 to
    // get a real pointer. aligned_alloc gets a multiple of the alignment: 100 bytes at 64 become
    // 128.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace dxfAllocation {

std::size_t oversizedRequests() { return dxfOversized.load(); }
std::size_t largestRequest() { return dxfLargest.load(); }
void resetRecord() {
    dxfOversized = 0;
    dxfLargest = 0;
}

} // namespace dxfAllocation

void* operator new(std::size_t size) { return dxfAllocate(size, 0); }
void* operator new[](std::size_t size) { return dxfAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return dxfAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return dxfAllocate(size, static_cast<std::size_t>(a));
}
// A refused request still counts as oversized, although the caller sees just a null pointer.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return dxfAllocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return dxfAllocate(size, 0);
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
