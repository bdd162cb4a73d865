#pragma once
// The private heap of the box trees: one process-wide synchronised pool, made
// on first use and never destroyed, so a tree kept in a static object may be
// destroyed at exit after every other static. Tree objects, nodes, items and
// item links come from it, so parallel builds may allocate concurrently.
// Exhaustion throws std::bad_alloc.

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

// Frees a tree's nodes through a work list rather than by recursion;
// `children(node)` names the range of a split node's child pointers.
template <typename Node, typename ChildSlots>
void destroyTreeNodes(std::unique_ptr<Node> root, ChildSlots children) {
    std::vector<std::unique_ptr<Node>> work;
    work.push_back(std::move(root));
    while (!work.empty()) {
        std::unique_ptr<Node> node = std::move(work.back());
        work.pop_back();
        if (node->children) {
            for (auto& child : children(*node)) {
                if (child) {
                    work.push_back(std::move(child));
                }
            }
        }
    }
}
