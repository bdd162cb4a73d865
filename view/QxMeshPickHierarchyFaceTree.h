#pragma once
// The face tree of a mesh's picking structure: an eight-wide box hierarchy
// over the faces, whose leaves hold one face or two, with the corners copied
// flat (nine doubles per face, in face order), so a pick never reads the
// mesh's records. Faces are sorted along a Morton curve of their box centres
// (30-bit codes, radix sort); a node's range is split where the highest
// differing code bit changes, the widest cell first, until it has eight
// children (or only ranges of at most sixteen faces are left), and a node over
// at most sixteen faces holds them all as leaves of two. Boxes are floats
// rounded outward; a ray meets them grown by the face test's slack. A node's
// eight are tested at once with AVX2, or as two halves of four with SSE2
// where the processor has no AVX2 (the same operations lane for lane): in
// single precision from origins rounded to the safe side with widened
// parameters, or (for rays beyond the float range) in double precision as
// qx_box_hierarchy::enterBox does, so no face whose grown box the ray meets
// is missed. Large meshes are gathered and built in parallel; the shape does
// not depend on the thread count. After an edit that kept the faces, the
// boxes are refitted in one pass that copies the corners anew.
// Qt-free.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/QxUninitialisedVector.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

class QxMeshPickFaceTree {
public:
    // Children per node.
    static constexpr int width = 8;

    // Eight children, their boxes per axis side by side.
    struct alignas(64) Node {
        float lo[3][width];
        float hi[3][width];
        // Inner child: its node index; leaf: its first position in order().
        std::int32_t child[width];
        // Faces of a leaf; 0 for an inner child, -1 for no child (whose box,
        // from +infinity to -infinity, no ray meets).
        std::int32_t count[width];
    };
    static_assert(sizeof(Node) == 256);

    // Gathers the corners of the mesh's faces and builds the tree over those
    // with finite corners. refit: the tree holds this mesh's faces from
    // before an edit that kept their count; its shape is kept and only its
    // boxes recomputed when every face is still finite and the boxes do not
    // overlap much more than after the build.
    void build(const QxTriangleMesh& mesh, bool refit);

    bool empty() const noexcept { return nodeData.empty(); }
    // The root first.
    const Node* nodes() const noexcept { return nodeData.data(); }
    std::size_t nodeCount() const noexcept { return nodeData.size(); }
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

    // The processor runs AVX2 (detected once at start-up).
    static bool avx2Supported();
    // A node's eight boxes are tested at once with AVX2 (the default where
    // supported), else as two halves of four with SSE2. Tests switch it off
    // to compare both; on is ignored without AVX2 support.
    static bool usesAvx2() { return avx2Walks.load(std::memory_order_relaxed); }
    static void useAvx2(bool on) {
        avx2Walks.store(on && avx2Supported(), std::memory_order_relaxed);
    }

private:
    template <bool avx2, typename Test, typename Visit>
    void walk(Test& test, double tMax, Visit& visit) const;
    // The AVX2 walk: flattened, so that the AVX2 box test and the visitor
    // inline into a body compiled for AVX2 (no FMA: the visitor's arithmetic
    // is the same on either).
    template <typename Test, typename Visit>
    [[gnu::target("avx2"), gnu::flatten]] void walkAvx2(Test& test, double tMax,
                                                        Visit& visit) const {
        walk<true>(test, tMax, visit);
    }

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
    static std::atomic<bool> avx2Walks;
    QxUninitialisedVector<Node> nodeData;
    QxUninitialisedVector<std::int32_t> leafFaces;
    QxUninitialisedVector<double> cornerData;
    double grow = 0.0;
    // Summed child areas over the root's after the last build (a refit that
    // raises it far builds anew); NaN when boxes reach infinity.
    double builtCost = 0.0;
};

namespace qx_pick_face_tree {

// The float after f towards +infinity, for f neither NaN nor +infinity,
// without a branch: -0 + 0 is +0, whose next float is the smallest subnormal.
inline float nextFloatUp(float f) {
    const auto bits = std::bit_cast<std::uint32_t>(f + 0.0f);
    return std::bit_cast<float>(bits + 1u - ((bits >> 31) << 1));
}
// The float after f towards -infinity, for f neither NaN nor -infinity.
inline float nextFloatDown(float f) {
    return -nextFloatUp(-f);
}
// The nearest float at or above (at or below) v; NaN stays NaN.
inline float floatAtOrAbove(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? nextFloatUp(f) : f;
}
inline float floatAtOrBelow(double v) {
    return -floatAtOrAbove(-v);
}

// The eight boxes of a node against a ray, in single precision: per axis the
// origin rounded to the side that lowers the entry parameter (raises the exit
// one), and entry and exit widened by far more than the float arithmetic can
// be off. Every box the double-precision test of a box it holds accepts is
// accepted. For rays whose origin, reciprocal direction and range lie well
// inside the float range (tame()). The ray's numbers are kept as single
// floats and broadcast where they are used (a vector load of numbers stored
// one by one would wait for the stores).
class FloatBoxTest {
public:
    using Node = QxMeshPickFaceTree::Node;

    FloatBoxTest(const double origin[3], const double direction[3], double grow, double tMin,
                 double tMax);

    // Entry parameters are kept as floats.
    using Parameter = float;

    bool tame() const noexcept { return tame_; }

    // The mask of boxes met in [tMin, tMax], and lower bounds of their entry
    // parameters (entry 32-byte aligned): two halves of four with SSE2.
    int meetSse2(const Node& node, double tMax, float entry[8]) {
        if (tMax != tMaxSeen) {
            setTMax(tMax);
        }
        return half(node, 0, entry) | (half(node, 4, entry + 4) << 4);
    }

    // The same with AVX2, lane for lane the same operations.
    [[gnu::target("avx2")]] int meetAvx2(const Node& node, double tMax, float entry[8]) {
        if (tMax != tMaxSeen) {
            setTMax(tMax);
        }
        const char* base = reinterpret_cast<const char*>(&node);
        __m256 t[6];
        for (int k = 0; k < 3; ++k) {
            const __m256 nearPlane =
                _mm256_load_ps(reinterpret_cast<const float*>(base + nearOffset[k]));
            const __m256 farPlane =
                _mm256_load_ps(reinterpret_cast<const float*>(base + farOffset[k]));
            const __m256 inv = _mm256_set1_ps(inverse[k]);
            t[k] = _mm256_mul_ps(_mm256_sub_ps(nearPlane, _mm256_set1_ps(nearOrigin[k])), inv);
            t[k + 3] = _mm256_mul_ps(_mm256_sub_ps(farPlane, _mm256_set1_ps(farOrigin[k])), inv);
        }
        const __m256 enter = _mm256_max_ps(_mm256_max_ps(t[0], t[1]),
                                           _mm256_max_ps(t[2], _mm256_set1_ps(tMinFloat)));
        const __m256 leave = _mm256_min_ps(_mm256_min_ps(t[3], t[4]),
                                           _mm256_min_ps(t[5], _mm256_set1_ps(tMaxFloat)));
        const __m256 magnitude = _mm256_set1_ps(-0.0f);
        const __m256 relative = _mm256_set1_ps(1e-6f);
        const __m256 absolute = _mm256_set1_ps(1e-37f);
        const __m256 low = _mm256_sub_ps(
            enter,
            _mm256_add_ps(_mm256_mul_ps(_mm256_andnot_ps(magnitude, enter), relative), absolute));
        const __m256 high = _mm256_add_ps(
            leave,
            _mm256_add_ps(_mm256_mul_ps(_mm256_andnot_ps(magnitude, leave), relative), absolute));
        _mm256_store_ps(entry, low);
        return _mm256_movemask_ps(_mm256_cmp_ps(low, high, _CMP_LE_OQ));
    }

private:
    void setTMax(double tMax) {
        tMaxSeen = tMax;
        tMaxFloat = floatAtOrAbove(tMax);
    }

    // Boxes first to first + 3.
    int half(const Node& node, int first, float entry[4]) const {
        const char* base = reinterpret_cast<const char*>(&node) + sizeof(float) * first;
        __m128 t[6];
        for (int k = 0; k < 3; ++k) {
            const __m128 nearPlane =
                _mm_load_ps(reinterpret_cast<const float*>(base + nearOffset[k]));
            const __m128 farPlane =
                _mm_load_ps(reinterpret_cast<const float*>(base + farOffset[k]));
            const __m128 inv = _mm_set1_ps(inverse[k]);
            t[k] = _mm_mul_ps(_mm_sub_ps(nearPlane, _mm_set1_ps(nearOrigin[k])), inv);
            t[k + 3] = _mm_mul_ps(_mm_sub_ps(farPlane, _mm_set1_ps(farOrigin[k])), inv);
        }
        // max and min take their second operand when one is NaN (a slab
        // parameter 0 * infinity), which then constrains nothing.
        const __m128 enter =
            _mm_max_ps(_mm_max_ps(t[0], t[1]), _mm_max_ps(t[2], _mm_set1_ps(tMinFloat)));
        const __m128 leave =
            _mm_min_ps(_mm_min_ps(t[3], t[4]), _mm_min_ps(t[5], _mm_set1_ps(tMaxFloat)));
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

    // Per axis, a fourth filler behind the three (set up four at a time).
    float nearOrigin[4];
    float farOrigin[4];
    float inverse[4];
    float tMinFloat;
    float tMaxFloat;
    int nearOffset[4];
    int farOffset[4];
    double tMaxSeen;
    bool tame_ = true;
};

// The same in double precision, the arithmetic of qx_box_hierarchy::enterBox
// on the grown boxes: for any ray.
class DoubleBoxTest {
public:
    DoubleBoxTest(const double origin[3], const double direction[3], double grow, double tMin);

    using Parameter = double;

    int meetSse2(const QxMeshPickFaceTree::Node& node, double tMax, double entry[8]) const {
        int mask = 0;
        for (int q = 0; q < 8; q += 4) {
            const __m128d low = _mm_set1_pd(tMin);
            __m128d enter[2] = {low, low};
            const __m128d high = _mm_set1_pd(tMax);
            __m128d leave[2] = {high, high};
            for (int k = 0; k < 3; ++k) {
                const __m128 nearPlane = _mm_load_ps((negative[k] ? node.hi[k] : node.lo[k]) + q);
                const __m128 farPlane = _mm_load_ps((negative[k] ? node.lo[k] : node.hi[k]) + q);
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
            _mm_storeu_pd(entry + q, enter[0]);
            _mm_storeu_pd(entry + q + 2, enter[1]);
            mask |= (_mm_movemask_pd(_mm_cmple_pd(enter[0], leave[0])) |
                     (_mm_movemask_pd(_mm_cmple_pd(enter[1], leave[1])) << 2))
                    << q;
        }
        return mask;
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
    if (!fast.tame()) {
        qx_pick_face_tree::DoubleBoxTest exact(origin, direction, grow, tMin);
        walk<false>(exact, tMax, visit);
    } else if (usesAvx2()) {
        walkAvx2(fast, tMax, visit);
    } else {
        walk<false>(fast, tMax, visit);
    }
}

template <bool avx2, typename Test, typename Visit>
void QxMeshPickFaceTree::walk(Test& test, double tMax, Visit& visit) const {
    using Parameter = typename Test::Parameter;
    struct Entry {
        std::int32_t child;
        std::int32_t count;
        Parameter t;
    };
    // Seven entries per level at most stay behind on the way down.
    std::array<Entry, (width - 1) * (maxDepth + 32) + width> stack;
    int top = 0;
    const Node* const tree = nodeData.data();
    std::int32_t current = 0;
    for (;;) {
        const Node& n = tree[current];
        alignas(32) Parameter entry[width];
        int mask = 0;
        if constexpr (avx2) {
            mask = test.meetAvx2(n, tMax, entry);
        } else {
            mask = test.meetSse2(n, tMax, entry);
        }
        // The boxes met, nearest first (insertion into at most eight). A
        // branch per box up to the last one met rather than a count of the
        // mask's trailing zeros: the child read ahead need not wait for the
        // box test.
        Entry met[width];
        int count = 0;
        for (int c = 0; mask != 0; ++c, mask >>= 1) {
            if ((mask & 1) == 0) {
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
