#pragma once
// Chunked storage for the element records of one mesh, so that building a
// mesh of a million triangles does not make millions of heap objects.
//
// Slots of one fixed size are carved out of granules of `granuleBytes`; each
// granule starts with a header naming its pool's storage, so a slot finds its
// way back from its address alone (`release`). The granules come in chunks
// taken from the heap with growing sizes (or one chunk of the reserved size)
// and go back all at once; a chunk of several megabytes is a kept large block
// (geometry/QxUninitialisedVector.h) and goes back to the kept blocks.
// Released slots are handed out again first. A slot
// never moves while it is in use, so records keep raw pointers to each other.
//
// The storage outlives its pool while slots are still in use elsewhere (a
// record moved into another mesh's list, or kept by an undo step): it is
// freed when the pool is gone and its last slot has come back. One pool and
// its slots must not be used from two threads at the same time.
//
// `QxPooledRecord<T>` is a record placed in a pool: deleting it through any
// base with a virtual destructor (`delete`, `std::unique_ptr<Base>`) runs
// the destructor and gives the slot back, so containers of owning pointers
// keep working unchanged beside records made with plain `new`.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

class QxElementPool {
public:
    static constexpr std::size_t granuleBytes = 1024;

    // Slots of `slotSize` bytes aligned to `slotAlign` (at most 16).
    QxElementPool(std::size_t slotSize, std::size_t slotAlign);
    // A copy is a new, empty pool with the same slot size: storage is never
    // shared by value.
    QxElementPool(const QxElementPool& other);
    // Keeps this pool's own storage.
    QxElementPool& operator=(const QxElementPool&) { return *this; }
    ~QxElementPool();

    // One free slot (uninitialised memory); throws std::bad_alloc.
    void* allocate();
    // `count` free slots into out[0..count), the ones `count` calls of
    // allocate() would give in the same order, carved a granule at a time.
    // A heap chunk taken for them has its pages faulted in by one call.
    // On std::bad_alloc the slots taken so far are given back.
    void allocate(std::size_t count, void** out);
    // Gives a slot of any pool back to that pool.
    static void release(void* slot) noexcept;
    // Makes room for `slots` more slots without a further heap request.
    void reserve(std::size_t slots);
    // For an owner that has ended every record in this pool's slots itself
    // (destructors run, nothing released): every slot is free at once and
    // the storage is carved again from its start, kept for the next records.
    // False, nothing done, unless exactly `ended` slots are in use.
    bool discardEnded(std::size_t ended);

    std::size_t slotSize() const { return slotSize_; }
    // Slots handed out and not yet released.
    std::size_t liveSlots() const;
    // Granule bytes held from the heap.
    std::size_t heldBytes() const;

private:
    struct Storage;

    Storage& storage();

    std::size_t slotSize_;
    std::size_t slotAlign_;
    Storage* storage_ = nullptr; // made on the first request; may outlive the pool
};

// A record of type T in a pool slot. T must have a virtual destructor, so
// that deleting the record through T (or a base of T) reaches this class's
// deallocation.
template <typename T> struct QxPooledRecord final : T {
    static_assert(std::has_virtual_destructor_v<T>, "pooled records are deleted through a base");
    using T::T;
    static void operator delete(void* slot) noexcept { QxElementPool::release(slot); }
};

// A new record of type T (constructed from the arguments) in a slot of the
// pool, owned through T. The pool's slot size must be sizeof(QxPooledRecord<T>).
template <typename T, typename... Args>
std::unique_ptr<T> makePooledRecord(QxElementPool& pool, Args&&... args) {
    static_assert(sizeof(QxPooledRecord<T>) == sizeof(T));
    void* slot = pool.allocate();
    try {
        return std::unique_ptr<T>(::new (slot) QxPooledRecord<T>(std::forward<Args>(args)...));
    } catch (...) {
        QxElementPool::release(slot);
        throw;
    }
}

// A pool whose slots fit QxPooledRecord<T>.
template <typename T> QxElementPool makeRecordPool() {
    return QxElementPool(sizeof(QxPooledRecord<T>), alignof(QxPooledRecord<T>));
}
