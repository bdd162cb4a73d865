/*
 * Lends each walk a visited list from a per-thread stack, so nested walks must end in the reverse
 * order of their start, on the thread that began them.
 */
#include "render/accel/QxVoxelTraversal.h"

#include <deque>

namespace {

// Per-thread visited lists, one per nesting level of walks.
struct VisitedScratch {
    // A deque keeps pointers to its elements valid when emplace_back grows it, which outer walks
    // rely on.
    std::deque<std::vector<const QxVoxelItem*>> lists;
    std::size_t depth = 0;
    std::uint64_t cellsEntered = 0;
};

thread_local VisitedScratch visitedScratch;

} // namespace

void QxVoxelTraversal::acquire() {
    release();
    VisitedScratch& scratch = visitedScratch;
    if (scratch.depth == scratch.lists.size()) {
        scratch.lists.emplace_back().reserve(100);
    }
    visited = &scratch.lists[scratch.depth++];
    visited->clear();
}

void QxVoxelTraversal::release() {
    if (visited == nullptr) {
        return;
    }
    visited = nullptr;
    VisitedScratch& scratch = visitedScratch;
    --scratch.depth;
    scratch.cellsEntered += cellsEntered;
}

std::uint64_t QxVoxelTraversal::cellsEnteredOnThisThread() {
    return visitedScratch.cellsEntered;
}
