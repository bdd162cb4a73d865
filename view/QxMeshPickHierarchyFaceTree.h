#pragma once
// The face tree of a mesh's picking structure: a four-wide box hierarchy over
// the faces, whose leaves hold one face or two, with the corners copied flat
// (nine doubles per face, in face order), so a pick never reads the mesh's
// records. Faces are sorted along a Morton curve of their box centres (30-bit
// codes, radix sort); a node's range is split where the highest differing
// code bit changes, the widest cell first, until it has four children (or
// only ranges of four faces are left), and a node over at most four faces
// holds them all as leaves of one face, one over at most eight as four leaves
// of one or two. Boxes are floats rounded outward; a ray
// meets them grown by the face test's slack. Four are tested at once with
// SSE2: in single precision from origins rounded to the safe side with
// widened parameters, or (for rays beyond the float range) in double
// precision as qx_box_hierarchy::enterBox does, so no face whose grown box
// the ray meets is missed. Large meshes are gathered and built in parallel;
// the shape does not depend on the thread count. After an edit that kept the
// faces, the boxes are refitted in one pass that copies the corners anew.
// Qt-free.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/QxUninitialisedVector.h"

#include <emmintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

class QxMeshPickFaceTree {
public:
    // Four children, their boxes per axis side by side.
    struct alignas(64) Node {
        float lo[3][4];
        float hi[3][4];
        // Inner child: its node index; leaf: its first position in order().
        std::int32_t child[4];
        // Faces of a leaf; 0 for an inner child, -1 for no child (whose box,
        // from +infinity to -infinity, no ray meets).
        std::int32_t count[4];
    };
    static_assert(sizeof(Node) == 128);

    // Gathers the corners of the mesh's faces and builds the tree over those
    // with finite corners. refit: the tree holds this mesh's faces from
    // before an edit that kept their count; its shape is kept and only its
    // boxes recomputed when every face is still finite and the boxes do not
    // overlap much more than after the build.
    void build(const QxTriangleMesh& mesh, bool refit);

    bool empty() const noexcept { return nodeData.empty(); }
    // The root first.
    const Node* nodes() const noexcept { return nodeData.data(); }
    // Face indices in leaf order.
    const QxUninitialisedVector<std::int32_t>& order() const noexcept { return leafFaces; }
    // The face's corners: x, y, z of corner 0, then 1, then 2.
    const double* corners(std::int32_t face) const noexcept {
        return cornerData.data() + 9 * static_cast<std::size_t>(face);
    }
    // The slack of the face test, by which a ray meets every box grown: 1e-7
    // of the largest finite coordinate of the faces' box.
    double slack() const noexcept { return grow; }

    // Visits the leaves whose grown box meets origin + t * direction for t
    // in [tMin, tMax] (at least those qx_box_hierarchy::enterBox accepts),
    // nearer boxes first; visit(first, count, tMax) is given leaf positions
    // and returns the new tMax. Allocates nothing.
    template <typename Visit>
    void traverse(const double origin[3], const double direction[3], double tMin, double tMax,
                  Visit&& visit) const;

private:
    template <typename Test, typename Visit> void walk(Test&& test, double tMax, Visit& visit) const;

    // Copies the faces' corners; the count of faces left out (a corner
    // missing or not finite).
    std::int64_t gatherCorners(const QxTriangleMesh& mesh);
    void buildTree(std::int64_t dropped);
    bool refitTree(std::int64_t dropped);
    // Sets every box and the slack from the corners; the summed areas of the
    // boxes over the root's.
    double fitBoxes();

    // Beyond this many splits below the root ranges are halved, which bounds
    // the depth (and the traversal stack below).
    static constexpr int maxDepth = 64;
    QxUninitialisedVector<Node> nodeData;
    QxUninitialisedVector<std::int32_t> leafFaces;
    QxUninitialisedVector<double> cornerData;
    double grow = 0.0;
    // Summed child areas over the root's after the last build (a refit that
    // raises it far builds anew); NaN when boxes reach infinity.
    double builtCost = 0.0;
};

namespace qx_pick_face_tree {

// The four boxes of a node against a ray, in single precision: per axis the
// origin rounded to the side that lowers the entry parameter (raises the exit
// one), and entry and exit widened by far more than the float arithmetic can
// be off. Every box the double-precision test of a box it holds accepts is
// accepted. For rays whose origin, reciprocal direction and range lie well
// inside the float range (tame()).
class FloatBoxTest {
public:
    FloatBoxTest(const double origin[3], const double direction[3], double grow, double tMin,
                 double tMax);

    // Entry parameters are kept as floats.
    using Parameter = float;

    bool tame() const noexcept { return tame_; }

    // The mask of boxes met in [tMin, tMax], and lower bounds of their entry
    // parameters (entry 16-byte aligned).
    int operator()(const QxMeshPickFaceTree::Node& node, double tMax, float entry[4]) {
        if (tMax != tMaxSeen) {
            tMaxSeen = tMax;
            tMaxFloat = _mm_set1_ps(above(tMax));
        }
        const char* base = reinterpret_cast<const char*>(&node);
        __m128 t[6];
        for (int k = 0; k < 3; ++k) {
            const __m128 nearPlane = _mm_load_ps(reinterpret_cast<const float*>(base + nearOffset[k]));
            const __m128 farPlane = _mm_load_ps(reinterpret_cast<const float*>(base + farOffset[k]));
            t[k] = _mm_mul_ps(_mm_sub_ps(nearPlane, nearOrigin[k]), inverse[k]);
            t[k + 3] = _mm_mul_ps(_mm_sub_ps(farPlane, farOrigin[k]), inverse[k]);
        }
        // max and min take their second operand when one is NaN (a slab
        // parameter 0 * infinity), which then constrains nothing.
        const __m128 enter =
            _mm_max_ps(_mm_max_ps(t[0], t[1]), _mm_max_ps(t[2], tMinFloat));
        const __m128 leave =
            _mm_min_ps(_mm_min_ps(t[3], t[4]), _mm_min_ps(t[5], tMaxFloat));
        const __m128 magnitude = _mm_set1_ps(-0.0f);
        const __m128 relative = _mm_set1_ps(1e-6f);
        const __m128 absolute = _mm_set1_ps(1e-37f);
        // An infinite entry or exit turns NaN here: the box is missed.
        const __m128 low = _mm_sub_ps(
            enter, _mm_add_ps(_mm_mul_ps(_mm_andnot_ps(magnitude, enter), relative), absolute));
        const __m128 high = _mm_add_ps(
            leave, _mm_add_ps(_mm_mul_ps(_mm_andnot_ps(magnitude, leave), relative), absolute));
        _mm_store_ps(entry, low);
        return _mm_movemask_ps(_mm_cmple_ps(low, high));
    }

private:
    static float above(double v);

    __m128 nearOrigin[3];
    __m128 farOrigin[3];
    __m128 inverse[3];
    int nearOffset[3];
    int farOffset[3];
    __m128 tMinFloat;
    __m128 tMaxFloat;
    double tMaxSeen;
    bool tame_ = true;
};

// The same in double precision, the arithmetic of qx_box_hierarchy::enterBox
// on the grown boxes: for any ray.
class DoubleBoxTest {
public:
    DoubleBoxTest(const double origin[3], const double direction[3], double grow, double tMin);

    using Parameter = double;

    int operator()(const QxMeshPickFaceTree::Node& node, double tMax, double entry[4]) const {
        const __m128d low = _mm_set1_pd(tMin);
        __m128d enter[2] = {low, low};
        const __m128d high = _mm_set1_pd(tMax);
        __m128d leave[2] = {high, high};
        for (int k = 0; k < 3; ++k) {
            const __m128 nearPlane = _mm_load_ps(negative[k] ? node.hi[k] : node.lo[k]);
            const __m128 farPlane = _mm_load_ps(negative[k] ? node.lo[k] : node.hi[k]);
            // Grown as enterBox grows them.
            const __m128d nearGrow = negative[k] ? _mm_sub_pd(_mm_setzero_pd(), grow) : grow;
            const __m128d near[2] = {
                _mm_sub_pd(_mm_cvtps_pd(nearPlane), nearGrow),
                _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(nearPlane, nearPlane)), nearGrow)};
            const __m128d far[2] = {
                _mm_add_pd(_mm_cvtps_pd(farPlane), nearGrow),
                _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(farPlane, farPlane)), nearGrow)};
            for (int h = 0; h < 2; ++h) {
                const __m128d t0 = _mm_mul_pd(_mm_sub_pd(near[h], origin[k]), inverse[k]);
                const __m128d t1 = _mm_mul_pd(_mm_sub_pd(far[h], origin[k]), inverse[k]);
                enter[h] = _mm_max_pd(t0, enter[h]);
                leave[h] = _mm_min_pd(t1, leave[h]);
            }
        }
        _mm_storeu_pd(entry, enter[0]);
        _mm_storeu_pd(entry + 2, enter[1]);
        return _mm_movemask_pd(_mm_cmple_pd(enter[0], leave[0])) |
               (_mm_movemask_pd(_mm_cmple_pd(enter[1], leave[1])) << 2);
    }

private:
    __m128d origin[3];
    __m128d inverse[3];
    bool negative[3];
    __m128d grow;
    double tMin;
};

} // namespace qx_pick_face_tree

template <typename Visit>
void QxMeshPickFaceTree::traverse(const double origin[3], const double direction[3], double tMin,
                                  double tMax, Visit&& visit) const {
    if (nodeData.empty()) {
        return;
    }
    qx_pick_face_tree::FloatBoxTest fast(origin, direction, grow, tMin, tMax);
    if (fast.tame()) {
        walk(fast, tMax, visit);
    } else {
        walk(qx_pick_face_tree::DoubleBoxTest(origin, direction, grow, tMin), tMax, visit);
    }
}

template <typename Test, typename Visit>
void QxMeshPickFaceTree::walk(Test&& test, double tMax, Visit& visit) const {
    using Parameter = typename std::remove_reference_t<Test>::Parameter;
    struct Entry {
        std::int32_t child;
        std::int32_t count;
        Parameter t;
    };
    // Three entries per level at most stay behind on the way down.
    std::array<Entry, 3 * (maxDepth + 32) + 4> stack;
    int top = 0;
    const Node* const tree = nodeData.data();
    std::int32_t current = 0;
    for (;;) {
        const Node& n = tree[current];
        alignas(16) Parameter entry[4];
        const int mask = test(n, tMax, entry);
        // The boxes met, nearest first (insertion into at most four).
        Entry met[4];
        int count = 0;
        for (int c = 0; c < 4; ++c) {
            if ((mask & (1 << c)) == 0) {
                continue;
            }
            const Entry e{n.child[c], n.count[c], entry[c]};
            int at = count++;
            while (at > 0 && met[at - 1].t > e.t) {
                met[at] = met[at - 1];
                --at;
            }
            met[at] = e;
        }
        for (int c = count - 1; c > 0; --c) {
            stack[static_cast<std::size_t>(top++)] = met[c];
        }
        current = -1;
        if (count > 0) {
            // The nearest is opened at once, or visited.
            if (met[0].count == 0) {
                current = met[0].child;
                continue;
            }
            tMax = visit(met[0].child, met[0].count, tMax);
        }
        // The nearest open entry: leaves are visited, an inner node opened.
        while (top > 0) {
            const Entry e = stack[static_cast<std::size_t>(--top)];
            if (e.t > tMax) {
                continue;
            }
            if (e.count > 0) {
                tMax = visit(e.child, e.count, tMax);
                continue;
            }
            current = e.child;
            break;
        }
        if (current < 0) {
            return;
        }
    }
}
