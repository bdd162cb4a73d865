/*
 * Keeps each point once in a list that owns it and three times in sorted maps, one per axis, that
 * point to it. Queries and removals by position go through scanCube, which walks a slice of one
 * map and hands matching entries to a visitor. The axis comes from extents that grow on insert and
 * widenBox but do not shrink, so past points still influence the scan order.
 */
#include "geometry/QxPointIndex.h"

#include <algorithm>

namespace {

double pointIndexCoordinate(const Qx3DPoint& p, int axis) {
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

} // namespace

// The entry goes into the list first because the maps store its address, which a list keeps
// stable. It records its own iterators so that erase needs no search.
void QxPointIndex::insert(double x, double y, double z, QxPointIndexValue value) {
    entries_.push_back(QxPointIndexEntry{Qx3DPoint(x, y, z), value, {}, {}});
    QxPointIndexEntry& e = entries_.back();
    e.self = std::prev(entries_.end());
    const double c[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        // A multimap inserts behind equal keys, so equal keys keep insertion order.
        e.inAxis[a] = byAxis_[a].emplace(c[a], &e);
        max_[a] = std::max(max_[a], c[a]);
        min_[a] = std::min(min_[a], c[a]);
        extent_[a] = max_[a] - min_[a];
    }
}

// The map nodes go first, since their iterators are stored in the entry that the last step
// destroys. The caller's pointer is dangling afterwards.
bool QxPointIndex::erase(const QxPointIndexEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    for (int a = 0; a < 3; ++a) {
        byAxis_[a].erase(entry->inAxis[a]);
    }
    entries_.erase(entry->self);
    return true;
}

int QxPointIndex::scanAxis() const {
    if (extent_[0] > extent_[1] && extent_[0] > extent_[2]) {
        return 0;
    }
    return extent_[1] > extent_[2] ? 1 : 2;
}

// The iterator advances after the visit, so a visitor must not erase the entry it is given. With x
// as scan axis, p at the origin and d = 0.5, an entry at (0.5, 0.5, 0) is visited and one at (0.5,
// 0.6, 0) is skipped. A NaN coordinate fails these comparisons, so its entry is not visited.
template <typename Visit>
void QxPointIndex::scanCube(const Qx3DPoint& p, double d, Visit visit) const {
    const int axis = scanAxis();
    const double centre = pointIndexCoordinate(p, axis);
    const Order& order = byAxis_[axis];
    for (auto it = order.lower_bound(centre - d); it != order.end() && it->first <= centre + d;
         ++it) {
        const QxPointIndexEntry& e = *it->second;
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a) {
            if (a != axis) {
                const double c = pointIndexCoordinate(e.point, a);
                const double q = pointIndexCoordinate(p, a);
                inside = c >= q - d && c <= q + d;
            }
        }
        if (inside && !visit(e)) {
            return;
        }
    }
}

const QxPointIndexEntry* QxPointIndex::findFirstWithin(const Qx3DPoint& p, double d) const {
    const QxPointIndexEntry* found = nullptr;
    // Returning false stops the scan at the first match.
    scanCube(p, d, [&](const QxPointIndexEntry& e) {
        found = &e;
        return false;
    });
    return found;
}

bool QxPointIndex::findAllWithin(const Qx3DPoint& p, double d,
                                 std::vector<QxPointIndexValue>& out) const {
    bool any = false;
    scanCube(p, d, [&](const QxPointIndexEntry& e) {
        out.push_back(e.value);
        any = true;
        return true;
    });
    return any;
}

bool removeAllWithin(QxPointIndex& index, const Qx3DPoint& p, double tolerance) {
    // Matches are gathered first and erased after the scan, which keeps the scan's iterator valid.
    // One map is walked, so no entry is listed twice.
    std::vector<const QxPointIndexEntry*> doomed;
    index.scanCube(p, tolerance, [&](const QxPointIndexEntry& e) {
        doomed.push_back(&e);
        return true;
    });
    for (const QxPointIndexEntry* e : doomed) {
        index.erase(e);
    }
    return !doomed.empty();
}

bool QxPointIndex::removeNear(const Qx3DPoint& p, QxPointIndexValue value, double d) {
    std::vector<const QxPointIndexEntry*> doomed;
    scanCube(p, d, [&](const QxPointIndexEntry& e) {
        if (e.value == value) {
            doomed.push_back(&e);
        }
        return true;
    });
    for (const QxPointIndexEntry* e : doomed) {
        erase(e);
    }
    return !doomed.empty();
}

void QxPointIndex::clear() {
    for (Order& order : byAxis_) {
        order.clear();
    }
    entries_.clear();
}

// The extents choose the scan axis, so widening can change which of several matches
// findFirstWithin returns.
void QxPointIndex::widenBox(const double max[3], const double min[3]) {
    for (int a = 0; a < 3; ++a) {
        max_[a] = std::max(max_[a], max[a]);
        min_[a] = std::min(min_[a], min[a]);
        extent_[a] = max_[a] - min_[a];
    }
}

void QxPointIndex::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                  double& minY, double& minZ) const {
    maxX = max_[0];
    maxY = max_[1];
    maxZ = max_[2];
    minX = min_[0];
    minY = min_[1];
    minZ = min_[2];
}
