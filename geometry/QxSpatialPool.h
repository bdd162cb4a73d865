#pragma once
// A thread-safe pool of small blocks in size classes, behind the spatial heap
// (geometry/QxSpatialHeap.h). Each class hands out blocks of one size from
// chunks of its own and keeps freed blocks on a list threaded through them;
// larger or more aligned requests go straight to operator new. A chunk that
// cannot be had throws std::bad_alloc and leaves the pool exactly as it was,
// so the next request, on any thread, is served as if nothing had happened.
// Freeing never asks for memory. Chunks go back to the system only when the
// pool is destroyed.

#include <array>
#include <cstddef>
#include <memory_resource>
#include <mutex>

class QxSpatialPool final : public std::pmr::memory_resource {
public:
    // Block sizes are multiples of this, which is also the blocks' alignment.
    static constexpr std::size_t kGranule = alignof(std::max_align_t);
    static constexpr std::size_t kLargestPooled = 1024;
    static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

    QxSpatialPool() = default;
    QxSpatialPool(const QxSpatialPool&) = delete;
    QxSpatialPool& operator=(const QxSpatialPool&) = delete;
    ~QxSpatialPool() override;

    // Chunks taken from operator new so far (for tests).
    std::size_t chunkCount() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct alignas(kGranule) Chunk {
        Chunk* previous;
    };
    struct alignas(64) SizeClass {
        mutable std::mutex mutex;
        FreeBlock* free = nullptr;
        std::byte* next = nullptr; // the newest chunk's unused part
        std::byte* end = nullptr;
        Chunk* chunks = nullptr; // newest first
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    static bool pooled(std::size_t bytes, std::size_t alignment) {
        return bytes <= kLargestPooled && alignment <= kGranule;
    }
    static std::size_t classOf(std::size_t bytes) {
        return bytes == 0 ? 0 : (bytes - 1) / kGranule;
    }

    std::array<SizeClass, kLargestPooled / kGranule> classes_;
};
