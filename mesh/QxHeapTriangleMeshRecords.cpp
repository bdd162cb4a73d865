/*
 * Hands out small blocks from one process-wide arena and recycles freed ones by size.
 * QxMeshElementHeap's static calls reach the shared HeapState through state() and hold its mutex
 * while they use it, since Arena does no locking itself. The arena's live count decides when it
 * may go: destroy drops it at once when the count is zero, else marks it so that the release
 * bringing the count to zero drops it. ArenaResource sends container requests through the same
 * calls, so their nodes are counted too.
 */
#include "mesh/QxHeapTriangleMeshRecords.h"

#include <memory>
#include <mutex>
#include <new>

namespace {

// Size classes with free lists over a growing arena: freed records are reused
// while the arena lives, and dropping the arena returns all of its memory at
// once. (Own free lists rather than std::pmr's pool resource, which is not
// left usable once its upstream has thrown.)
struct Arena {
    static constexpr std::size_t initialArenaSize = 4096;
    static constexpr std::size_t granule = alignof(std::max_align_t);
    static constexpr std::size_t classCount = 16; // blocks up to 16 granules are reused

    explicit Arena(std::pmr::memory_resource* upstream) : buffer(initialArenaSize, upstream) {}

    struct FreeBlock {
        FreeBlock* next;
    };

    // Rounds up to whole granules: with a 16-byte granule, 1 to 16 bytes give class 1 and 40 bytes
    // give class 3, a 48-byte block. Allocation and release must be given the same size, or a
    // block lands on the wrong list.
    static std::size_t sizeClass(std::size_t size) { return (size + granule - 1) / granule; }

    void* allocate(std::size_t size) {
        const std::size_t c = sizeClass(size);
        if (c < classCount && freeLists[c] != nullptr) {
            FreeBlock* b = freeLists[c];
            freeLists[c] = b->next;
            return b;
        }
        return buffer.allocate(c * granule, granule);
    }

    void release(void* block, std::size_t size) {
        const std::size_t c = sizeClass(size);
        if (c < classCount) {
            // The link is written into the freed block's own bytes, so the lists need no memory of
            // their own. Blocks of larger classes are not listed; their memory returns only with
            // the arena.
            freeLists[c] = ::new (block) FreeBlock{freeLists[c]};
        }
    }

    std::pmr::monotonic_buffer_resource buffer;
    FreeBlock* freeLists[classCount] = {};
    std::size_t live = 0;
    bool dropWhenEmpty = false;
};

struct HeapState {
    std::mutex mutex;
    std::unique_ptr<Arena> arena;
    std::pmr::memory_resource* upstream = nullptr;
};

HeapState& state() {
    static HeapState s;
    return s;
}

// Forwards to the arena, so that std::pmr containers can share it.
class ArenaResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // The arena aligns blocks to one granule, so a stricter request can't be met.
        if (alignment > alignof(std::max_align_t)) {
            throw std::bad_alloc();
        }
        return QxMeshElementHeap::allocate(bytes);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t) override {
        QxMeshElementHeap::release(p, bytes);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

} // namespace

void* QxMeshElementHeap::allocate(std::size_t size) {
    HeapState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.arena) {
        s.arena = std::make_unique<Arena>(s.upstream != nullptr ? s.upstream
                                                                : std::pmr::new_delete_resource());
    }
    void* block = s.arena->allocate(size == 0 ? 1 : size);
    // Counted only after the allocation succeeded; a throw leaves the count unchanged.
    ++s.arena->live;
    return block;
}

void QxMeshElementHeap::release(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    HeapState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.arena) {
        return; // cannot happen: the arena outlives its blocks
    }
    s.arena->release(block, size == 0 ? 1 : size);
    if (--s.arena->live == 0 && s.arena->dropWhenEmpty) {
        s.arena.reset();
    }
}

bool QxMeshElementHeap::destroy() noexcept {
    HeapState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.arena) {
        return true;
    }
    if (s.arena->live != 0) {
        // The mark stays with this arena, and allocations made meanwhile still come from it and
        // delay the drop.
        s.arena->dropWhenEmpty = true;
        return false;
    }
    s.arena.reset();
    return true;
}

bool QxMeshElementHeap::exists() noexcept {
    HeapState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.arena != nullptr;
}

std::size_t QxMeshElementHeap::liveBlocks() noexcept {
    HeapState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.arena ? s.arena->live : 0;
}

void QxMeshElementHeap::setUpstream(std::pmr::memory_resource* upstream) noexcept {
    HeapState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.upstream = upstream;
}

std::pmr::memory_resource* QxMeshElementHeap::resource() noexcept {
    static ArenaResource r;
    return &r;
}
