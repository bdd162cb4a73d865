/*
 * Finds stored points near a position by walking one of three sorted maps and testing the other
 * two coordinates. Each point is one list node; the maps hold its address and the node holds its
 * own iterators, so a removal needs no search. Lookup and removal share the same cube scan.
 */
#include "geometry/QxMeshBuilder.h"

#include <algorithm>

void QxMeshBuilder::insert(const Qx3DPoint& position, int vertexIndex) {
    points_.push_back(Record{position, vertexIndex, {}, {}});
    Record& r = points_.back();
    r.self = std::prev(points_.end());
    const double c[3] = {position.x, position.y, position.z};
    for (int i = 0; i < 3; ++i) {
        r.in[i] = order_[i].emplace(c[i], &r);
        max_[i] = std::max(max_[i], c[i]);
        min_[i] = std::min(min_[i], c[i]);
        extent_[i] = max_[i] - min_[i];
    }
}

template <typename Visit>
void QxMeshBuilder::scanCube(const Qx3DPoint& p, double t, Visit visit) const {
    // Ties go to the later axis: extents 5, 5, 1 pick y. Extents left wide by removals affect how
    // many records are walked, not which ones match.
    const int axis = (extent_[0] > extent_[1] && extent_[0] > extent_[2]) ? 0
                     : extent_[1] > extent_[2]                            ? 1
                                                                          : 2;
    const double c[3] = {p.x, p.y, p.z};
    const Order& order = order_[axis];
    const double high = c[axis] + t;
    // Both ends are included, so a tolerance of 0 still matches equal coordinates.
    for (auto it = order.lower_bound(c[axis] - t); it != order.end() && it->first <= high; ++it) {
        const Record& r = *it->second;
        const double q[3] = {r.position.x, r.position.y, r.position.z};
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            inside = i == axis || (q[i] >= c[i] - t && q[i] <= c[i] + t);
        }
        if (inside) {
            visit(r);
        }
    }
}

bool QxMeshBuilder::findPointsNear(std::vector<int>& out, double tolerance,
                                   const Qx3DPoint& position) const {
    bool found = false;
    scanCube(position, tolerance, [&](const Record& r) {
        out.push_back(r.vertexIndex);
        found = true;
    });
    return found;
}

bool QxMeshBuilder::removePointsNear(const Qx3DPoint& position, double tolerance) {
    std::vector<const Record*> doomed;
    // Gathered first, because erasing during the scan would invalidate the map iterator it stands
    // on.
    scanCube(position, tolerance, [&](const Record& r) { doomed.push_back(&r); });
    for (const Record* r : doomed) {
        // The map entries go before the list node, since r->in lives in that node.
        for (int i = 0; i < 3; ++i) {
            order_[i].erase(r->in[i]);
        }
        points_.erase(r->self);
    }
    return !doomed.empty();
}

void QxMeshBuilder::getBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                              double& minZ) const {
    maxX = max_[0];
    maxY = max_[1];
    maxZ = max_[2];
    minX = min_[0];
    minY = min_[1];
    minZ = min_[2];
}
