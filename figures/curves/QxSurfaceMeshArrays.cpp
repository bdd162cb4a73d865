/*
 * Splits one large allocation into float arrays that are owned separately but freed together.
 * makeSharedMeshArrays sizes the block, counts its shares and gives each non-empty array a deleter
 * pointing at the same counter object. Each deleter drops one share, and the last returns the
 * memory and deletes the counter.
 */
#include "figures/curves/QxSurfaceMeshArrays.h"

#include "geometry/QxUninitialisedVector.h"

#include <atomic>
#include <limits>
#include <new>

class QxSharedFloatBlock {
public:
    QxSharedFloatBlock(void* base, std::size_t shares) noexcept : base_(base), shares_(shares) {}
    QxSharedFloatBlock(const QxSharedFloatBlock&) = delete;
    QxSharedFloatBlock& operator=(const QxSharedFloatBlock&) = delete;

    // Drops one share; the last one gives the block back.
    void release() noexcept {
        // Acquire-release orders the other owners' writes to their arrays before the freeing of
        // the block.
        if (shares_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            qx_large_blocks::freeLarge(base_);
            delete this;
        }
    }

private:
    void* base_;
    std::atomic<std::size_t> shares_;
};

void QxMeshArrayDeleter::operator()(float* array) const noexcept {
    if (block != nullptr)
        block->release();
    else
        delete[] array;
}

std::vector<QxMeshArray> makeSharedMeshArrays(std::span<const std::size_t> counts) {
    // Floats of a cache line: neighbouring arrays written by different
    // threads share none.
    constexpr std::size_t lineFloats = 64 / sizeof(float);
    std::size_t total = 0;
    std::size_t shares = 0;
    // Half of what fits in bytes, so that rounding up and the later multiplication by
    // sizeof(float) cannot overflow.
    constexpr std::size_t limit = std::numeric_limits<std::size_t>::max() / sizeof(float) / 2;
    for (const std::size_t count : counts) {
        if (count > limit || total > limit - count)
            return {};
        // With 16 floats to a line, 17 floats take 32 and 16 take 16.
        total += (count + lineFloats - 1) / lineFloats * lineFloats;
        shares += count > 0 ? 1 : 0;
    }
    if (total * sizeof(float) < qx_large_blocks::threshold)
        return {};
    std::vector<QxMeshArray> arrays;
    void* base = nullptr;
    try {
        // Resized before the block is taken, so that a failure here leaves nothing to free.
        arrays.resize(counts.size());
        base = qx_large_blocks::allocateLarge(total * sizeof(float));
    } catch (const std::bad_alloc&) {
        return {};
    }
    auto* block = new (std::nothrow) QxSharedFloatBlock(base, shares);
    if (block == nullptr) {
        qx_large_blocks::freeLarge(base);
        return {};
    }
    float* next = static_cast<float*>(base);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0)
            continue;
        arrays[i] = QxMeshArray(next, QxMeshArrayDeleter(block));
        next += (counts[i] + lineFloats - 1) / lineFloats * lineFloats;
    }
    return arrays;
}
