#pragma once
// A bounding-volume hierarchy over item boxes in flat arrays: items sorted
// along a Morton curve of their centres (30-bit codes, radix sort), ranges
// split where the highest differing code bit changes, at most four items per
// leaf, children of a node stored side by side, 32-byte nodes, no per-node
// allocation, arrays kept through a rebuild. Large inputs are built in
// parallel (the parallel layer's tasks); the tree's shape does not depend on the thread count,
// only where its nodes are stored. Boxes are kept in single precision,
// rounded outwards, so a box never shrinks. Qt-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/QxUninitialisedVector.h"

class QxBoxHierarchy {
public:
    struct Node {
        float lo[3];
        // Inner node: index of the left child (even; the right one follows it
        // in the same 64 bytes).
        // Leaf: first position in getOrder().
        std::int32_t first;
        float hi[3];
        // Items of a leaf; 0 for an inner node.
        std::int32_t count;
    };

    // An item during the build: its box and its index (-1: left out).
    struct Ref {
        float lo[3];
        std::int32_t item;
        float hi[3];
        std::int32_t unused;
    };

    // boxes: six doubles per item, minimum x, y, z then maximum x, y, z.
    // Items with a non-finite coordinate are left out.
    void build(const std::vector<double>& boxes);
    // The same with the boxes given one at a time: boxOf(item, box) writes the
    // six doubles of the item. It is called once per item, from several
    // threads at once for large counts.
    void build(std::size_t count, const std::function<void(std::size_t, double*)>& boxOf);

    // Recomputes the boxes of the items after they moved, keeping the tree's
    // shape: for the same items (boxOf as for build), far cheaper than a new
    // build. False, with the tree emptied, when it cannot stand for them: it
    // does not hold every one of the `count` items, one of them has a
    // non-finite coordinate now, or its boxes overlap so much more than after
    // its build that queries would slow down; the caller builds anew then.
    bool refit(std::size_t count, const std::function<void(std::size_t, double*)>& boxOf);

    // The root first; empty without items.
    const Node* nodes() const noexcept { return nodeData.data(); }
    std::size_t nodeCount() const noexcept { return nodeData.size(); }
    // Item indices in leaf order.
    const QxUninitialisedVector<std::int32_t>& getOrder() const noexcept { return order; }
    bool empty() const noexcept { return nodeData.empty(); }

    // Visits the leaves whose box, grown by `grow` on every side, meets the
    // half line origin + t * direction for t in [tMin, tMax], nearer boxes
    // first. visit(first, count, tMax) may lower tMax (the remaining boxes are
    // then tested against it); it returns the new tMax. Allocates nothing.
    template <typename Visit>
    void traverse(const double origin[3], const double direction[3], double grow, double tMin,
                  double tMax, Visit&& visit) const;

private:
    // Beyond this depth lists are halved, so no path is longer than
    // maxDepth + 31 and the traversal stack below suffices.
    static constexpr int maxDepth = 64;
    // All keep their storage through a rebuild (a build's sort keys, Morton
    // code above and index into refs below, are its own).
    QxUninitialisedVector<Node> nodeData;
    QxUninitialisedVector<std::int32_t> order;
    QxUninitialisedVector<Ref> refs;
    // The surface areas of all node boxes over that of the root, after the
    // last build (a refit that raises it far starts a new build).
    double builtCost = 0.0;
};

namespace qx_box_hierarchy {

// A ray set up for box tests: per axis the reciprocal direction (+infinity
// where the ray runs parallel to the slabs, or its component is too small to
// invert) and which side of a box it enters by.
struct RaySetup {
    double origin[3];
    double inverse[3];
    bool negative[3];
    double grow;

    RaySetup(const double o[3], const double direction[3], double g) : grow(g) {
        for (int k = 0; k < 3; ++k) {
            origin[k] = o[k];
            const double inv = direction[k] != 0.0 ? 1.0 / direction[k] : 0.0;
            const bool parallel = inv == 0.0 || !(inv - inv == 0.0);
            inverse[k] = parallel ? std::numeric_limits<double>::infinity() : inv;
            negative[k] = inverse[k] < 0.0;
        }
    }
};

// Whether the ray meets the grown box within [tMin, tMax]; enter is the first
// parameter inside. On a parallel axis the slab's parameters are -infinity
// and +infinity from inside it, both +infinity from below and both -infinity
// from above (NaN, at a face, constrains nothing), so the slab either leaves
// the range alone or empties it.
template <typename Coordinate>
inline bool enterBox(const Coordinate* boxLo, const Coordinate* boxHi, const RaySetup& ray,
                     double tMin, double tMax, double& enter) {
    for (int k = 0; k < 3; ++k) {
        const double lo = static_cast<double>(boxLo[k]) - ray.grow;
        const double hi = static_cast<double>(boxHi[k]) + ray.grow;
        const double t0 = ((ray.negative[k] ? hi : lo) - ray.origin[k]) * ray.inverse[k];
        const double t1 = ((ray.negative[k] ? lo : hi) - ray.origin[k]) * ray.inverse[k];
        tMin = t0 > tMin ? t0 : tMin;
        tMax = t1 < tMax ? t1 : tMax;
    }
    enter = tMin;
    return tMin <= tMax;
}

inline bool enterBox(const QxBoxHierarchy::Node& node, const RaySetup& ray, double tMin,
                     double tMax, double& enter) {
    return enterBox(node.lo, node.hi, ray, tMin, tMax, enter);
}

} // namespace qx_box_hierarchy

template <typename Visit>
void QxBoxHierarchy::traverse(const double origin[3], const double direction[3], double grow,
                              double tMin, double tMax, Visit&& visit) const {
    if (nodeData.empty()) {
        return;
    }
    const qx_box_hierarchy::RaySetup ray(origin, direction, grow);
    using qx_box_hierarchy::enterBox;
    const Node* const tree = nodeData.data();
    double enter = 0.0;
    if (!enterBox(tree[0], ray, tMin, tMax, enter)) {
        return;
    }
    struct Entry {
        std::int32_t node;
        double t;
    };
    std::array<Entry, maxDepth + 40> stack;
    int top = 0;
    stack[top++] = {0, enter};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.t > tMax) {
            continue;
        }
        const Node& n = tree[e.node];
        if (n.count > 0) {
            tMax = visit(n.first, n.count, tMax);
            continue;
        }
        const std::int32_t left = n.first;
        double tl = 0.0;
        double tr = 0.0;
        const bool hitL = enterBox(tree[left], ray, tMin, tMax, tl);
        const bool hitR = enterBox(tree[left + 1], ray, tMin, tMax, tr);
        if (hitL && hitR) {
            // The nearer child is popped first.
            if (tl <= tr) {
                stack[top++] = {left + 1, tr};
                stack[top++] = {left, tl};
            } else {
                stack[top++] = {left, tl};
                stack[top++] = {left + 1, tr};
            }
        } else if (hitL) {
            stack[top++] = {left, tl};
        } else if (hitR) {
            stack[top++] = {left + 1, tr};
        }
    }
}
