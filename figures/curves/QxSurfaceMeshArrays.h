#pragma once
// The float arrays of a surface figure's drawing cache. An array is either
// one of its own (new float[]) or a share of a block that the new arrays of
// many figures split, taken in one allocation by a pass that tessellates them
// together: a large block comes in huge pages, where two fresh heap arrays a
// figure pay a page fault every 4 KiB on their first writes. The block goes
// back when its last array is dropped.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class QxSharedFloatBlock;

// Give an array a new value by assigning a whole array (its deleter comes
// along); reset() only drops it.
struct QxMeshArrayDeleter {
    QxMeshArrayDeleter() noexcept = default;
    // The deleter of an array of its own.
    QxMeshArrayDeleter(std::default_delete<float[]>) noexcept {}
    explicit QxMeshArrayDeleter(QxSharedFloatBlock* shared) noexcept : block(shared) {}
    void operator()(float* array) const noexcept;

    QxSharedFloatBlock* block = nullptr; // the block the array is a share of
};

using QxMeshArray = std::unique_ptr<float[], QxMeshArrayDeleter>;

// Arrays of counts[i] floats, in order and left unfilled, carved from one new
// block, each starting on a cache line (a zero count gives a null array).
// None (an empty list) when the arrays together are too small to be worth a
// large block, or when the block cannot be had.
std::vector<QxMeshArray> makeSharedMeshArrays(std::span<const std::size_t> counts);
