#pragma once
// Watches the heap of a test program: the largest single allocation, the
// bytes allocated now and at their peak, and optionally a limit past which an
// allocation fails with std::bad_alloc (a machine running out of memory on
// demand). It counts through a replacement of the global operator new and
// delete family, so it works in every build; a program that uses it compiles
// tests/support/allocation_probe.cpp once (km_use_allocation_probe in
// CMake). Sanitizer builds also see the C library's malloc through the
// sanitizer's hooks, for the largest allocation of C libraries (image codecs).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace allocation_probe {

struct Counters {
    std::atomic<bool> armed{false};
    std::atomic<std::size_t> largest{0};
    std::atomic<std::int64_t> current{0};
    std::atomic<std::int64_t> peak{0};
    // Bytes past the arming level at which allocations fail; 0: no limit.
    std::atomic<std::int64_t> limit{0};
    std::atomic<std::int64_t> base{0};
    std::atomic<std::uint64_t> refused{0};
    // The fault layer (tests/support/fault_injection.h): allocations counted
    // since arming; the count from which, and the size above which, an
    // allocation fails (0: no such fault).
    std::atomic<std::uint64_t> faultCount{0};
    std::atomic<std::uint64_t> faultFrom{0};
    std::atomic<std::uint64_t> faultUntil{0}; // one past the last failing; 0: no end
    std::atomic<std::size_t> faultAbove{0};
    std::atomic<std::uint64_t> faultRefused{0};
    // Only the thread that armed the fault is counted and refused.
    std::atomic<bool> faultOneThread{false};
    // Called on the refusing thread as the fault layer refuses an allocation
    // (its own allocations exempt), before operator new throws.
    std::atomic<void (*)()> onFaultRefusal{nullptr};
};

Counters& counters();
// True once the replacement allocator is linked into the program.
bool installed();
void noteLargest(std::size_t size);

} // namespace allocation_probe

class LargestAllocationProbe {
public:
    LargestAllocationProbe();
    ~LargestAllocationProbe();
    LargestAllocationProbe(const LargestAllocationProbe&) = delete;
    LargestAllocationProbe& operator=(const LargestAllocationProbe&) = delete;

    // False when this program was built without the replacement allocator.
    static bool available();
    // The largest single allocation since the probe was made.
    std::size_t largest() const;
    // Bytes allocated and not yet freed above the level when the probe was
    // made, now and at their highest since.
    std::int64_t currentBytes() const;
    std::int64_t peakBytes() const;
};

// While alive, an allocation that would bring the bytes allocated since its
// start past `bytes` throws std::bad_alloc (nothrow forms return null).
class AllocationLimit {
public:
    explicit AllocationLimit(std::int64_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // How many allocations were refused.
    std::uint64_t refused() const;
};
