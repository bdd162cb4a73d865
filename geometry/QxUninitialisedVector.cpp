#include "geometry/QxUninitialisedVector.h"

#include "geometry/QxLargeBlockCache.h"

#include <sys/mman.h>

#include <atomic>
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

    ~Pool();
};

Pool& pool() {
    static Pool instance;
    return instance;
}

// Blocks from this size on are mappings of their own, aligned to huge pages
// (the heap maps no larger block on its own). From the heap, such a block
// would be carved out of whatever free range is large enough, whose pages,
// once given back and grown again, come one small page at a time; its own
// mapping takes huge pages wherever the heap's free memory lies. Smaller
// blocks come from the heap, which hands on memory other arrays freed.
constexpr std::size_t ownMappingBytes = std::size_t{32} << 20;

// Bytes of such mappings, in use or kept: the heap's own counters do not see
// them.
std::atomic<std::size_t> mappedTotal{0};

void* mapBlock(std::size_t bytes) {
    const std::size_t mapped = bytes + hugePage;
    void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t first = (start + hugePage - 1) / hugePage * hugePage;
    if (first > start)
        munmap(at, first - start);
    const std::uintptr_t end = first + bytes;
    if (start + mapped > end)
        munmap(reinterpret_cast<void*>(end), start + mapped - end);
    mappedTotal += bytes;
    return reinterpret_cast<void*>(first);
}

// A block of `bytes` (a multiple of the huge page), aligned to huge pages.
void* newBlock(std::size_t bytes) {
    if (bytes >= ownMappingBytes)
        return mapBlock(bytes);
    void* block = std::aligned_alloc(hugePage, bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void freeBlock(void* block, std::size_t bytes) noexcept {
    if (bytes >= ownMappingBytes) {
        munmap(block, bytes);
        mappedTotal -= bytes;
    } else {
        std::free(block);
    }
}

Pool::~Pool() {
    for (const auto& block : kept) {
        freeBlock(block.first, block.second);
    }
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
            // The live entry first: a heap that runs out leaves the block kept.
            p.live.emplace(block.first, block.second);
            p.kept.erase(p.kept.begin() + static_cast<std::ptrdiff_t>(best));
            p.keptTotal -= block.second;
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
    void* block = newBlock(rounded);
    // Only advice: without transparent huge pages the block works the same.
    madvise(block, rounded, MADV_HUGEPAGE);
    try {
        std::lock_guard lock(p.mutex);
        p.live.emplace(block, rounded);
    } catch (...) {
        freeBlock(block, rounded);
        throw;
    }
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
    std::vector<std::pair<void*, std::size_t>> released;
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
            freeBlock(block, size);
            return;
        }
        while (p.keptTotal > keptBytes && !p.kept.empty()) {
            p.keptTotal -= p.kept.front().second;
            try {
                released.push_back(p.kept.front());
            } catch (...) {
                freeBlock(p.kept.front().first, p.kept.front().second);
            }
            p.kept.erase(p.kept.begin());
        }
    }
    for (const auto& r : released) {
        freeBlock(r.first, r.second);
    }
}

std::size_t keptBytesNow() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.keptTotal;
}

std::size_t mappedBytesNow() {
    return mappedTotal.load();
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
        freeBlock(block.first, block.second);
    }
}

} // namespace qx_large_blocks
