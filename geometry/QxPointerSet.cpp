/*
 * Whichever container exists answers each call, and the move from array to tree happens once and
 * is never undone.
 */
#include "geometry/QxPointerSet.h"

#include <algorithm>

QxPointerSet::QxPointerSet() : array_(std::make_unique<std::vector<const void*>>()) {
    array_->reserve(switchSize);
}

QxPointerSet::~QxPointerSet() = default;

bool QxPointerSet::contains(const void* pointer) const {
    if (array_) {
        return std::find(array_->begin(), array_->end(), pointer) != array_->end();
    }
    return tree_->count(pointer) != 0;
}

bool QxPointerSet::insert(const void* pointer) {
    if (!array_) {
        return tree_->insert(pointer).second;
    }
    if (contains(pointer)) {
        return false;
    }
    array_->push_back(pointer);
    // The array holds no duplicates, so the 300th new member triggers the switch. The tree copies
    // the array's elements, so the array is released only afterwards.
    if (array_->size() == switchSize) {
        tree_ = std::make_unique<std::set<const void*>>(array_->begin(), array_->end());
        array_.reset();
    }
    return true;
}

std::size_t QxPointerSet::size() const {
    return array_ ? array_->size() : tree_->size();
}
