#pragma once
// The freed large blocks that QxUninitialisedVector keeps for its next large
// arrays (geometry/QxUninitialisedVector.h): how many bytes they hold, and a
// way to give them back to the system when no rebuild is near (after a file
// has been read, its parse arrays would otherwise stay resident).

#include <cstddef>

namespace qx_large_blocks {

// Bytes of the freed blocks kept now.
std::size_t keptBytesNow();
// Bytes of the large blocks, in use or kept, that are mappings of their own
// rather than heap memory (so not in the heap's counters).
std::size_t mappedBytesNow();
// Gives every kept block back.
void releaseKept() noexcept;

} // namespace qx_large_blocks
