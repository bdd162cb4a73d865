#include "geometry/QxUninitialisedVector.h"

#include "geometry/QxLargeBlockCache.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qx_large_blocks {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
// Freed blocks kept for reuse, at most this many bytes: their pages are in
// place, where a fresh block pays a page fault per page on first touch.
constexpr std::size_t keptBytes = std::size_t{384} << 20;

struct Pool {
    std::mutex mutex;
    // Size of every block handed out and not yet freed.
    std::unordered_map<void*, std::size_t> live;
    // Freed blocks, oldest first.
    std::vector<std::pair<void*, std::size_t>> kept;
    std::size_t keptTotal = 0;

    ~Pool() {
        for (const auto& block : kept) {
            std::free(block.first);
        }
    }
};

Pool& pool() {
    static Pool instance;
    return instance;
}

} // namespace

void* allocateLarge(std::size_t bytes) {
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    Pool& p = pool();
    std::pair<void*, std::size_t> reused{nullptr, 0};
    {
        std::lock_guard lock(p.mutex);
        // The smallest kept block that holds the request without wasting more
        // than half of itself.
        std::size_t best = p.kept.size();
        for (std::size_t i = 0; i < p.kept.size(); ++i) {
            const std::size_t size = p.kept[i].second;
            if (size >= rounded && size <= 2 * rounded &&
                (best == p.kept.size() || size < p.kept[best].second)) {
                best = i;
            }
        }
        if (best != p.kept.size()) {
            const auto block = p.kept[best];
            p.kept.erase(p.kept.begin() + static_cast<std::ptrdiff_t>(best));
            p.keptTotal -= block.second;
            p.live.emplace(block.first, block.second);
            reused = block;
        }
    }
    if (reused.first != nullptr) {
        // The pages past the request go back: a kept block never holds more
        // resident memory than its new array asks for.
        if (reused.second > rounded)
            madvise(static_cast<char*>(reused.first) + rounded, reused.second - rounded, MADV_DONTNEED);
        return reused.first;
    }
    void* block = std::aligned_alloc(hugePage, rounded);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    // Only advice: without transparent huge pages the block works the same.
    madvise(block, rounded, MADV_HUGEPAGE);
    std::lock_guard lock(p.mutex);
    p.live.emplace(block, rounded);
    return block;
}

void adviseHugePages(void* base, std::size_t bytes) noexcept {
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t first = (start + hugePage - 1) / hugePage * hugePage;
    const std::uintptr_t last = (start + bytes) / hugePage * hugePage;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void freeLarge(void* block) noexcept {
    Pool& p = pool();
    std::vector<void*> released;
    {
        std::lock_guard lock(p.mutex);
        const auto found = p.live.find(block);
        if (found == p.live.end()) {
            return;
        }
        const std::size_t size = found->second;
        p.live.erase(found);
        try {
            p.kept.emplace_back(block, size);
            p.keptTotal += size;
        } catch (...) {
            released.push_back(block);
        }
        while (p.keptTotal > keptBytes && !p.kept.empty()) {
            p.keptTotal -= p.kept.front().second;
            released.push_back(p.kept.front().first);
            p.kept.erase(p.kept.begin());
        }
    }
    for (void* r : released) {
        std::free(r);
    }
}

std::size_t keptBytesNow() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.keptTotal;
}

void releaseKept() noexcept {
    Pool& p = pool();
    std::vector<std::pair<void*, std::size_t>> released;
    {
        std::lock_guard lock(p.mutex);
        released.swap(p.kept);
        p.keptTotal = 0;
    }
    for (const auto& block : released) {
        std::free(block.first);
    }
}

} // namespace qx_large_blocks
