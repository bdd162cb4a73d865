#pragma once
// What an exchange reader passed over: each kind of element it does not read
// (a Collada "polygons" group, an OBJ line element, an IGES entity type) with
// how many it met, in the order first met. The loader turns a non-empty tally
// into one warning after the read, so that no import drops geometry without a
// word. An entry may carry its cause: "triangles × 3 (accessor does not fit
// its array)".

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QxSkippedElements {
public:
    struct Entry {
        std::string kind;
        std::string cause;
        std::uint64_t count = 0;
    };

    // Counts `count` more elements of `kind` (ASCII, as the file names it).
    void add(std::string_view kind, std::uint64_t count = 1);
    // The same for elements dropped for `cause` (ASCII); each cause of a
    // kind is its own entry.
    void add(std::string_view kind, std::uint64_t count, std::string_view cause);
    // Every entry of `other`, counted here too.
    void add(const QxSkippedElements& other);
    bool empty() const { return entries_.empty(); }
    // Every element of `kind`, whatever its cause.
    std::uint64_t count(std::string_view kind) const;
    std::uint64_t count(std::string_view kind, std::string_view cause) const;
    const std::vector<Entry>& entries() const { return entries_; }
    // "読み込めなかった要素: polygons × 12, triangles × 1 (accessor does not fit
    // its array)" (empty when nothing was skipped).
    std::u16string message() const;

private:
    std::vector<Entry> entries_;
};
