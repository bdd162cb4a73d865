#pragma once
// A bounding-volume hierarchy over item boxes in flat arrays: binned
// surface-area split, at most four items per leaf, children of a node stored
// side by side, no per-node allocation. Boxes are kept in single precision,
// rounded outwards, so a box never shrinks. Qt-free.

#include <array>
#include <cstdint>
#include <vector>

class QxBoxHierarchy {
public:
    struct Node {
        float lo[3];
        // Inner node: index of the left child (the right one follows it).
        // Leaf: first position in getOrder().
        std::int32_t first;
        float hi[3];
        // Items of a leaf; 0 for an inner node.
        std::int32_t count;
    };

    // boxes: six doubles per item, minimum x, y, z then maximum x, y, z.
    // Items with a non-finite coordinate are left out.
    void build(const std::vector<double>& boxes);

    const std::vector<Node>& getNodes() const noexcept { return nodes; }
    // Item indices in leaf order.
    const std::vector<std::int32_t>& getOrder() const noexcept { return order; }
    bool empty() const noexcept { return nodes.empty(); }

    // Visits the leaves whose box, grown by `grow` on every side, meets the
    // half line origin + t * direction for t in [tMin, tMax], nearer boxes
    // first. visit(first, count) may lower tMax (the remaining boxes are then
    // tested against it); it returns the new tMax.
    template <typename Visit>
    void traverse(const double origin[3], const double direction[3], double grow, double tMin,
                  double tMax, Visit&& visit) const;

private:
    // Beyond this depth lists are halved, so no path is longer than
    // maxDepth + 31 and the traversal stack below suffices.
    static constexpr int maxDepth = 64;
    std::vector<Node> nodes;
    std::vector<std::int32_t> order;
};

namespace qx_box_hierarchy {

// Whether the ray meets the grown box within [tMin, tMax]; enter is the first
// parameter inside.
inline bool enterBox(const QxBoxHierarchy::Node& node, const double origin[3],
                     const double inverse[3], double grow, double tMin, double tMax,
                     double& enter) {
    for (int k = 0; k < 3; ++k) {
        const double lo = static_cast<double>(node.lo[k]) - grow;
        const double hi = static_cast<double>(node.hi[k]) + grow;
        if (inverse[k] == 0.0) {
            // Parallel to the slab: inside it or never.
            if (origin[k] < lo || origin[k] > hi) {
                return false;
            }
            continue;
        }
        double t0 = (lo - origin[k]) * inverse[k];
        double t1 = (hi - origin[k]) * inverse[k];
        if (t0 > t1) {
            const double t = t0;
            t0 = t1;
            t1 = t;
        }
        tMin = t0 > tMin ? t0 : tMin;
        tMax = t1 < tMax ? t1 : tMax;
        if (tMin > tMax) {
            return false;
        }
    }
    enter = tMin;
    return true;
}

} // namespace qx_box_hierarchy

template <typename Visit>
void QxBoxHierarchy::traverse(const double origin[3], const double direction[3], double grow,
                              double tMin, double tMax, Visit&& visit) const {
    if (nodes.empty()) {
        return;
    }
    double inverse[3];
    for (int k = 0; k < 3; ++k) {
        // A component too small to invert counts as parallel.
        inverse[k] = direction[k] != 0.0 ? 1.0 / direction[k] : 0.0;
        if (!(inverse[k] - inverse[k] == 0.0)) {
            inverse[k] = 0.0;
        }
    }
    using qx_box_hierarchy::enterBox;
    double enter = 0.0;
    if (!enterBox(nodes[0], origin, inverse, grow, tMin, tMax, enter)) {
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
        const Node& n = nodes[static_cast<std::size_t>(e.node)];
        if (n.count > 0) {
            tMax = visit(n.first, n.count, tMax);
            continue;
        }
        const std::int32_t left = n.first;
        double tl = 0.0;
        double tr = 0.0;
        const bool hitL =
            enterBox(nodes[static_cast<std::size_t>(left)], origin, inverse, grow, tMin, tMax, tl);
        const bool hitR = enterBox(nodes[static_cast<std::size_t>(left + 1)], origin, inverse, grow,
                                   tMin, tMax, tr);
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
