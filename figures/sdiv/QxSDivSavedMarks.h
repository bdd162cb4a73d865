#pragma once
// The work words of a mesh's records as they were before a subdivision step
// borrowed them (figures/sdiv/QxSDivStep.cpp), to be given back at its end.
// Most meshes leave every word at one value (0 after a build or an earlier
// step): while each word appended equals the first, only that value and the
// count are kept; from the first word that differs, a list of every word.
// A step of a mesh of a million faces so skips a work array of four bytes a
// half-edge (and one a vertex) that it would write and read once.

#include "geometry/QxUninitialisedVector.h"

#include <cstddef>
#include <cstdint>

class QxSDivSavedMarks {
public:
    // The words to come, for the room of a list should one differ.
    void expect(std::size_t count) { expected_ = count; }
    // Appends the next word. Throws std::bad_alloc (the words kept as they
    // were) when the first differing word needs the list and it cannot be had.
    void push_back(std::int32_t word) {
        if (!listed_ && (count_ == 0 || word == first_)) {
            first_ = word;
            ++count_;
            return;
        }
        if (!listed_) {
            startList();
        }
        list_.push_back(word);
        ++count_;
    }
    std::int32_t operator[](std::size_t i) const { return listed_ ? list_[i] : first_; }
    std::size_t size() const { return count_; }
    // Whether the words are kept one by one (a word differed from the first).
    bool listed() const { return listed_; }
    // Empty, the list's memory given back.
    void reset() noexcept {
        decltype(list_)().swap(list_);
        listed_ = false;
        count_ = 0;
        first_ = 0;
    }

private:
    // Every word so far, all equal to the first, as a list.
    void startList() {
        QxUninitialisedVector<std::int32_t> list;
        list.reserve(expected_ > count_ ? expected_ : count_ + 1);
        list.assign(count_, first_);
        list_.swap(list);
        listed_ = true;
    }

    std::size_t expected_ = 0;
    std::size_t count_ = 0;
    std::int32_t first_ = 0;
    bool listed_ = false;
    QxUninitialisedVector<std::int32_t> list_;
};
