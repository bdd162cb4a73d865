#pragma once
// Numbers of records known by address: an open-addressing table from a
// pointer to a 32-bit number, sized once for the records it will hold. Mesh
// copies look up millions of records, where a node-based map would make one
// heap object per record and miss the cache on every probe. A key and its
// number share one slot, so a hit reads one cache line.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class QxPointerIndexMap {
public:
    // Room for `count` entries without growing (the table stays at most half full).
    explicit QxPointerIndexMap(std::size_t count) {
        const std::size_t slots = std::bit_ceil(std::max<std::size_t>(count * 2, 16));
        resize(slots);
    }

    // Enters `key` (not null) with `value`; a key entered before keeps its first value.
    void insert(const void* key, std::int32_t value) {
        if (2 * (size_ + 1) > entries_.size())
            grow();
        place(toWord(key), value);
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
        entries_.assign(slots, Entry{0, 0});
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

    void grow() {
        std::vector<Entry> entries;
        entries.swap(entries_);
        resize(entries.size() * 2);
        size_ = 0;
        for (const Entry& entry : entries)
            place(entry.key, entry.value);
    }

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};
