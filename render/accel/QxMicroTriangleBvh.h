#pragma once
// A bounding volume hierarchy over triangles whose corners are
// single-precision points (the micro-triangles of refined Loop patches). Built
// once by binned surface-area heuristic; the nodes sit flattened in one array
// (a node's left child follows it, the right child is linked), the triangles
// reordered so that every leaf owns a run of them. Each triangle carries an
// int32 payload for its owner (the scene's primitive index).
//
// Node boxes are padded outward so that a ray/triangle test with a small
// barycentric tolerance never hits outside its node's box. The walk visits
// the nearer child first and prunes by a bound the caller may lower while it
// runs; it allocates nothing and any number of threads may walk at once.

#include "geometry/Qx3DPoint.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class QxMicroTriangleBvh {
public:
    // One triangle: corners in the order its owner tests them, and payload.
    struct Triangle {
        float corners[9];
        std::int32_t payload;
    };

    struct Node {
        float low[3];
        float high[3];
        // Leaf: first triangle; inner: index of the right child.
        std::uint32_t firstOrRight;
        // Triangles of a leaf, 0 for an inner node.
        std::uint16_t count;
        // The axis an inner node was split along.
        std::uint16_t axis;
    };
    static_assert(sizeof(Node) == 32);

    QxMicroTriangleBvh() = default;
    // Builds over the triangles (taken over; reordered).
    explicit QxMicroTriangleBvh(std::vector<Triangle> triangles);

    bool empty() const { return nodes.empty(); }
    std::size_t getTriangleCount() const { return triangles.size(); }
    std::size_t getNodeCount() const { return nodes.size(); }
    const std::vector<Node>& getNodes() const { return nodes; }
    const Triangle& getTriangle(std::size_t i) const { return triangles[i]; }
    // The root's box: max x, y, z, then min x, y, z.
    void getBox(double box[6]) const;

    // The corners of triangle i as double points.
    void getCorners(std::size_t i, Qx3DPoint corners[3]) const {
        const float* c = triangles[i].corners;
        for (int k = 0; k < 3; ++k)
            corners[k] = Qx3DPoint(c[3 * k], c[3 * k + 1], c[3 * k + 2]);
    }

    // Walks the leaves whose boxes the ray O + t * D meets at some t in
    // [0, bound], nearer children first, and calls visit(i) for each of their
    // triangles. bound is read again before every node, so the visitor may
    // lower it.
    template <class Visit>
    void walk(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
              Visit&& visit) const;

private:
    static constexpr int stackSize = 96;
    // The entry parameter of the ray into a node's box clipped to [0, bound],
    // or false when it misses.
    static bool enters(const Node& node, const double o[3], const double inverse[3],
                       const bool parallel[3], double bound, double& entry);

    std::vector<Node> nodes;
    std::vector<Triangle> triangles;
};

inline bool QxMicroTriangleBvh::enters(const Node& node, const double o[3],
                                       const double inverse[3], const bool parallel[3],
                                       double bound, double& entry) {
    double near = 0.0;
    double far = bound;
    for (int k = 0; k < 3; ++k) {
        const double low = node.low[k];
        const double high = node.high[k];
        if (parallel[k]) {
            if (o[k] < low || o[k] > high)
                return false;
            continue;
        }
        double a = (low - o[k]) * inverse[k];
        double b = (high - o[k]) * inverse[k];
        if (a > b)
            std::swap(a, b);
        near = a > near ? a : near;
        far = b < far ? b : far;
    }
    entry = near;
    return near <= far;
}

template <class Visit>
void QxMicroTriangleBvh::walk(const Qx3DPoint& origin, const Qx3DPoint& direction,
                              const double& bound, Visit&& visit) const {
    if (nodes.empty())
        return;
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    double inverse[3];
    bool parallel[3];
    for (int k = 0; k < 3; ++k) {
        parallel[k] = d[k] == 0.0;
        inverse[k] = parallel[k] ? 0.0 : 1.0 / d[k];
    }
    double entry = 0.0;
    if (!enters(nodes[0], o, inverse, parallel, bound, entry))
        return;
    std::uint32_t stack[stackSize];
    int top = 0;
    std::uint32_t current = 0;
    for (;;) {
        const Node& node = nodes[current];
        if (node.count != 0) {
            for (std::uint32_t i = node.firstOrRight; i < node.firstOrRight + node.count; ++i)
                visit(static_cast<std::size_t>(i));
        } else {
            std::uint32_t first = current + 1;
            std::uint32_t second = node.firstOrRight;
            if (d[node.axis] < 0.0)
                std::swap(first, second);
            double entryFirst = 0.0, entrySecond = 0.0;
            const bool hitFirst = enters(nodes[first], o, inverse, parallel, bound, entryFirst);
            const bool hitSecond = enters(nodes[second], o, inverse, parallel, bound, entrySecond);
            if (hitFirst && hitSecond) {
                // The far one waits; nearer by entry when the split order misleads.
                if (entrySecond < entryFirst)
                    std::swap(first, second);
                stack[top++] = second;
                current = first;
                continue;
            }
            if (hitFirst) {
                current = first;
                continue;
            }
            if (hitSecond) {
                current = second;
                continue;
            }
        }
        // Pop, skipping nodes the lowered bound has put out of reach.
        bool found = false;
        while (top > 0) {
            const std::uint32_t next = stack[--top];
            if (enters(nodes[next], o, inverse, parallel, bound, entry)) {
                current = next;
                found = true;
                break;
            }
        }
        if (!found)
            return;
    }
}
