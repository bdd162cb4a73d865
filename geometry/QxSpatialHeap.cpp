#include "geometry/QxSpatialHeap.h"

#include "geometry/QxSpatialPool.h"

#include <cstdlib>
#include <cstdint>
#include <mutex>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

// The heaps are never destroyed: a tree kept in a static object (a cache of a
// benchmark, a scene kept for the next render) may be made before the heap's
// first use and so be destroyed after it at exit. The pool's chunks stay
// reachable through the heap until the process ends.
std::pmr::memory_resource& qxSpatialHeap() {
    static auto* const heap = new QxSpatialPool;
    return *heap;
}

namespace {

// The pool serves each size from blocks of exactly that size, so a size that is
// not a multiple of the alignment would leave every other block misaligned.
constexpr std::size_t roundedSize(std::size_t size) {
    constexpr std::size_t a = alignof(std::max_align_t);
    return (size + a - 1) / a * a;
}

constexpr std::size_t hugePage = std::size_t{2} << 20;

// Freed blocks are kept, up to keptLimit bytes, for the next build: like the
// pool's chunks, they stay with the process, and reusing them saves faulting
// and clearing fresh pages. A kept block holds its own entry of the list, so
// that freeing (which runs in destructors) never asks for memory.
class BlockHeap final : public std::pmr::memory_resource {
public:
    BlockHeap() = default;
    BlockHeap(const BlockHeap&) = delete;
    BlockHeap& operator=(const BlockHeap&) = delete;
    ~BlockHeap() override {
        while (kept_) {
            KeptBlock* next = kept_->next;
            std::free(kept_);
            kept_ = next;
        }
    }

private:
    static constexpr std::size_t keptLimit = std::size_t{1} << 30;

    struct KeptBlock {
        std::size_t size;
        KeptBlock* next;
    };

    static std::size_t pages(std::size_t bytes) {
        return (bytes + hugePage - 1) / hugePage * hugePage;
    }

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (bytes < hugePage || alignment > hugePage) {
            return qxSpatialHeap().allocate(bytes, alignment);
        }
        if (bytes > SIZE_MAX - hugePage) {
            throw std::bad_alloc();
        }
        const std::size_t size = pages(bytes);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (KeptBlock** link = &kept_; *link; link = &(*link)->next) {
                if ((*link)->size == size) {
                    KeptBlock* block = *link;
                    *link = block->next;
                    keptBytes_ -= size;
                    return block;
                }
            }
        }
        void* p = std::aligned_alloc(hugePage, size);
        if (!p) {
            throw std::bad_alloc();
        }
#ifdef MADV_HUGEPAGE
        // Advice only: without huge pages the block still works.
        madvise(p, size, MADV_HUGEPAGE);
#endif
        return p;
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        if (bytes < hugePage || alignment > hugePage) {
            qxSpatialHeap().deallocate(p, bytes, alignment);
            return;
        }
        const std::size_t size = pages(bytes);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (keptBytes_ + size <= keptLimit) {
                kept_ = ::new (p) KeptBlock{size, kept_};
                keptBytes_ += size;
                return;
            }
        }
        std::free(p);
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::mutex mutex_;
    KeptBlock* kept_ = nullptr; // newest first; at most keptLimit / hugePage entries
    std::size_t keptBytes_ = 0;
};

} // namespace

std::pmr::memory_resource& qxSpatialBlockHeap() {
    static auto* const heap = new BlockHeap;
    return *heap;
}

void* QxSpatialHeapObject::operator new(std::size_t size) {
    return qxSpatialHeap().allocate(roundedSize(size), alignof(std::max_align_t));
}

void QxSpatialHeapObject::operator delete(void* p, std::size_t size) noexcept {
    qxSpatialHeap().deallocate(p, roundedSize(size), alignof(std::max_align_t));
}
