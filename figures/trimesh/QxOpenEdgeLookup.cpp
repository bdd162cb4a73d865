/*
 * Keeps the entries in one of two stores, a point grid or a point index, and forwards each call to
 * the one inIndex_ names. Asking for the index moves everything over, and only clear switches back
 * to the grid.
 */
#include "figures/trimesh/QxOpenEdgeLookup.h"

void QxOpenEdgeLookup::insert(const Qx3DPoint& key, QxPointIndexValue value) {
    if (inIndex_) {
        index_.insert(key.x, key.y, key.z, value);
    } else {
        grid_.insert(key, value);
    }
}

QxOpenEdgeLookup::Hit QxOpenEdgeLookup::findFirstWithin(const Qx3DPoint& key, double d) const {
    Hit hit;
    if (inIndex_) {
        hit.entry = index_.findFirstWithin(key, d);
        if (hit.entry != nullptr) {
            hit.value = hit.entry->value;
        }
    } else {
        hit.id = grid_.findFirstWithin(key, d);
        if (hit.id != QxPointGrid::none) {
            hit.value = grid_.value(hit.id);
        }
    }
    return hit;
}

// A hit carries an id from the grid or an entry pointer from the index, so it must be erased
// before a call to index() or clear() changes the store.
void QxOpenEdgeLookup::erase(const Hit& hit) {
    if (inIndex_) {
        index_.erase(hit.entry);
    } else if (hit.id != QxPointGrid::none) {
        grid_.erase(hit.id);
    }
}

bool QxOpenEdgeLookup::removeNear(const Qx3DPoint& key, QxPointIndexValue value, double d) {
    return inIndex_ ? index_.removeNear(key, value, d) : grid_.removeNear(key, value, d);
}

void QxOpenEdgeLookup::clear() {
    if (inIndex_) {
        // The extents decide the lookup order: the grid carries on from the index's.
        grid_.widenTo(index_);
        index_.clear();
        inIndex_ = false;
    }
    grid_.clear();
}

void QxOpenEdgeLookup::reserve(std::size_t entries) {
    if (!inIndex_) {
        grid_.reserve(entries);
    }
}

void QxOpenEdgeLookup::getKeyBox(double* max, double* min) const {
    if (inIndex_) {
        index_.getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    } else {
        grid_.getBox(max, min);
    }
}

void QxOpenEdgeLookup::widenKeyBox(const double* max, const double* min) {
    if (inIndex_) {
        index_.widenBox(max, min);
    } else {
        grid_.widen(max, min);
    }
}

// Runs the copy once; later calls return at once. The grid is emptied so that the entries live in
// a single store.
void QxOpenEdgeLookup::moveToIndex() const {
    if (inIndex_) {
        return;
    }
    index_.clear();
    grid_.copyTo(index_);
    grid_.clear();
    inIndex_ = true;
}

// Do not keep the reference across clear(), after which lookups no longer consult this index.
QxPointIndex& QxOpenEdgeLookup::index() {
    moveToIndex();
    return index_;
}

const QxPointIndex& QxOpenEdgeLookup::index() const {
    moveToIndex();
    return index_;
}
