#pragma once
// The largest single heap allocation made while a probe is armed, on any
// thread. Sanitizer builds (the test configuration) see every allocation
// through the sanitizer allocator's hooks; other builds cannot watch and say so.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));
#endif

class LargestAllocationProbe {
public:
    LargestAllocationProbe() {
        largestSeen() = 0;
        armed() = true;
    }
    ~LargestAllocationProbe() { armed() = false; }
    LargestAllocationProbe(const LargestAllocationProbe&) = delete;
    LargestAllocationProbe& operator=(const LargestAllocationProbe&) = delete;

    // False when this build cannot watch allocations.
    static bool available() {
#if defined(__SANITIZE_ADDRESS__)
        // Installed once per process; the hooks stay for its lifetime.
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        return installed;
#else
        return false;
#endif
    }
    std::size_t largest() const { return largestSeen().load(); }

private:
    static std::atomic<std::size_t>& largestSeen() {
        static std::atomic<std::size_t> value{0};
        return value;
    }
    static std::atomic<bool>& armed() {
        static std::atomic<bool> value{false};
        return value;
    }
    static void onMalloc(const volatile void*, std::size_t size) {
        if (!armed().load(std::memory_order_relaxed))
            return;
        std::size_t seen = largestSeen().load(std::memory_order_relaxed);
        while (size > seen && !largestSeen().compare_exchange_weak(seen, size)) {
        }
    }
    static void onFree(const volatile void*) {}
};
