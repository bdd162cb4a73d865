#pragma once
// The slots of one bulk request to an element pool, by number, for the
// subdivision steps (figures/sdiv/QxSDivStep.cpp). A pool carves slots a
// granule at a time, so a request from carved-again or reserved storage
// comes as runs of consecutive slots: a first run, then runs of one length,
// one per granule. The map then keeps the first run's start and one address
// per later run (under a byte a slot where a list of addresses takes eight)
// and finds slot i by arithmetic. Runs at one distance from each other (the
// granules of one reserved block, the usual case of a step) keep no list of
// starts at all: the first start and the distance name every run, and a
// slot is found without a read. Slots that break that pattern (a pool
// handing out released slots first, a first run longer than the later ones)
// turn the map into a plain list of addresses, so any request is mapped
// exactly.

#include "geometry/QxUninitialisedVector.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class QxSDivSlotMap {
public:
    // `take(n, out)` hands out the next n slots of the request into out[0..n)
    // (QxSDivMesh::takeEdgeSlots and the like): it is asked for the request
    // a piece at a time, with the slots one request of `count` would give.
    // On a failure every slot taken is given back and the map is empty.
    // `slotSize` is the pool's slot size. The map must be empty.
    void take(std::size_t count, std::size_t slotSize,
              const std::function<void(std::size_t, void**)>& take);

    void* operator[](std::size_t i) const {
        if (listed_) {
            return list_[i];
        }
        // The first run counts as a whole run that starts `pad_` slots
        // early; run = n / runLength_ as the high half of a multiply by the
        // rounded-up reciprocal, exact for every n below 2^64 / runLength_.
        const std::uint64_t n = i + pad_;
        const auto run = static_cast<std::uint64_t>(
            (static_cast<unsigned __int128>(n) * reciprocal_) >> 64);
        return reinterpret_cast<void*>(runStart(run) + (n - run * runLength_) * slotSize_);
    }
    // Slot i, then each one after it in turn (advance), by one addition a
    // slot within a run instead of operator[]'s multiply: the passes that
    // write records in slot order. Past the last slot it reads null.
    class Cursor {
    public:
        Cursor(const QxSDivSlotMap& map, std::size_t i) : map_(&map), i_(i) {
            if (i >= map.count_) {
                return;
            }
            if (map.listed_) {
                at_ = reinterpret_cast<std::uintptr_t>(map.list_[i]);
                return;
            }
            const std::uint64_t n = i + map.pad_;
            run_ = static_cast<std::size_t>(
                (static_cast<unsigned __int128>(n) * map.reciprocal_) >> 64);
            k_ = static_cast<std::size_t>(n - run_ * map.runLength_);
            at_ = map.runStart(run_) + k_ * map.slotSize_;
        }
        void* get() const { return reinterpret_cast<void*>(at_); }
        void advance() {
            const QxSDivSlotMap& map = *map_;
            if (++i_ >= map.count_) {
                at_ = 0;
            } else if (map.listed_) {
                at_ = reinterpret_cast<std::uintptr_t>(map.list_[i_]);
            } else if (++k_ < map.runLength_) {
                at_ += map.slotSize_;
            } else {
                k_ = 0;
                at_ = map.runStart(++run_);
            }
        }

    private:
        const QxSDivSlotMap* map_;
        std::size_t i_;
        std::size_t run_ = 0;
        std::size_t k_ = 0;
        std::uintptr_t at_ = 0;
    };

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Whether the slots are kept as a list of addresses.
    bool listed() const { return listed_; }
    // Whether slots 2j and 2j + 1 always lie side by side in one run, the
    // second right after the first (runs of an even length, started early
    // by an even count).
    bool pairsInOneRun() const { return !listed_ && count_ > 0 && runLength_ % 2 == 0 && pad_ % 2 == 0; }
    // Whether the runs are kept as a first start and a distance (no list).
    bool strided() const { return !listed_ && strided_; }
    // Forgets the slots (it gives none back).
    void clear() noexcept;

private:
    // The start of run r, once finished (the first one's `pad_` slots early).
    std::uintptr_t runStart(std::size_t r) const {
        return strided_ ? first_ + r * stride_ : runs_[r];
    }
    // The same while the slots are taken (before finishRuns).
    std::uintptr_t takenRunStart(std::size_t r) const {
        return !strided_ ? runs_[r] : r == 0 ? first_ : second_ + (r - 1) * stride_;
    }
    // A run starting at `slot` after the others: one comparison while the
    // runs keep their distance.
    void appendRun(std::uintptr_t slot) {
        if (strided_ && runCount_ >= 3 && slot == nextStart_) {
            nextStart_ += stride_;
            ++runCount_;
            return;
        }
        appendRunSlowly(slot);
    }
    void appendRunSlowly(std::uintptr_t slot);
    // The starts of the runs so far as a list, with room for `capacity`.
    void listStarts(std::size_t capacity);
    // Adds the slot that comes next; false when it breaks the runs.
    bool addToRuns(std::uintptr_t slot);
    // The address of mapped slot i, walking the runs (while they are made).
    std::uintptr_t walkedSlot(std::size_t run, std::size_t k) const;
    // Turns the runs mapped so far into a list of addresses with room for
    // `capacity`.
    void listRuns(std::size_t capacity);
    // The first run's early start and the reciprocal, once every slot is in;
    // false, nothing changed, when the first run is longer than the later
    // ones. Throws std::bad_alloc when the starts must become a list.
    bool finishRuns();
    // Every slot mapped back to its pool; the map empty.
    void giveBack() noexcept;

    std::size_t count_ = 0;
    std::size_t slotSize_ = 0;
    bool listed_ = false;
    QxUninitialisedVector<void*> list_;
    // Start of every run, unless strided_; the first one's, once finished,
    // `pad_` slots early.
    QxUninitialisedVector<std::uintptr_t> runs_;
    std::size_t runCount_ = 0;
    std::size_t expectedRuns_ = 0; // room for a list of starts
    // While strided_, run r > 0 starts at second_ + (r - 1) * stride_ and
    // the first at first_; once finished, every run r at first_ + r * stride_.
    bool strided_ = true;
    std::uintptr_t first_ = 0;
    std::uintptr_t second_ = 0;
    std::uintptr_t stride_ = 0;
    std::uintptr_t nextStart_ = 0; // while strided_, from the third run on
    std::size_t firstRun_ = 0;     // slots in the first run
    std::size_t runLength_ = 0;    // slots in every later run but the last
    std::size_t lastRun_ = 0;      // slots in the run being added to
    std::size_t pad_ = 0;          // runLength_ - firstRun_
    std::uint64_t reciprocal_ = 0; // 2^64 / runLength_, rounded up
};
