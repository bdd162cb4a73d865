#pragma once
// Element records of the working mesh (mesh/QxHeapTriangleMesh.h) and the
// arena they live in. A mesh clean-up copies a figure's mesh into a working
// mesh, makes and frees many small records while it edits, and then drops the
// whole arena at once, so none of that churn reaches the general allocator.
//
// The arena is process-wide, made on the first allocation and dropped by
// `QxMeshElementHeap::destroy`. It is guarded by a mutex, so records may be made
// and freed on any thread. Exhaustion throws std::bad_alloc out of the
// allocating operation.

#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>

class QxMeshElementHeap {
public:
    // A block of `size` bytes aligned like max_align_t; makes the arena when
    // there is none. Throws std::bad_alloc.
    static void* allocate(std::size_t size);
    // Gives a block back; `size` is the one it was allocated with.
    static void release(void* block, std::size_t size) noexcept;
    // Drops the arena and everything in it. While blocks are still out, the
    // arena stays until the last of them comes back. True when it was dropped now
    // (or there was none).
    static bool destroy() noexcept;

    // Whether an arena exists, and how many of its blocks are out.
    static bool exists() noexcept;
    static std::size_t liveBlocks() noexcept;

    // The resource the next arena draws its memory from (null: the default
    // new/delete resource). Lets tests run the clean-up against a failing
    // source; it has no effect on an arena that already exists.
    static void setUpstream(std::pmr::memory_resource* upstream) noexcept;

    // The arena as a memory resource, for containers whose nodes should live
    // beside the records.
    static std::pmr::memory_resource* resource() noexcept;
};

// Base of everything allocated from the arena.
struct QxMeshHeapAllocated {
    static void* operator new(std::size_t size) { return QxMeshElementHeap::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        QxMeshElementHeap::release(block, size);
    }
};

struct QxHeapMeshFace;

// A vertex: its position, one incident triangle and a work tag.
struct QxHeapMeshVertex : Qx3DPoint, QxMeshHeapAllocated {
    QxHeapMeshVertex() = default;
    explicit QxHeapMeshVertex(const Qx3DPoint& p) : Qx3DPoint(p.x, p.y, p.z) {}
    QxHeapMeshVertex(const QxHeapMeshVertex&) = delete;
    QxHeapMeshVertex& operator=(const QxHeapMeshVertex&) = delete;

    using QxMeshHeapAllocated::operator new;
    using QxMeshHeapAllocated::operator delete;

    QxHeapMeshFace* face = nullptr;
    std::intptr_t tag = 0; // a work record of the running operation, or 0
};

// Common base of edge and triangle records.
struct QxHeapMeshElement : QxMeshHeapAllocated {
    QxHeapMeshElement() = default;
    QxHeapMeshElement(const QxHeapMeshElement&) = delete;
    QxHeapMeshElement& operator=(const QxHeapMeshElement&) = delete;
    virtual ~QxHeapMeshElement() = default;

    std::intptr_t tag = 0; // a work record of the running operation, or 0
};

// An edge runs from vertexA to vertexB along faceA, the other way along faceB
// (null at a border).
struct QxHeapMeshEdge : QxHeapMeshElement {
    QxHeapMeshFace* faceA = nullptr;
    QxHeapMeshFace* faceB = nullptr;
    QxHeapMeshVertex* vertexA = nullptr;
    QxHeapMeshVertex* vertexB = nullptr;
};

// A triangle: edge k joins corner k to corner (k + 1) mod 3. Corner k is
// vertexA of edge k when the triangle is that edge's faceA, else its vertexB.
struct QxHeapMeshFace : QxHeapMeshElement {
    std::array<QxHeapMeshEdge*, 3> edges{};
};

// Base of the work records that operations hang on the tags.
struct QxHeapWorkRecord : QxMeshHeapAllocated {
    QxHeapWorkRecord() = default;
    QxHeapWorkRecord(const QxHeapWorkRecord&) = delete;
    QxHeapWorkRecord& operator=(const QxHeapWorkRecord&) = delete;
    virtual ~QxHeapWorkRecord() = default;
};
