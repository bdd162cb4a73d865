#pragma once
// A bounding volume hierarchy over triangles whose corners are
// single-precision points (the micro-triangles of refined Loop patches). Built
// by binned surface-area heuristic (subtrees of large inputs on all threads)
// into a binary tree, which is then collapsed into four-wide nodes: each node
// holds the float boxes of up to four children side by side, so that one ray
// meets all four with a few SSE2 instructions. The triangles are reordered so
// that every leaf owns a run of them. Each triangle carries an int32 payload
// for its owner (the scene's primitive index).
//
// Boxes are padded outward so that a ray/triangle test with a small
// barycentric tolerance never hits outside its leaf's box, and the float slab
// test widens every box by the rounding of the ray's origin and of its own
// arithmetic, so no box a ray truly meets is ever missed. The walk visits the
// nearer children first and prunes by a bound the caller may lower while it
// runs; it allocates nothing and any number of threads may walk at once.

#include "geometry/Qx3DPoint.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <emmintrin.h>

class QxMicroTriangleBvh {
public:
    // One triangle: corners in the order its owner tests them, and payload.
    struct Triangle {
        float corners[9];
        std::int32_t payload;
    };

    // Up to four children. Box planes by [plane][child], planes in the order
    // low x, low y, low z, high x, high y, high z; an unused slot has an
    // empty box (low +inf, high -inf) that no ray meets.
    struct alignas(16) Node {
        float planes[6][4];
        // Inner child: node index; leaf child: first triangle.
        std::uint32_t child[4];
        // Triangles of a leaf child, 0 for an inner child or an unused slot.
        std::uint16_t count[4];
    };
    static_assert(sizeof(Node) == 128);

    QxMicroTriangleBvh() = default;
    // Builds over the triangles (taken over; reordered).
    explicit QxMicroTriangleBvh(std::vector<Triangle> triangles);

    bool empty() const { return triangles.empty(); }
    std::size_t getTriangleCount() const { return triangles.size(); }
    std::size_t getNodeCount() const { return nodes.size(); }
    // Node 0 is the root; with a single leaf the root has one used slot.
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
              Visit&& visit) const {
        search(origin, direction, bound, [&](std::size_t i) {
            visit(i);
            return false;
        });
    }

    // The same walk, ended as soon as test(i) returns true (an occlusion
    // query: the first blocking triangle ends it). True when it was ended so.
    template <class Test>
    bool search(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
                Test&& test) const;

    // A hit handed out in order: t and the triangle's payload.
    using OrderedHit = std::pair<double, std::int32_t>;
    // The walk over [0, bound] for a query that needs every hit in order of
    // t (then payload), as sorting them all would give, but may end early: a
    // triangle with hit(i, t) true waits in pending (the caller's scratch)
    // until no box still to be opened could hold a nearer hit, then goes to
    // take(t, payload). take returning false ends the walk, and then so does
    // this with false.
    template <class Hit, class Take>
    bool walkInOrder(const Qx3DPoint& origin, const Qx3DPoint& direction, double bound,
                     std::vector<OrderedHit>& pending, Hit&& hit, Take&& take) const;

    // The depth limit of the walk's stack (entries pushed at most).
    static constexpr int stackSize = 256;

    // One ray prepared for the float slab test.
    struct Ray {
        float nearOrigin[3], farOrigin[3], inverse[3];
        // Offsets of the near and far planes of each axis in Node::planes.
        int nearPlane[3], farPlane[3];
        bool valid;
    };
    static Ray prepare(const Qx3DPoint& origin, const Qx3DPoint& direction);
    // The children of node whose boxes the ray meets within [0, bound]:
    // a bit per slot; entry[i] the entry parameter of slot i.
    static int meet(const Node& node, const Ray& ray, float bound, float entry[4]);

private:
    // A stack entry of the walks: a node or leaf reference and its entry
    // parameter.
    struct Entry {
        std::uint32_t child;
        std::uint16_t count;
        float entry;
    };
    // Pushes the children of node that the ray meets, the nearest last.
    static void pushChildren(const Node& node, const Ray& ray, float limit, Entry* stack,
                             int& top);
    // The bound as a float not below it, saturated at the float range.
    static float widened(double b) {
        const float f = b >= 3.0e38 ? 3.0e38f : static_cast<float>(b);
        // One float step up from f < b (ties and NaN stay as they are).
        return static_cast<double>(f) < b ? f + std::fabs(f) * 1.2e-7f + 1e-37f : f;
    }

    std::vector<Node> nodes;
    std::vector<Triangle> triangles;
};

inline void QxMicroTriangleBvh::pushChildren(const Node& node, const Ray& ray, float limit,
                                             Entry* stack, int& top) {
    float entry[4];
    int mask = meet(node, ray, limit, entry);
    // Sorted by falling entry; equal entries keep the slot order.
    Entry found[4];
    int n = 0;
    while (mask != 0) {
        const int slot = __builtin_ctz(static_cast<unsigned>(mask));
        mask &= mask - 1;
        const Entry f{node.child[slot], node.count[slot], entry[slot]};
        int j = n++;
        while (j > 0 && found[j - 1].entry < f.entry) {
            found[j] = found[j - 1];
            --j;
        }
        found[j] = f;
    }
    for (int j = 0; j < n; ++j)
        stack[top++] = found[j];
}

template <class Test>
bool QxMicroTriangleBvh::search(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                const double& bound, Test&& test) const {
    if (nodes.empty())
        return false;
    const Ray ray = prepare(origin, direction);
    if (!ray.valid)
        return false;
    Entry stack[stackSize];
    int top = 0;
    stack[top++] = {0u, 0u, 0.0f};
    while (top > 0) {
        const Entry e = stack[--top];
        const float limit = widened(bound);
        if (!(e.entry <= limit))
            continue;
        if (e.count != 0) {
            for (std::uint32_t i = e.child; i < e.child + e.count; ++i)
                if (test(static_cast<std::size_t>(i)))
                    return true;
            continue;
        }
        pushChildren(nodes[e.child], ray, limit, stack, top);
    }
    return false;
}

template <class Hit, class Take>
bool QxMicroTriangleBvh::walkInOrder(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                     double bound, std::vector<OrderedHit>& pending, Hit&& hit,
                                     Take&& take) const {
    pending.clear();
    if (nodes.empty())
        return true;
    const Ray ray = prepare(origin, direction);
    if (!ray.valid)
        return true;
    const std::greater<OrderedHit> later;
    // Hands out the waiting hits below limit, nearest first.
    const auto flush = [&](double limit) {
        while (!pending.empty() && pending.front().first < limit) {
            std::pop_heap(pending.begin(), pending.end(), later);
            const OrderedHit next = pending.back();
            pending.pop_back();
            if (!take(next.first, next.second))
                return false;
        }
        return true;
    };
    const float limit = widened(bound);
    Entry stack[stackSize];
    int top = 0;
    stack[top++] = {0u, 0u, 0.0f};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.count != 0) {
            for (std::uint32_t i = e.child; i < e.child + e.count; ++i) {
                double t = 0.0;
                if (hit(static_cast<std::size_t>(i), t)) {
                    pending.push_back({t, triangles[i].payload});
                    std::push_heap(pending.begin(), pending.end(), later);
                }
            }
        } else {
            pushChildren(nodes[e.child], ray, limit, stack, top);
        }
        // Entries are below the parameter of any point in their boxes.
        float nearest = 3.0e38f;
        for (int j = 0; j < top; ++j)
            nearest = std::min(nearest, stack[j].entry);
        if (!flush(top > 0 ? static_cast<double>(nearest)
                           : std::numeric_limits<double>::infinity()))
            return false;
    }
    return true;
}

inline int QxMicroTriangleBvh::meet(const Node& node, const Ray& ray, float bound,
                                    float entry[4]) {
    __m128 near = _mm_setzero_ps();
    __m128 far = _mm_set1_ps(bound);
    for (int k = 0; k < 3; ++k) {
        const __m128 inverse = _mm_set1_ps(ray.inverse[k]);
        const __m128 a = _mm_mul_ps(
            _mm_sub_ps(_mm_load_ps(node.planes[ray.nearPlane[k]]), _mm_set1_ps(ray.nearOrigin[k])),
            inverse);
        const __m128 b = _mm_mul_ps(
            _mm_sub_ps(_mm_load_ps(node.planes[ray.farPlane[k]]), _mm_set1_ps(ray.farOrigin[k])),
            inverse);
        near = _mm_max_ps(near, a);
        far = _mm_min_ps(far, b);
    }
    // Each parameter is within a few float roundings of its exact value (the
    // origins are rounded to the safe side already): compare with a margin
    // far above them and hand out entries below their exact values.
    const __m128 hit = _mm_cmple_ps(near, _mm_mul_ps(far, _mm_set1_ps(1.0f + 4e-6f)));
    _mm_storeu_ps(entry, _mm_mul_ps(near, _mm_set1_ps(1.0f - 2e-6f)));
    return _mm_movemask_ps(hit);
}
