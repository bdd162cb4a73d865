#pragma once
// What an exchange reader passed over: each kind of element it does not read
// (a Collada "polygons" group, an OBJ line element, an IGES entity type) with
// how many it met, in the order first met. The loader turns a non-empty tally
// into one warning after the read, so that no import drops geometry without a
// word.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QxSkippedElements {
public:
    // Counts `count` more elements of `kind` (ASCII, as the file names it).
    void add(std::string_view kind, std::uint64_t count = 1);
    // Every kind of `other`, counted here too.
    void add(const QxSkippedElements& other);
    bool empty() const { return entries_.empty(); }
    std::uint64_t count(std::string_view kind) const;
    const std::vector<std::pair<std::string, std::uint64_t>>& entries() const { return entries_; }
    // "読み込めなかった要素: polygons × 12, l × 3" (empty when nothing was skipped).
    std::u16string message() const;

private:
    std::vector<std::pair<std::string, std::uint64_t>> entries_;
};
