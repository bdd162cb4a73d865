#include "geometry/QxSpatialHeap.h"

std::pmr::memory_resource& qxSpatialHeap() {
    static std::pmr::synchronized_pool_resource heap;
    return heap;
}

void* QxSpatialHeapObject::operator new(std::size_t size) {
    return qxSpatialHeap().allocate(size, alignof(std::max_align_t));
}

void QxSpatialHeapObject::operator delete(void* p, std::size_t size) noexcept {
    qxSpatialHeap().deallocate(p, size, alignof(std::max_align_t));
}
