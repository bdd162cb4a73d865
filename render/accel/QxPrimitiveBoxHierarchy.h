#pragma once
// The bounding volume hierarchy of every render primitive that is not one of
// the triangle hierarchy's triangles (spheres, cylinders, tubes, segments,
// polygons, NURBS patches, metaball cells, height fields, part instances,
// triangle figures): one box per primitive, filed by the triangle
// hierarchy's own builder and walked with its eight-wide nodes
// (QxMicroTriangleBvh). Each box goes in as a flat "triangle" with the box's
// low and high corners, whose box is the primitive's; such a triangle has no
// area, so the packet filter passes it untested, and the walks test the
// primitive's own box (double precision, boxes rounded outward to float)
// before handing it out. The scene walks this hierarchy after the triangle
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
#include "render/accel/QxMicroTriangleBvh.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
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

    std::size_t getCount() const { return boxes.size() + unbounded.size(); }
    bool empty() const { return getCount() == 0; }
    const QxMicroTriangleBvh& getBvh() const { return bvh; }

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
            const Box& b = boxes[static_cast<std::size_t>(bvh.getPayload(i))];
            double entry = 0.0;
            if (meets(b, origin, direction, r, bound, entry))
                visit(b.index);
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
            const Box& b = boxes[static_cast<std::size_t>(bvh.getPayload(i))];
            double entry = 0.0;
            return meets(b, origin, direction, r, bound, entry) && test(b.index);
        });
    }

    // Hands out the primitives whose boxes the ray meets in [0, bound] to
    // take(index) by box entry, then descending index; take returning false
    // ends the walk, and this returns false. pending is the caller's scratch.
    template <class Take>
    bool walkInOrder(const Qx3DPoint& origin, const Qx3DPoint& direction, double bound,
                     std::vector<QxMicroTriangleBvh::OrderedHit>& pending, Take&& take) const {
        for (const std::int32_t index : unbounded)
            if (!take(index))
                return false;
        if (bvh.empty())
            return true;
        const Reciprocal r(direction);
        return bvh.walkInOrder(
            origin, direction, bound, pending,
            [&](std::size_t i, double& t) {
                const Box& b = boxes[static_cast<std::size_t>(bvh.getPayload(i))];
                return meets(b, origin, direction, r, bound, t);
            },
            [&](double, std::int32_t payload) {
                return take(boxes[static_cast<std::size_t>(payload)].index);
            });
    }

private:
    struct Box {
        // Low x, y, z, high x, y, z.
        float low[3], high[3];
        std::int32_t index;
    };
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
    static bool meets(const Box& b, const Qx3DPoint& origin, const Qx3DPoint& direction,
                      const Reciprocal& r, double bound, double& entry) {
        (void)direction;
        const double o[3] = {origin.x, origin.y, origin.z};
        double near = 0.0, far = bound;
        for (int k = 0; k < 3; ++k) {
            if (r.along[k] == 0.0) {
                if (o[k] < b.low[k] || o[k] > b.high[k])
                    return false;
                continue;
            }
            double t0 = (static_cast<double>(b.low[k]) - o[k]) * r.value[k];
            double t1 = (static_cast<double>(b.high[k]) - o[k]) * r.value[k];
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

    QxMicroTriangleBvh bvh;
    // By payload: descending scene index.
    std::vector<Box> boxes;
    std::vector<std::int32_t> unbounded;
};
