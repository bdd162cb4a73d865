#pragma once
// The private heap of the box trees: one process-wide synchronised pool, made
// on first use and destroyed at process exit. Tree objects, nodes, items and
// item links come from it, so parallel builds may allocate concurrently.
// Exhaustion throws std::bad_alloc. No tree may be a static object: it would
// outlive the pool.

#include <cstddef>
#include <memory_resource>

std::pmr::memory_resource& qxSpatialHeap();

// Base whose class allocation functions serve the object from the spatial heap.
class QxSpatialHeapObject {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};
