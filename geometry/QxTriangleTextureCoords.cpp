#include "geometry/QxTriangleTextureCoords.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KM_POISON_SLOTS(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#else
#define KM_POISON_SLOTS(p, n) ((void)(p), (void)(n))
#endif

// Every record is preceded by the block it was carved from, or null for one
// made on its own.
using Block = QxTriangleTextureCoordsCarver::Block;
constexpr std::size_t blockPrefixBytes = sizeof(Block*);
static_assert(alignof(QxTriangleTextureCoords) <= alignof(Block*));
static_assert(sizeof(QxTriangleTextureCoords) % alignof(Block*) == 0);

struct QxTriangleTextureCoordsCarver::Block {
    // Records handed out and not deleted, slots not yet carved and the
    // carver's hold while it carves.
    std::atomic<std::size_t> live;

    char* firstSlot() { return reinterpret_cast<char*>(this) + sizeof(Block); }

    // `n` of the counted slots or holds given back; the last frees the block.
    void release(std::size_t n) noexcept {
        if (live.fetch_sub(n, std::memory_order_acq_rel) == n) {
            this->~Block();
            ::operator delete(static_cast<void*>(this));
        }
    }
};
static_assert(sizeof(Block) % alignof(Block*) == 0);

namespace {

// The first block's slots; each further block holds as many as all before it
// up to the largest, which stays below the heap's own mapping threshold.
constexpr std::size_t firstBlockSlots = 32;
constexpr std::size_t largestBlockSlots = 2048;

} // namespace

void* QxTriangleTextureCoords::operator new(std::size_t bytes) {
    void* const slot = ::operator new(blockPrefixBytes + bytes);
    ::new (slot) Block*(nullptr);
    return static_cast<char*>(slot) + blockPrefixBytes;
}

void QxTriangleTextureCoords::operator delete(void* record) noexcept {
    if (record == nullptr)
        return;
    char* const slot = static_cast<char*>(record) - blockPrefixBytes;
    Block* block;
    std::memcpy(&block, slot, sizeof block);
    if (block == nullptr) {
        ::operator delete(static_cast<void*>(slot));
        return;
    }
    KM_POISON_SLOTS(slot, QxTriangleTextureCoordsCarver::slotBytes);
    block->release(1);
}

QxTriangleTextureCoordsCarver::~QxTriangleTextureCoordsCarver() {
    leaveBlock();
}

void QxTriangleTextureCoordsCarver::startBlock(std::size_t most) {
    const std::size_t slots =
        std::min({std::max(carved_, firstBlockSlots), largestBlockSlots, std::max<std::size_t>(most, 1)});
    void* const memory = ::operator new(sizeof(Block) + slots * slotBytes);
    leaveBlock();
    block_ = ::new (memory) Block{slots + 1};
    next_ = block_->firstSlot();
    end_ = next_ + slots * slotBytes;
    carved_ += slots;
}

void QxTriangleTextureCoordsCarver::leaveBlock() noexcept {
    if (block_ == nullptr)
        return;
    const auto unused = static_cast<std::size_t>(end_ - next_) / slotBytes;
    KM_POISON_SLOTS(next_, static_cast<std::size_t>(end_ - next_));
    block_->release(unused + 1);
    block_ = nullptr;
    next_ = end_ = nullptr;
}
