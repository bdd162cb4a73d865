#include "figures/core/QxPrivateBlock.h"

#include "geometry/QxSpatialHeap.h"

#include <cstdint>
#include <new>

namespace {
// The header in front of each block: its full size, padded to keep alignment.
constexpr std::size_t headerSize = alignof(std::max_align_t) > sizeof(std::size_t)
                                       ? alignof(std::max_align_t)
                                       : sizeof(std::size_t);
} // namespace

void* allocatePrivateBlock(std::size_t size) {
    constexpr std::size_t align = alignof(std::max_align_t);
    if (size > SIZE_MAX - headerSize - align)
        throw std::bad_alloc();
    // The pools keep blocks of one size back to back, so only sizes that are
    // multiples of the alignment keep every block aligned.
    const std::size_t total = (size + headerSize + align - 1) / align * align;
    auto* raw =
        static_cast<unsigned char*>(qxSpatialHeap().allocate(total, alignof(std::max_align_t)));
    *reinterpret_cast<std::size_t*>(raw) = total;
    return raw + headerSize;
}

void releasePrivateBlock(void* block) noexcept {
    if (!block)
        return;
    auto* raw = static_cast<unsigned char*>(block) - headerSize;
    const std::size_t total = *reinterpret_cast<std::size_t*>(raw);
    qxSpatialHeap().deallocate(raw, total, alignof(std::max_align_t));
}
