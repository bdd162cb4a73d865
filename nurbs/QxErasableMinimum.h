#pragma once
// A list of doubles that finds its leftmost smallest entry, sets an entry and
// erases one (the entries after it move down by one place), each in
// logarithmic time. The curve fitting keeps the removal errors of its knots
// in one while it removes the knots one by one. Entries must not be NaN.

#include <cstddef>
#include <vector>

class QxErasableMinimum {
public:
    QxErasableMinimum() = default;
    explicit QxErasableMinimum(const std::vector<double>& values);

    std::size_t size() const noexcept { return size_; }
    double operator[](std::size_t position) const;
    void set(std::size_t position, double value);
    void erase(std::size_t position);
    // Grows with `fill` or drops entries from the end (rebuilds: linear time).
    void resize(std::size_t size, double fill);
    // The position of the leftmost smallest entry; size() when empty.
    std::size_t leftmostMinimum() const;

private:
    struct Key {
        bool erased = true;
        double value = 0.0;
        std::size_t slot = 0;
    };
    static bool before(const Key& a, const Key& b);
    std::size_t slotAt(std::size_t position) const;
    std::size_t positionOf(std::size_t slot) const;
    void setSlot(std::size_t slot, bool erased, double value);

    std::size_t size_ = 0;
    std::size_t leaves_ = 0; // a power of two, at least the slot count
    std::vector<Key> tree_;  // tree_[1] is the root, leaf s at leaves_ + s
    std::vector<int> live_;  // Fenwick tree of the slots still in the list
};
