/*
 * Keeps the entries in one array and chains them by index, so the chains survive when the array
 * grows and moves.
 */
#include "figures/metafield/QxCellHash.h"

#include <algorithm>

QxCellHash::QxCellHash(int exponent)
    : exponent_(std::clamp(exponent, 2, 7)), mask_((1 << exponent_) - 1),
      heads_(std::size_t{1} << (3 * exponent_), -1) {}

void* QxCellHash::find(std::int32_t x, std::int32_t y, std::int32_t z) const {
    for (std::int32_t n = heads_[bucketOf(x, y, z)]; n >= 0;) {
        const Entry& e = entries_[static_cast<std::size_t>(n)];
        // Keys with equal low bits share a bucket, so the whole key is compared: with exponent 3,
        // x = 1 and x = 9 both pack as 1.
        if (e.x == x && e.y == y && e.z == z) {
            return e.reference;
        }
        n = e.next;
    }
    return nullptr;
}

void QxCellHash::insert(std::int32_t x, std::int32_t y, std::int32_t z, void* reference) {
    std::int32_t& head = heads_[bucketOf(x, y, z)];
    entries_.push_back(Entry{x, y, z, head, reference});
    // Set after the push_back, so a failed allocation leaves the chain as it was.
    head = static_cast<std::int32_t>(entries_.size() - 1);
}

void QxCellHash::clear() {
    std::fill(heads_.begin(), heads_.end(), -1);
    entries_.clear();
}
