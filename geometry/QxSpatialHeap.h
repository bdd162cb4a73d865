#pragma once
// The private heap of the box trees: one process-wide thread-safe pool
// (geometry/QxSpatialPool.h), made on first use and never destroyed, so a tree
// kept in a static object may be destroyed at exit after every other static.
// Tree objects, nodes, items and item links come from it, so parallel builds
// may allocate concurrently. Exhaustion throws std::bad_alloc and leaves the
// heap whole for the next request; freeing never asks for memory.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

std::pmr::memory_resource& qxSpatialHeap();

// Upstream for the blocks of bulk builds, which touch hundreds of megabytes at
// once: requests of 2 MiB and more are served in whole 2 MiB pages that the
// system is asked to back with huge pages (faulting such a block in 4 KiB pages
// can cost more than the build itself); smaller ones go to the spatial heap.
// Freed large blocks are kept for later builds, up to 1 GiB, until process
// exit (this heap, too, is never destroyed). Thread-safe.
std::pmr::memory_resource& qxSpatialBlockHeap();

// Base whose class allocation functions serve the object from the spatial heap.
class QxSpatialHeapObject {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

// Frees a tree's nodes without recursion and without asking for memory, so
// that it may run in a destructor or in clear() while the heap is exhausted.
// `children(node)` names the fixed array of a split node's child pointers; a
// node without children has a null `children`. The last slot serves as the
// way on: a node whose other slots are empty is freed and its last child
// taken next; otherwise a child from another slot is lifted above it, the
// child's last slot handed to the node in its place (a rotation, as in the
// list-making teardown of binary trees). Every lift puts one more node on the
// chain of last slots, so the work ends after fewer steps than twice the
// number of nodes.
template <typename Node, typename ChildSlots>
void destroyTreeNodes(std::unique_ptr<Node> root, ChildSlots children) noexcept {
    std::unique_ptr<Node> node = std::move(root);
    while (node) {
        if (!node->children) {
            node.reset();
            break;
        }
        auto& own = children(*node);
        const std::size_t last = own.size() - 1;
        std::size_t k = 0;
        while (k < last && !own[k]) {
            ++k;
        }
        if (k == last) {
            std::unique_ptr<Node> next = std::move(own[last]);
            node = std::move(next); // frees the node, now without children
            continue;
        }
        std::unique_ptr<Node> lifted = std::move(own[k]);
        if (!lifted->children) {
            lifted.reset(); // a leaf: nothing below it to visit
            continue;
        }
        auto& liftedSlots = children(*lifted);
        own[k] = std::move(liftedSlots[last]);
        liftedSlots[last] = std::move(node);
        node = std::move(lifted);
    }
}
