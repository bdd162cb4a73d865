#pragma once
// Raw blocks of the process-wide private heap (the heap of the spatial
// indexes). Each block remembers its size, so it is released by address alone.

#include <cstddef>

// A block of at least size bytes, aligned like max_align_t. Throws
// std::bad_alloc when the heap cannot serve it.
void* allocatePrivateBlock(std::size_t size);
// Returns a block from allocatePrivateBlock to the heap; null is ignored.
void releasePrivateBlock(void* block) noexcept;
