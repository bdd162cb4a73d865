/*
 * Keeps each entry in a fixed slot and lets erasing only mark that slot, so no entry is moved when
 * the list shrinks. A tournament tree over the slots carries the winning key up to its root, while
 * a Fenwick tree counts the entries still present and so turns list positions into slots and back.
 * Erasing has to update both trees; setting a value touches only the first.
 */
#include "nurbs/QxErasableMinimum.h"

QxErasableMinimum::QxErasableMinimum(const std::vector<double>& values) {
    size_ = values.size();
    leaves_ = 1;
    while (leaves_ < size_) {
        leaves_ *= 2;
    }
    tree_.assign(2 * leaves_, Key{});
    for (std::size_t s = 0; s < leaves_; ++s) {
        tree_[leaves_ + s] = {s >= size_, s < size_ ? values[s] : 0.0, s};
    }
    // Runs downwards because a parent needs both children finished. With a single leaf, tree_[1]
    // is leaf and root at once and the loop is skipped.
    for (std::size_t k = leaves_ - 1; k >= 1; --k) {
        const Key& left = tree_[2 * k];
        const Key& right = tree_[2 * k + 1];
        tree_[k] = before(right, left) ? right : left;
    }
    // Fenwick tree over the slots, all present: node i covers i & -i slots.
    live_.assign(leaves_ + 1, 0);
    for (std::size_t i = 1; i <= leaves_; ++i) {
        live_[i] += i <= size_ ? 1 : 0;
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= leaves_) {
            live_[parent] += live_[i];
        }
    }
}

// Entries in the list come before erased slots; then the smaller value, then
// the leftmost slot.
bool QxErasableMinimum::before(const Key& a, const Key& b) {
    if (a.erased != b.erased) {
        return !a.erased;
    }
    if (a.value != b.value) {
        return a.value < b.value;
    }
    return a.slot < b.slot;
}

// Requires position < size(). With slot 1 of four erased, live_[1..4] is 1, 1, 1, 3; position 1
// starts with remaining = 2, skips node 2 and its one entry, and ends at slot 2.
std::size_t QxErasableMinimum::slotAt(std::size_t position) const {
    // The slot holding the (position + 1)-th present entry.
    std::size_t index = 0;
    std::size_t remaining = position + 1;
    for (std::size_t stepSize = leaves_; stepSize > 0; stepSize /= 2) {
        const std::size_t next = index + stepSize;
        if (next <= leaves_ && static_cast<std::size_t>(live_[next]) < remaining) {
            index = next;
            remaining -= static_cast<std::size_t>(live_[next]);
        }
    }
    return index; // 0-based slot = 1-based Fenwick index - 1
}

std::size_t QxErasableMinimum::positionOf(std::size_t slot) const {
    std::size_t count = 0;
    for (std::size_t i = slot; i > 0; i -= i & (~i + 1)) {
        count += static_cast<std::size_t>(live_[i]);
    }
    return count; // present entries in slots 0 .. slot - 1
}

void QxErasableMinimum::setSlot(std::size_t slot, bool erased, double value) {
    std::size_t k = leaves_ + slot;
    tree_[k] = {erased, value, slot};
    for (k /= 2; k >= 1; k /= 2) {
        const Key& left = tree_[2 * k];
        const Key& right = tree_[2 * k + 1];
        tree_[k] = before(right, left) ? right : left;
    }
}

double QxErasableMinimum::operator[](std::size_t position) const {
    return tree_[leaves_ + slotAt(position)].value;
}

void QxErasableMinimum::set(std::size_t position, double value) {
    setSlot(slotAt(position), false, value);
}

void QxErasableMinimum::erase(std::size_t position) {
    const std::size_t slot = slotAt(position);
    setSlot(slot, true, 0.0);
    // Takes the entry out of the count of every Fenwick node that covers its slot, which moves
    // later entries down one position.
    for (std::size_t i = slot + 1; i <= leaves_; i += i & (~i + 1)) {
        live_[i] -= 1;
    }
    --size_;
}

void QxErasableMinimum::resize(std::size_t size, double fill) {
    if (size == size_) {
        return;
    }
    std::vector<double> values;
    values.reserve(size);
    for (std::size_t position = 0; position < size; ++position) {
        values.push_back(position < size_ ? (*this)[position] : fill);
    }
    *this = QxErasableMinimum(values);
}

std::size_t QxErasableMinimum::leftmostMinimum() const {
    // A default-constructed list has no tree_[1] to read.
    if (size_ == 0) {
        return 0;
    }
    return positionOf(tree_[1].slot);
}
