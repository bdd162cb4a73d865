#include "geometry/QxSpatialHeap.h"

std::pmr::memory_resource& qxSpatialHeap() {
    static std::pmr::synchronized_pool_resource heap;
    return heap;
}

namespace {

// The pool serves each size from blocks of exactly that size, so a size that is
// not a multiple of the alignment would leave every other block misaligned.
constexpr std::size_t roundedSize(std::size_t size) {
    constexpr std::size_t a = alignof(std::max_align_t);
    return (size + a - 1) / a * a;
}

} // namespace

void* QxSpatialHeapObject::operator new(std::size_t size) {
    return qxSpatialHeap().allocate(roundedSize(size), alignof(std::max_align_t));
}

void QxSpatialHeapObject::operator delete(void* p, std::size_t size) noexcept {
    qxSpatialHeap().deallocate(p, roundedSize(size), alignof(std::max_align_t));
}
