#pragma once
// Texture placement of one triangle: the (u, v) pair of each corner, corner k
// belonging to the triangle's vertex k, and the texture they address.
// Coordinates are single precision; doubles are rounded to the nearest float
// when stored.
//
// A mesh holds one such record per textured triangle, each owned on its own
// (`std::unique_ptr`). A record made with plain `new` is a heap object of its
// own; a reader making thousands at once carves them from shared blocks
// (`QxTriangleTextureCoordsCarver`). `delete` gives back either kind, from
// any thread: a block is freed with the last of its records.

#include <cstddef>
#include <new>

class QxTexture;

struct QxTriangleTextureCoords {
    float u[3] = {0.0f, 0.0f, 0.0f};
    float v[3] = {0.0f, 0.0f, 0.0f};
    // Referred to, never owned: the document's texture list owns the texture,
    // and copies of the record share it.
    QxTexture* texture = nullptr;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* record) noexcept;
};

// Hands out value-initialised records carved from blocks it takes from the
// heap, each block as large as all before it up to a bound; one carver serves
// one thread. The records outlive the carver.
class QxTriangleTextureCoordsCarver {
public:
    QxTriangleTextureCoordsCarver() = default;
    QxTriangleTextureCoordsCarver(const QxTriangleTextureCoordsCarver&) = delete;
    QxTriangleTextureCoordsCarver& operator=(const QxTriangleTextureCoordsCarver&) = delete;
    ~QxTriangleTextureCoordsCarver();

    // A new record, to be owned and deleted like one made with `new`. `most`:
    // the records likely still to be asked for (a block is never made
    // larger). Throws std::bad_alloc.
    QxTriangleTextureCoords* make(std::size_t most) {
        if (next_ == end_)
            startBlock(most);
        char* const slot = next_;
        next_ += slotBytes;
        ::new (slot) Block*(block_);
        return ::new (slot + sizeof(Block*)) QxTriangleTextureCoords();
    }

    struct Block;
    // A carved record: its block, then the record.
    static constexpr std::size_t slotBytes = sizeof(Block*) + sizeof(QxTriangleTextureCoords);

private:
    void startBlock(std::size_t most);
    // Gives back the block's slots not carved and the carver's hold on it.
    void leaveBlock() noexcept;

    Block* block_ = nullptr; // the block being carved, held until it is left
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t carved_ = 0;
};
