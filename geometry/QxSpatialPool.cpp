/*
 * Takes the newest freed block of a size class first, then cuts one from the class's current
 * chunk, and fetches another chunk only when both fail. Each class has its own lock, so threads
 * asking for different sizes do not wait for each other. A block carries no record of its size, so
 * freeing must repeat the bytes and alignment of the request.
 */
#include "geometry/QxSpatialPool.h"

#include <new>

QxSpatialPool::~QxSpatialPool() {
    for (SizeClass& c : classes_) {
        while (c.chunks) {
            Chunk* previous = c.chunks->previous;
            ::operator delete(c.chunks);
            c.chunks = previous;
        }
    }
}

std::size_t QxSpatialPool::chunkCount() const {
    std::size_t count = 0;
    for (const SizeClass& c : classes_) {
        const std::lock_guard<std::mutex> lock(c.mutex);
        for (const Chunk* chunk = c.chunks; chunk; chunk = chunk->previous) {
            ++count;
        }
    }
    return count;
}

void* QxSpatialPool::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (!pooled(bytes, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return ::operator new(bytes, std::align_val_t{alignment});
        }
        return ::operator new(bytes);
    }
    const std::size_t index = classOf(bytes);
    // With a 16-byte granule, 40 bytes give index 2 and a block of 48.
    const std::size_t size = (index + 1) * kGranule;
    SizeClass& c = classes_[index];
    const std::lock_guard<std::mutex> lock(c.mutex);
    if (c.free) {
        FreeBlock* block = c.free;
        c.free = block->next;
        return block;
    }
    // Both pointers start null, so a class's first request also lands here. The old chunk's tail,
    // shorter than one block, is given up.
    if (static_cast<std::size_t>(c.end - c.next) < size) {
        // Taken before anything changes: a refusal leaves the class as it was.
        auto* raw = static_cast<std::byte*>(::operator new(kChunkBytes));
        c.chunks = ::new (raw) Chunk{c.chunks};
        c.next = raw + sizeof(Chunk);
        c.end = raw + kChunkBytes;
    }
    void* block = c.next;
    c.next += size;
    return block;
}

void QxSpatialPool::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    if (!pooled(bytes, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(p, bytes, std::align_val_t{alignment});
        } else {
            ::operator delete(p, bytes);
        }
        return;
    }
    SizeClass& c = classes_[classOf(bytes)];
    const std::lock_guard<std::mutex> lock(c.mutex);
    c.free = ::new (p) FreeBlock{c.free};
}
