#include "geometry/QxElementPool.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KM_POISON_SLOT(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define KM_UNPOISON_SLOT(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define KM_POISON_SLOT(p, n) ((void)(p), (void)(n))
#define KM_UNPOISON_SLOT(p, n) ((void)(p), (void)(n))
#endif

namespace {

// The first chunk is one granule (a mesh of a few triangles stays small); each
// further one doubles up to this many granules.
constexpr std::size_t largestGrownChunk = 256;
constexpr std::align_val_t granuleAlignment{QxElementPool::granuleBytes};

// A chunk of at least this size (a reserve for some ten thousand records) has
// its pages touched once by all threads together as it is taken: the first
// write to each fresh page costs a page fault, which the carving loop would
// otherwise pay page by page on one thread.
constexpr std::size_t touchedChunkBytes = std::size_t{4} << 20;
constexpr std::size_t touchPageBytes = 4096;
// Pages are faulted in by the huge page's worth (2 MiB) a step of the team.
constexpr std::size_t touchUnitBytes = std::size_t{2} << 20;
// Slots carved by one request from which whole granules are carved on all
// threads (a team costs tens of microseconds).
constexpr std::size_t parallelCarveSlots = std::size_t{1} << 16;

// The whole pages of a heap chunk that a bulk request is about to carve,
// faulted in by one call rather than one fault per page as the headers are
// written (pages already in place are left as they are). False when the
// kernel cannot do it (before Linux 5.14): the pages then come on first write.
bool populateChunkPages(char* base, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t page = 4096;
    const auto first = (reinterpret_cast<std::uintptr_t>(base) + page - 1) & ~(page - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(base) + bytes) & ~(page - 1);
    return last <= first ||
           ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
#else
    (void)base;
    (void)bytes;
    return false;
#endif
}

// A large chunk's pages, faulted in by all threads together, each block of
// pages by one call where the kernel can (small pages: about a sixth less
// time than a fault a page), else by a write to each page. Blocks are cut on
// huge-page borders, so that no two threads fault in one huge page.
void touchChunkPages(char* base, std::size_t bytes) {
    const auto units = static_cast<std::int64_t>((bytes + touchUnitBytes - 1) / touchUnitBytes);
    QxParallelFor::blocks(units, true, [base, bytes](std::int64_t begin, std::int64_t end) {
        const std::size_t from = static_cast<std::size_t>(begin) * touchUnitBytes;
        const std::size_t to = std::min(bytes, static_cast<std::size_t>(end) * touchUnitBytes);
        if (populateChunkPages(base + from, to - from))
            return;
        for (std::size_t at = from; at + touchPageBytes <= to; at += touchPageBytes)
            base[at] = 0;
    });
}

std::size_t roundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

struct QxElementPool::Storage {
    struct Chunk {
        char* base = nullptr;
        std::size_t granules = 0;
        bool large = false; // from qx_large_blocks::allocateLarge
    };
    // At the start of every granule.
    struct Header {
        Storage* storage;
    };

    Storage(std::size_t size, std::size_t align)
        : slotSize(size), firstSlot(roundUp(sizeof(Header), align)),
          slotsPerGranule((granuleBytes - firstSlot) / size) {}
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    ~Storage() {
        for (const Chunk& c : chunks) {
            if (c.large) {
                // Its released slots may still be poisoned; the next large
                // array takes the block as plain memory.
                KM_UNPOISON_SLOT(c.base, c.granules * granuleBytes);
                qx_large_blocks::freeLarge(c.base);
            } else {
                ::operator delete(c.base, granuleAlignment);
            }
        }
    }

    // `populate`: a bulk request will carve the chunk.
    void addChunk(std::size_t granules, bool populate) {
        // Room first, so that the chunk is never lost; grown by doubling, as
        // a pool of single slots adds thousands of chunks.
        if (chunks.size() == chunks.capacity())
            chunks.reserve(std::max<std::size_t>(2 * chunks.size(), 8));
        const std::size_t bytes = granules * granuleBytes;
        const bool large = bytes >= touchedChunkBytes;
        char* base = nullptr;
        if (large) {
            // A kept large block (its pages in place) or a new one in huge
            // pages: a page fault per 4 KiB would cost more than carving the
            // records. It goes back to the kept blocks with the storage.
            base = static_cast<char*>(qx_large_blocks::allocateLarge(bytes));
        } else {
            base = static_cast<char*>(::operator new(bytes, granuleAlignment));
            if (populate)
                populateChunkPages(base, bytes);
        }
        chunks.push_back(Chunk{base, granules, large});
        if (granules * granuleBytes >= touchedChunkBytes)
            touchChunkPages(base, granules * granuleBytes);
    }

    // Points next/end at the next granule not yet carved, taking a chunk
    // from the heap when every granule is in use (`bulk`: for a bulk request).
    void startGranule(bool bulk) {
        while (carveChunk < chunks.size() && carveGranule == chunks[carveChunk].granules) {
            ++carveChunk;
            carveGranule = 0;
        }
        if (carveChunk == chunks.size()) {
            addChunk(grownChunk, bulk);
            grownChunk = std::min(grownChunk * 2, largestGrownChunk);
        }
        char* granule = chunks[carveChunk].base + carveGranule * granuleBytes;
        ++carveGranule;
        ::new (granule) Header{this};
        next = granule + firstSlot;
        end = next + slotsPerGranule * slotSize;
    }

    // With no granule in carving: the whole granules of the current chunk
    // that `wanted` slots fill, carved into out[] as startGranule and the
    // slot loop would carve them, many granules at once on all threads.
    // Returns the slots carved; the next granule is then started as usual.
    std::size_t carveWholeGranules(std::size_t wanted, void** out) {
        if (carveChunk >= chunks.size())
            return 0;
        const std::size_t left = chunks[carveChunk].granules - carveGranule;
        const std::size_t granules = std::min(left, wanted / slotsPerGranule);
        if (granules * slotsPerGranule < parallelCarveSlots)
            return 0;
        char* const first = chunks[carveChunk].base + carveGranule * granuleBytes;
        const auto loop = static_cast<std::int64_t>(granules);
        // Copied in: a slot's store could otherwise stand for the storage's
        // sizes, read again after every one.
        const std::size_t perGranule = slotsPerGranule;
        const std::size_t slotStart = firstSlot;
        const std::size_t size = slotSize;
        Storage* const self = this;
        QxParallelFor::each(loop, true, [=](std::int64_t g) {
            char* const granule = first + static_cast<std::size_t>(g) * granuleBytes;
            ::new (granule) Header{self};
            void** const slots = out + static_cast<std::size_t>(g) * perGranule;
            char* const slot0 = granule + slotStart;
            for (std::size_t k = 0; k < perGranule; ++k)
                slots[k] = slot0 + k * size;
        });
        carveGranule += granules;
        return granules * slotsPerGranule;
    }

    // Slots that can be handed out without a heap request (the free list
    // not counted).
    std::size_t carvableSlots() const {
        std::size_t slots = static_cast<std::size_t>(end - next) / slotSize;
        for (std::size_t c = carveChunk; c < chunks.size(); ++c) {
            const std::size_t used = c == carveChunk ? carveGranule : 0;
            slots += (chunks[c].granules - used) * slotsPerGranule;
        }
        return slots;
    }

    const std::size_t slotSize;
    const std::size_t firstSlot;
    const std::size_t slotsPerGranule;
    void* freeHead = nullptr;
    std::vector<Chunk> chunks; // in carving order
    std::size_t carveChunk = 0;
    std::size_t carveGranule = 0; // next granule of carveChunk to start
    char* next = nullptr;         // next slot of the granule being carved
    char* end = nullptr;
    std::size_t live = 0;
    std::size_t grownChunk = 1;
    bool poolGone = false;
};

QxElementPool::QxElementPool(std::size_t slotSize, std::size_t slotAlign)
    : slotSize_(roundUp(std::max(slotSize, sizeof(void*)), std::max<std::size_t>(slotAlign, 1))),
      slotAlign_(std::max<std::size_t>(slotAlign, 1)) {
    if (slotAlign_ > 16 || slotSize_ > granuleBytes / 2) {
        throw std::bad_alloc();
    }
}

QxElementPool::QxElementPool(const QxElementPool& other)
    : slotSize_(other.slotSize_), slotAlign_(other.slotAlign_) {}

QxElementPool::~QxElementPool() {
    if (storage_ == nullptr) {
        return;
    }
    if (storage_->live == 0) {
        std::unique_ptr<Storage> last(storage_);
    } else {
        // Records still in use elsewhere: the last one to go frees the storage.
        storage_->poolGone = true;
    }
}

QxElementPool::Storage& QxElementPool::storage() {
    if (storage_ == nullptr) {
        storage_ = std::make_unique<Storage>(slotSize_, slotAlign_).release();
    }
    return *storage_;
}

void* QxElementPool::allocate() {
    Storage& s = storage();
    if (s.freeHead != nullptr) {
        void* slot = s.freeHead;
        KM_UNPOISON_SLOT(slot, s.slotSize);
        s.freeHead = *static_cast<void**>(slot);
        ++s.live;
        return slot;
    }
    if (s.next == s.end) {
        s.startGranule(false);
    }
    void* slot = s.next;
    s.next += s.slotSize;
    ++s.live;
    return slot;
}

void QxElementPool::allocate(std::size_t count, void** out) {
    Storage& s = storage();
    std::size_t taken = 0;
    try {
        while (taken < count && s.freeHead != nullptr) {
            out[taken++] = allocate();
        }
        while (taken < count) {
            if (s.next == s.end) {
                const std::size_t carved = s.carveWholeGranules(count - taken, out + taken);
                taken += carved;
                s.live += carved;
                if (taken == count)
                    break;
                s.startGranule(true);
            }
            const std::size_t room = static_cast<std::size_t>(s.end - s.next) / s.slotSize;
            const std::size_t now = std::min(room, count - taken);
            // Through locals: the slots' stores could otherwise stand for
            // the storage's cursor, read again after every one.
            char* const next = s.next;
            const std::size_t size = s.slotSize;
            void** const slots = out + taken;
            for (std::size_t k = 0; k < now; ++k) {
                slots[k] = next + k * size;
            }
            s.next = next + now * size;
            taken += now;
            s.live += now;
        }
    } catch (...) {
        while (taken > 0) {
            release(out[--taken]);
        }
        throw;
    }
}

void QxElementPool::release(void* slot) noexcept {
    if (slot == nullptr) {
        return;
    }
    const auto granule = reinterpret_cast<std::uintptr_t>(slot) & ~(granuleBytes - 1);
    Storage* s = reinterpret_cast<const Storage::Header*>(granule)->storage;
    *static_cast<void**>(slot) = s->freeHead;
    s->freeHead = slot;
    KM_POISON_SLOT(slot, s->slotSize);
    if (--s->live == 0 && s->poolGone) {
        std::unique_ptr<Storage> last(s);
    }
}

void QxElementPool::reserve(std::size_t slots) {
    Storage& s = storage();
    const std::size_t room = s.carvableSlots();
    if (room >= slots) {
        return;
    }
    const std::size_t granules = (slots - room + s.slotsPerGranule - 1) / s.slotsPerGranule;
    s.addChunk(granules, false);
}

bool QxElementPool::discardEnded(std::size_t ended) {
    if (liveSlots() != ended)
        return false;
    if (storage_ == nullptr)
        return true;
    // Every granule is carved anew, from the first chunk on: its pages are
    // in memory already, so the next build of the same size faults none.
    Storage& s = *storage_;
    for (const Storage::Chunk& c : s.chunks)
        KM_UNPOISON_SLOT(c.base, c.granules * granuleBytes);
    s.freeHead = nullptr;
    s.carveChunk = 0;
    s.carveGranule = 0;
    s.next = nullptr;
    s.end = nullptr;
    s.live = 0;
    return true;
}

std::size_t QxElementPool::liveSlots() const {
    return storage_ != nullptr ? storage_->live : 0;
}

std::size_t QxElementPool::heldBytes() const {
    std::size_t granules = 0;
    if (storage_ != nullptr) {
        for (const Storage::Chunk& c : storage_->chunks) {
            granules += c.granules;
        }
    }
    return granules * granuleBytes;
}
