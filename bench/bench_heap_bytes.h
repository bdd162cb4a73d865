#pragma once
// Heap bytes in use for the memory counters: what glibc counts (small blocks
// and the large ones it maps itself) plus the large work blocks that are
// mappings of their own (geometry/QxLargeBlockCache.h), which glibc does not
// see. Freed large blocks kept for reuse count as in use.

#include "geometry/QxLargeBlockCache.h"

#include <malloc.h>

#include <cstdint>

inline std::int64_t benchHeapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd + qx_large_blocks::mappedBytesNow());
}
