#pragma once
// List positions of the records of one list, found from their addresses.
// A mesh's records come from its pools, so the records of one list mostly
// lie close together: then a record's number sits in a flat table at
// (address - lowest address) / sizeof(T), 4 bytes per sizeof(T) of the
// span, where a hash table costs 16 bytes per slot at two to four slots a
// record. Two distinct objects of type T (or derived from it) start at
// least sizeof(T) bytes apart, so no two of them share a table slot; a link
// to a record of the kind outside the list finds no number, as it would in
// a hash table. A list whose span holds more than four table slots a record
// (records from several meshes, scattered chunks) is numbered in a
// QxPointerIndexMap.

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxPointerIndexMap.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

template <typename T> class QxSDivRecordNumbers {
public:
    // Table slots a record may cost, and slots beyond those (a small list
    // is never worth a hash table).
    static constexpr std::size_t slotsPerRecord = 4;
    static constexpr std::size_t spareSlots = 4096;

    // Numbers records[i] as i, on all threads for a long list; false when a
    // record is null or listed twice (the numbers are then unusable).
    bool number(const T* const* records, std::size_t count) {
        reset();
        if (count == 0)
            return true;
        const auto loop = static_cast<std::int64_t>(count);
        const int team = QxParallelFor::team(loop >= QxParallelWork::kCheapItems);
        std::uintptr_t low = UINTPTR_MAX;
        std::uintptr_t high = 0;
        const auto widen = [records](std::int64_t i, std::uintptr_t& lo, std::uintptr_t& hi) {
            const auto word = reinterpret_cast<std::uintptr_t>(records[i]);
            lo = std::min(lo, word);
            hi = std::max(hi, word);
        };
        if (team > 1) {
            // Bounds per piece, several pieces a thread so that a busy core
            // delays only a small share; the lowest and highest of them do
            // not depend on the order.
            const int pieces = 4 * team;
            std::vector<std::uintptr_t> lows(static_cast<std::size_t>(pieces), UINTPTR_MAX);
            std::vector<std::uintptr_t> highs(static_cast<std::size_t>(pieces), 0);
            QxParallelFor::shares(pieces, loop, [&](int piece, std::int64_t begin, std::int64_t end) {
                std::uintptr_t lo = UINTPTR_MAX;
                std::uintptr_t hi = 0;
                for (std::int64_t i = begin; i < end; ++i)
                    widen(i, lo, hi);
                lows[static_cast<std::size_t>(piece)] = lo;
                highs[static_cast<std::size_t>(piece)] = hi;
            });
            low = *std::min_element(lows.begin(), lows.end());
            high = *std::max_element(highs.begin(), highs.end());
        } else {
            for (std::int64_t i = 0; i < loop; ++i)
                widen(i, low, high);
        }
        if (low == 0)
            return false;
        const std::size_t slots = (high - low) / sizeof(T) + 1;
        if (slots > slotsPerRecord * count + spareSlots) {
            map_.emplace(count);
            map_->insertNumbered(records, count);
            return map_->size() == count;
        }
        // Zeroed by calloc (fresh pages for a large table); a slot holds
        // number + 1, 0 for none.
        auto* table = static_cast<std::uint32_t*>(std::calloc(slots, sizeof(std::uint32_t)));
        if (table == nullptr)
            throw std::bad_alloc();
        table_.reset(table);
        low_ = low;
        high_ = high;
        // 1 when the slot of records[i] was taken already.
        const auto place = [this, records, table](std::int64_t i) {
            std::atomic_ref<std::uint32_t> slot(table[slotOf(records[i])]);
            return slot.exchange(static_cast<std::uint32_t>(i) + 1, std::memory_order_relaxed) != 0
                       ? 1
                       : 0;
        };
        return QxParallelFor::countOnTeam(team, loop, place) == 0;
    }

    // The number of `record`; -1 for a record not in the list (or null).
    std::int32_t find(const T* record) const {
        if (map_)
            return map_->find(record);
        const auto word = reinterpret_cast<std::uintptr_t>(record);
        if (!table_ || word < low_ || word > high_)
            return -1;
        return static_cast<std::int32_t>(table_[slotOf(record)]) - 1;
    }

    // Frees the table.
    void reset() {
        table_.reset();
        map_.reset();
    }

    // Whether the numbers sit in a flat table (else in a hash table).
    bool flat() const { return static_cast<bool>(table_); }

private:
    std::size_t slotOf(const T* record) const {
        return (reinterpret_cast<std::uintptr_t>(record) - low_) / sizeof(T);
    }

    struct FreeTable {
        void operator()(std::uint32_t* table) const noexcept { std::free(table); }
    };

    std::unique_ptr<std::uint32_t[], FreeTable> table_;
    std::optional<QxPointerIndexMap> map_;
    std::uintptr_t low_ = 0;
    std::uintptr_t high_ = 0;
};
