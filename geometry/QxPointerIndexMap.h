#pragma once
// Numbers of records known by address: an open-addressing table from a
// pointer to a 32-bit number, sized once for the records it will hold. Mesh
// copies look up millions of records, where a node-based map would make one
// heap object per record and miss the cache on every probe. A key and its
// number share one slot, so a hit reads one cache line.

#include "geometry/QxParallelFor.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

class QxPointerIndexMap {
public:
    // Room for `count` entries without growing (the table stays at most half full).
    explicit QxPointerIndexMap(std::size_t count) {
        const std::size_t slots = std::bit_ceil(std::max<std::size_t>(count * 2, 16));
        resize(slots);
    }

    // Enters `key` (not null) with `value`; a key entered before keeps its first value.
    void insert(const void* key, std::int32_t value) {
        if (2 * (size_ + 1) > slots_)
            grow();
        place(toWord(key), value);
    }

    // Enters keys[i] with the number i for every i in [0, count), on all
    // threads; the table must have been made for at least `count` entries
    // and hold none yet. The table then answers as if the keys had been
    // entered one by one, except that of keys listed twice either number may
    // be kept (size() then tells that some key repeated).
    template <typename T> void insertNumbered(const T* const* keys, std::size_t count) {
        if (2 * (size_ + count) > slots_) {
            for (std::size_t i = 0; i < count; ++i)
                insert(keys[i], static_cast<std::int32_t>(i));
            return;
        }
        const auto loop = static_cast<std::int64_t>(count);
        const auto enter = [this, keys](std::int64_t i) {
            return placeShared(toWord(keys[i]), static_cast<std::int32_t>(i)) ? 1 : 0;
        };
        size_ += static_cast<std::size_t>(
            QxParallelFor::countOnTeam(QxParallelFor::team(loop >= 8192), loop, enter));
    }

    // The number of `key`; -1 when the key was never entered (or is null).
    std::int32_t find(const void* key) const {
        const std::uintptr_t word = toWord(key);
        if (word == 0)
            return -1;
        for (std::size_t slot = slotOf(word);; slot = (slot + 1) & mask_) {
            const Entry& entry = entries_[slot];
            if (entry.key == word)
                return entry.value;
            if (entry.key == 0)
                return -1;
        }
    }

    // Asks the processor to fetch the slot where `key` would start its probe:
    // a loop entering or looking up records in list order calls this a few
    // records ahead, so that the probes do not wait on memory one by one.
    void prefetch(const void* key) const {
        __builtin_prefetch(&entries_[slotOf(toWord(key))], 1);
    }

    std::size_t size() const { return size_; }

private:
    struct Entry {
        std::uintptr_t key; // 0: free
        std::int32_t value;
    };

    static std::uintptr_t toWord(const void* key) { return reinterpret_cast<std::uintptr_t>(key); }

    void resize(std::size_t slots) {
        // Zeroed by calloc: a large table comes as fresh zero pages, which all
        // threads fault in together, each a run of its own (faulting them at
        // random while entering keys costs several times more).
        auto* entries = static_cast<Entry*>(std::calloc(slots, sizeof(Entry)));
        if (entries == nullptr)
            throw std::bad_alloc();
        constexpr std::size_t pageBytes = 4096;
        const auto pages = static_cast<std::int64_t>(slots * sizeof(Entry) / pageBytes);
        auto* bytes = reinterpret_cast<volatile char*>(entries);
        QxParallelFor::each(pages, pages >= 1024, [bytes](std::int64_t page) {
            bytes[static_cast<std::size_t>(page) * pageBytes] = 0;
        });
        entries_.reset(entries);
        slots_ = slots;
        mask_ = slots - 1;
        shift_ = 64 - std::countr_zero(slots);
    }

    // Fibonacci hashing: the top bits of the product (records are aligned,
    // so the address's low bits carry nothing).
    std::size_t slotOf(std::uintptr_t word) const {
        const std::uint64_t mixed = static_cast<std::uint64_t>(word) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> shift_) & mask_;
    }

    void place(std::uintptr_t word, std::int32_t value) {
        if (word == 0)
            return;
        for (std::size_t slot = slotOf(word);; slot = (slot + 1) & mask_) {
            Entry& entry = entries_[slot];
            if (entry.key == word)
                return;
            if (entry.key == 0) {
                entry = Entry{word, value};
                ++size_;
                return;
            }
        }
    }

    // place() for many threads at once: a slot is claimed by swapping its
    // key in; true when the key was new.
    bool placeShared(std::uintptr_t word, std::int32_t value) {
        if (word == 0)
            return false;
        for (std::size_t slot = slotOf(word);; slot = (slot + 1) & mask_) {
            Entry& entry = entries_[slot];
            std::atomic_ref<std::uintptr_t> key(entry.key);
            std::uintptr_t seen = key.load(std::memory_order_relaxed);
            if (seen == 0 && key.compare_exchange_strong(seen, word, std::memory_order_relaxed)) {
                entry.value = value;
                return true;
            }
            if (seen == word)
                return false;
        }
    }

    void grow() {
        const std::unique_ptr<Entry[], FreeEntries> entries = std::move(entries_);
        const std::size_t slots = slots_;
        resize(slots * 2);
        size_ = 0;
        for (std::size_t i = 0; i < slots; ++i)
            place(entries[i].key, entries[i].value);
    }

    struct FreeEntries {
        void operator()(Entry* entries) const noexcept { std::free(entries); }
    };

    std::unique_ptr<Entry[], FreeEntries> entries_;
    std::size_t slots_ = 0;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};
