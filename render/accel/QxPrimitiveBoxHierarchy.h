#pragma once
// The bounding volume hierarchy of every render primitive that is not one of
// the triangle hierarchy's triangles (spheres, cylinders, tubes, segments,
// polygons, NURBS patches, metaball cells, height fields, part instances,
// triangle figures): one box per primitive, filed by the triangle
// hierarchy's own builder and walked with its eight-wide nodes
// (QxTriangleBvh). Each box goes in as a flat "triangle" with the box's
// low and high corners, whose box is the primitive's; such a triangle has no
// area, so the packet filter has nothing to test: the leaves test the boxes
// of a packet's four lanes at once in float (grown so that no box the ray
// touches is dropped), and the walks test each box kept in double (boxes
// rounded outward to float) before handing it out. The scene walks this hierarchy after the triangle
// hierarchy's, with the nearest hit so far as the bound.
//
// Order. Nearest-hit visitors get candidates nearer leaves first and decide
// ties themselves (the scene keeps, of two primitives hit at the same t, the
// one of higher scene index, which the earlier uniform grid's newest-first
// cell lists gave for primitives sharing cells). The ordered walk hands out
// primitives by the parameter at which the ray enters their boxes, then by
// descending scene index (the grid's order within a cell): shadow segments
// count their transparent crossings in that order.
//
// Boxes that are not finite (or too large for float) are kept aside and
// handed to every walk first. Built on the parallel layer (the boxes by
// pieces, the tree by the triangle hierarchy's build); any number of threads
// may walk at once, and a walk allocates nothing.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxTriangleBvh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class QxPrimitiveBoxHierarchy {
public:
    // A primitive's box (max x, y, z, then min x, y, z) and its scene index.
    struct Item {
        double box[6];
        std::int32_t index;
    };

    QxPrimitiveBoxHierarchy() = default;
    // Items in ascending scene index; boxes are grown by `margin` and
    // rounded outward to float.
    QxPrimitiveBoxHierarchy(const std::vector<Item>& items, double margin);

    std::size_t getCount() const { return filedCount + unbounded.size(); }
    bool empty() const { return getCount() == 0; }
    const QxTriangleBvh& getBvh() const { return bvh; }

    // Calls visit(index) for each primitive whose box the ray O + t * D
    // meets at some t in [0, bound], nearer leaves first; bound may be
    // lowered by the visitor while the walk runs.
    template <class Visit>
    void walk(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
              Visit&& visit) const {
        for (const std::int32_t index : unbounded)
            visit(index);
        if (bvh.empty())
            return;
        const Reciprocal r(direction);
        bvh.walk(origin, direction, bound, [&](std::size_t i) {
            double entry = 0.0;
            if (meets(i, origin, r, bound, entry))
                visit(~bvh.getPayload(i));
        });
    }

    // Ends as soon as test(index) returns true (and then returns true).
    template <class Test>
    bool search(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
                Test&& test) const {
        for (const std::int32_t index : unbounded)
            if (test(index))
                return true;
        if (bvh.empty())
            return false;
        const Reciprocal r(direction);
        return bvh.search(origin, direction, bound, [&](std::size_t i) {
            double entry = 0.0;
            return meets(i, origin, r, bound, entry) && test(~bvh.getPayload(i));
        });
    }

    // Hands out the primitives whose boxes the ray meets in [0, bound] to
    // take(index) by box entry, then descending index; take returning false
    // ends the walk, and this returns false. pending is the caller's scratch.
    template <class Take>
    bool walkInOrder(const Qx3DPoint& origin, const Qx3DPoint& direction, double bound,
                     std::vector<QxTriangleBvh::OrderedHit>& pending, Take&& take) const {
        for (const std::int32_t index : unbounded)
            if (!take(index))
                return false;
        if (bvh.empty())
            return true;
        const Reciprocal r(direction);
        return bvh.walkInOrder(
            origin, direction, bound, pending,
            [&](std::size_t i, double& t) { return meets(i, origin, r, bound, t); },
            [&](double, std::int32_t payload) { return take(~payload); });
    }

private:
    struct Reciprocal {
        explicit Reciprocal(const Qx3DPoint& d)
            : value{1.0 / d.x, 1.0 / d.y, 1.0 / d.z}, along{d.x, d.y, d.z} {}
        double value[3];
        double along[3];
    };
    // The ray meets the box at some t in [0, bound]; entry the first such
    // t. Compared with a relative slack far above the double rounding of
    // the slab parameters, so that no box a primitive's own hit lies in is
    // refused.
    bool meets(std::size_t i, const Qx3DPoint& origin, const Reciprocal& r, double bound,
               double& entry) const {
        const double o[3] = {origin.x, origin.y, origin.z};
        double near = 0.0, far = bound;
        for (int k = 0; k < 3; ++k) {
            const double low = bvh.getCorner(i, 0, k), high = bvh.getCorner(i, 1, k);
            if (r.along[k] == 0.0) {
                if (o[k] < low || o[k] > high)
                    return false;
                continue;
            }
            double t0 = (low - o[k]) * r.value[k];
            double t1 = (high - o[k]) * r.value[k];
            if (t0 > t1)
                std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
        }
        const double slack = 1e-12 * (std::fabs(near) + std::fabs(far)) + 1e-300;
        if (!(near <= far + slack))
            return false;
        entry = near;
        return true;
    }

    // Payloads are the scene indices bitwise inverted (so that the ordered
    // walk's ties, by ascending payload, go by descending index); a leaf's
    // "triangle" k holds the box's low corner as corner 0, its high as 1.
    QxTriangleBvh bvh;
    std::size_t filedCount = 0;
    std::vector<std::int32_t> unbounded;
};
