#pragma once
// A bounding volume hierarchy over triangles whose corners are
// single-precision points: every triangle of the scene's triangle meshes,
// subdivision surfaces and refined Loop patches
// (render/engine/QxTriangleHierarchy.h). Built
// by binned surface-area heuristic (subtrees of large inputs on all threads)
// into a binary tree, which is then collapsed into eight-wide nodes: each node
// holds the float boxes of up to eight children side by side, so that one ray
// meets all eight with a few AVX2 and FMA instructions (two halves of four
// with SSE2 where the processor lacks either; both give the same answers bit
// for bit, and the walks choose once per ray; where the processor also has
// AVX-512 the occlusion walk is compiled for it, see useAvx512). Every leaf
// owns a run of triangles starting at a multiple of four and padded to one
// (the padding is never handed out): its triangles sit in packets of four,
// corners side by side, that one ray meets at once. Each triangle carries an
// int32 payload for its owner (the scene's primitive index).
//
// Boxes are padded outward so that a ray/triangle test with a small
// barycentric tolerance never hits outside its leaf's box, and the float slab
// test widens every box by the rounding of the ray's origin and of its own
// arithmetic, so no box a ray truly meets is ever missed. The walk visits the
// nearer children first and prunes by a bound the caller may lower while it
// runs; it allocates nothing and any number of threads may walk at once.
// Without a visitor's touchLeaf the nearest walks take a node's one or two
// children met in one path, with no branch on which of the two counts (the
// likeliest, in no order a predictor learns): timed against a path for each,
// it ran no slower, and faster on scattered triangles' secondary rays. With
// touchLeaf (the scene's visitors, the box hierarchy's) the same path (a
// lone leaf child told of twice) ran faster on secondary rays but slower on
// primary ones and on the box hierarchy's primitive rays: those keep a path
// for each count. The occlusion walk, and the nearest walk without
// touchLeaf, descend to their first leaf in a copy of the node loop of its
// own and then prepare the filter, instead of asking at every leaf whether
// it is prepared (a branch that mispredicted at a ray's first leaf); with
// touchLeaf the scene's secondary rays ran slower so, and keep the
// branch. (The whole nearest loop in two copies, before and after the first
// leaf that hands out a triangle, took more instructions and ran no faster.)
//
// The slab test. Per axis, with i the direction's reciprocal rounded to
// float (a huge finite factor, 1e30, along a zero component) and o the
// given origin, a slab's parameter at plane p is t = p i - o i. The ray
// holds floats c+ >= o i and c- <= o i exactly (o i in double, clamped to
// the float range and rounded to float, then moved two float steps and the
// least normal float outward), and a node computes
// t = fl(p i - c) as one fused multiply-subtract: c+ for the near plane,
// c- for the far. Rounding is monotone, so each near parameter is at most
// fl(T) and each far one at least fl(T), T = (p - o) i the exact value
// for the float i: within 2^-24 of T, relative, whatever the cancellation
// of p i against c. T is within 2^-24 + 2^-53 of the true (p - o) / d. So
// every parameter lies within 1.2e-7 of its true value relative to itself,
// and the test keeps a slot when the largest near (0 at least) is at most
// the smallest far (the bound at most) times farGrowth, 1 + 4e-6, which
// covers both ends' errors and the multiply's own rounding: no box the ray
// meets is dropped; entries handed out are shrunk by entryShrink, 1 - 2e-6,
// so that they stay below the exact entry. An empty slot (low +inf, high
// -inf) gives +inf or NaN near parameters and -inf or NaN far ones, and
// none passes the compare. The SSE2 test works the same operation out in
// double: the product of two floats is exact there, the difference with c
// is rounded to odd (its exact error from a two-sum: a lane whose error is
// not 0 and whose last bit is even steps one unit toward it), and odd
// rounding to 53 bits then rounding to 24 is the correct rounding of the
// exact value, so both tests give the same bits on every lane. (This is
// why the walks take AVX2 only with FMA: the fused result is the shared
// one.)
// Which of two triangles at the same t a nearest-hit visitor keeps is up to
// it (the walk's order depends on the tree's layout).
// The entry of a child met is +0, -0 or positive and finite (no slab
// parameter of a used slot is NaN; the near side's maximum starts from +0):
// so the nearest walk's AVX2 ranking compares entries plus +0 as integers,
// which order as the floats do, ties included.
//
// The walks hand out only the triangles that the ray may meet: a float
// ray/triangle test on a packet drops a triangle only when, with every
// rounding of the float arithmetic (the ray's, the corners', its own) bounded
// and doubled, the ray passes outside the triangle grown by 1e-4 of its
// barycentric range, or meets its plane only behind the origin or beyond the
// bound. The owners' tests (barycentric tolerances up to 5e-5, in double or
// long double) never hit such a triangle. Slivers, whose owners' tests round
// too coarsely for that bound, and rays too long or too short for float are
// not filtered.
//
// The outside test's rounding bound. In the frame sheared along the ray, a
// corner's x is (c_x - s c_z) - o', o' = o_x - s o_z of the origin rounded
// to float, worked out in double (s c_z and s o_z exact there) and rounded
// to float. With the shear s within 2^-24 of its exact ratio (|s| <= 1), the
// origin within 2^-24 R of the given one, s c_z and c_x - s c_z rounding by
// 2^-24 M and 2 * 2^-24 M, o' by 2 * 2^-24 R and the last difference by
// 2 * 2^-24 (M + R), every corner's x and y is within 7 * 2^-24 (M + R) of
// its exact value, and so within delta / 3, delta = 32 * 2^-24 * (M + R),
// M the packet's largest corner magnitude and R the origin's. The filter
// works each out negated, (s c_z - c_x) + o': rounding to nearest is
// symmetric, so those are the same numbers with the sign flipped, and the
// areas below (products of two) and every magnitude come out bit for bit.
// The edge areas u, v, w (x_i y_j - y_i x_j) are then within
// e = 4 delta (a + delta) + 6 * 2^-24 * a^2 of the exact U, V, W, a the
// largest |x|, |y| of the lane's corners as computed, and the exact det =
// U + V + W is at most s + 3e in size, s = |u| + |v| + |w|. A lane is
// dropped when its smallest area is below -m and its largest above m,
// m = 1.001e-4 s + 2.001 e (compared as min(largest, -smallest) > m: the
// same two comparisons, negation being exact, and a NaN passes either
// way): then U < -(m - e) and V > m - e (for some two of the three) have
// opposite signs, so whichever sign det has, one of the
// weights U / det, V / det is below -(m - e) / (s + 3e) < -1e-4. That holds
// for a ray along the plane too, whose det's sign the filter cannot know
// and an owner's test may take either way. The bound's own arithmetic
// (positive terms, each rounding by at most 1 + 2^-24) is covered by
// delta's threefold slack and the margin's 0.1 % above 1e-4 s + 2e (only
// the parameter's range needs det's sign, and tests it only where known).

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxHugePageAllocator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>

// What the AVX-512 walks are compiled for (see useAvx512).
#define KM_TRIANGLE_BVH_AVX512 "avx2,avx512f,avx512vl,avx512bw,avx512dq,bmi,bmi2,popcnt"

class QxTriangleBvh {
public:
    // One triangle: corners in the order its owner tests them, and payload.
    struct Triangle {
        float corners[9];
        std::int32_t payload;
    };

    // Children of a node.
    static constexpr int width = 8;
    // Up to eight children. Box planes by [plane][child], planes in the order
    // low x, low y, low z, high x, high y, high z; an unused slot has an
    // empty box (low +inf, high -inf) that no ray meets.
    struct alignas(64) Node {
        float planes[6][width];
        // Inner child: node index; leaf child: first triangle.
        std::uint32_t child[width];
        // Triangles of a leaf child, 0 for an inner child or an unused slot.
        std::uint16_t count[width];
    };
    static_assert(sizeof(Node) == 256);
    using NodeArray = std::vector<Node, QxHugePageAllocator<Node>>;

    QxTriangleBvh() = default;
    // Builds over the triangles (copied into the leaves' packets).
    explicit QxTriangleBvh(const std::vector<Triangle>& triangles);
    // Builds over boxes, each filed as a flat triangle with its low corner
    // as corners 0 and 2 and its high corner as corner 1: the leaves test
    // the boxes themselves (meetBoxes) instead of the triangle filter.
    static QxTriangleBvh ofBoxes(const std::vector<Triangle>& boxes);

    // Four triangles of a leaf: corner k's coordinate j of lane l at
    // corners[k][j][l].
    // Packed without padding to cache lines: packets are most of the
    // hierarchy's bytes, and a leaf's run is loaded whole anyway.
    struct alignas(16) Packet {
        float corners[3][3][4];
        std::int32_t payload[4];
        // Lanes that hold triangles, and lanes never filtered (slivers).
        std::uint32_t lanes;
        std::uint32_t unfiltered;
        // The largest corner coordinate magnitude of its triangles: the
        // filter bounds every lane's rounding by it (a bound no smaller than
        // the lane's own only keeps more lanes).
        float magnitude;
    };
    static_assert(sizeof(Packet) == 176);

    bool empty() const { return count == 0; }
    std::size_t getTriangleCount() const { return count; }
    std::size_t getNodeCount() const { return nodes.size(); }
    // The bytes of the nodes and packets.
    std::size_t getByteCount() const {
        return nodes.size() * sizeof(Node) + packets.size() * sizeof(Packet);
    }
    // Node 0 is the root; with a single leaf the root has one used slot.
    const NodeArray& getNodes() const { return nodes; }
    Triangle getTriangle(std::size_t i) const {
        const Packet& p = packets[i / 4];
        const std::size_t l = i % 4;
        Triangle t;
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                t.corners[3 * k + j] = p.corners[k][j][l];
        t.payload = p.payload[l];
        return t;
    }
    // The positions of the packets' lanes, padding included: triangle i is
    // one of them, below getSlotCount(), and holds(i) says whether a
    // triangle (not padding) is there.
    std::size_t getSlotCount() const { return 4 * packets.size(); }
    bool holds(std::size_t i) const { return (packets[i / 4].lanes >> (i % 4) & 1u) != 0; }
    // The root's box: max x, y, z, then min x, y, z.
    void getBox(double box[6]) const;

    // Triangle i is one the walks handed out (or one of a leaf's run).
    // The payload of triangle i, read from its packet (which a walk that
    // handed i out has just read).
    std::int32_t getPayload(std::size_t i) const { return packets[i / 4].payload[i % 4]; }
    // Gives triangle i another payload (an owner that built on stand-ins).
    void setPayload(std::size_t i, std::int32_t payload) { packets[i / 4].payload[i % 4] = payload; }
    // Coordinate j of corner k of triangle i, from its packet.
    float getCorner(std::size_t i, int k, int j) const {
        return packets[i / 4].corners[k][j][i % 4];
    }
    // The corners of triangle i as double points, from its packet.
    void getCorners(std::size_t i, Qx3DPoint corners[3]) const {
        const Packet& p = packets[i / 4];
        const std::size_t l = i % 4;
        for (int k = 0; k < 3; ++k)
            corners[k] = Qx3DPoint(p.corners[k][0][l], p.corners[k][1][l], p.corners[k][2][l]);
    }

    // Walks the leaves whose boxes the ray O + t * D meets at some t in
    // [0, bound], nearer children first, and calls visit(i) for each of their
    // triangles that the packet filter keeps. bound is read again before
    // every node and packet, so the visitor may lower it. A visitor with a
    // member touchLeaf(first, count) is told of each leaf run whose packets
    // start loading (the leaves the walk may open next), to load data of
    // its own for those triangles alongside; one returning true has loaded
    // all it reads of the leaf, and the walk does not load the packets. In a hierarchy of boxes, a
    // visitor with a member filterLanes(packet, lanes, ray, bound) is given
    // the lanes of each packet that the box test kept (packet the packet's
    // index, ray with the packet filter's numbers prepared) and returns
    // those still worth visiting; the occlusion and ordered walks ask their
    // test and hit the same. The nearest and occlusion walks first ask a
    // visitor's openPacket, if it has one, for each packet (opensPackets).
    template <class Visit>
    void walk(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
              Visit&& visit) const;

    // An occlusion query: the leaves of the same walk, but children taken in
    // slot order (any blocking triangle will do, so sorting them is wasted),
    // ended as soon as test(i) returns true. True when it was ended so. A
    // test's touchLeaf is told of each leaf as walk's visitor's is.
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
    static constexpr int stackSize = 512;

    // Starts loading the cache line of p. An asm, not _mm_prefetch: GCC 12
    // removed the builtin prefetches from the walks as dead code (the built
    // walks held no prefetch instruction); an asm statement is kept.
    static void loadSoon(const char* p) { asm("prefetcht0 (%0)" : : "r"(p)); }
    // The same for the line at p + offset, the offset in the instruction's
    // address (no separate address arithmetic).
    template <int offset> static void loadSoonAt(const char* p) {
        asm("prefetcht0 %c1(%0)" : : "r"(p), "i"(offset));
    }
    // The processor runs AVX2 and FMA (detected once at start-up).
    static bool avx2Supported();
    // The walks test a node's eight boxes at once with AVX2 and FMA (the
    // default where supported), else as two halves with SSE2. Tests switch
    // it off to compare both; on is ignored without support.
    static bool usesAvx2() { return avx2Walks.load(std::memory_order_relaxed); }
    static void useAvx2(bool on) {
        avx2Walks.store(on && avx2Supported(), std::memory_order_relaxed);
    }
    // The processor also runs AVX-512 F, VL, BW and DQ: the occlusion walk
    // then takes its AVX2 form compiled for it (32 vector registers; the
    // node test's compare into a mask register, the pushes compressed in a
    // register and the node taken next read from the node, not from the
    // stack just written), which gives the same answers bit for bit: the
    // fused slab stays one asm instruction, and the AVX-512 entry forbids
    // fusing anything else (AVX-512 F brings fused multiply-adds, which the
    // visitors inlined there would otherwise get). The default where
    // supported, on top of AVX2; tests switch it off to compare it with the
    // AVX2 walk. (The nearest walk so compiled, its one or two children's
    // entries compressed in registers, was faster on scattered triangles
    // and slower on a closed surface: it takes the AVX2 form.)
    static bool avx512Supported();
    static bool usesAvx512() {
        return usesAvx2() && avx512Walks.load(std::memory_order_relaxed);
    }
    static void useAvx512(bool on) {
        avx512Walks.store(on && avx512Supported(), std::memory_order_relaxed);
    }

    // One ray prepared for the float slab test and the packet filter, its
    // numbers broadcast to all lanes.
    struct Ray {
        // Per axis: the origin rounded to the side that makes the near
        // plane's parameter smaller, and the far plane's larger; the
        // inverse direction. Eight lanes each; meetBoxes reads the first
        // four (the node tests read inverses and the products below, and
        // the AVX2 walks fill the origins only for a hierarchy of boxes).
        alignas(32) float nearOrigin[3][8], farOrigin[3][8], inverse[3][8];
        // nearProduct and farProduct below, lane k in every lane of row k:
        // the AVX2 walks' node test reads them (and inverse) from here,
        // filled once a ray, so that leaving the node loop for a leaf
        // costs no broadcasts of the ray on coming back.
        alignas(32) float nearProducts[3][8], farProducts[3][8];
        // The triangle filter: the origin rounded to nearest and the shear
        // taking the direction to the axis of its largest component, both in
        // the order (across, across, along); the origin's largest magnitude;
        // the rounded origin's two across coordinates in the sheared frame
        // (across - shear * along, in double, rounded to nearest).
        __m128 origin[3], shear[3], reach, sheared[2];
        // Byte offsets of the near and far plane rows of each axis in
        // Node::planes, and of the filter's axes in a corner of a Packet.
        std::uint32_t nearPlane[3], farPlane[3], axis[3];
        bool valid;
        // Off (every lane passes) for directions out of the float range.
        bool filter;
        // What the filter is worked out from: the origin rounded to nearest
        // (x, y, z, 0) and the direction's reciprocal.
        __m128 rounded;
        double reciprocal[3];
        // The node test's, per axis (x, y, z, then a lane unused): the float
        // inverse direction, and the origin times it rounded up (for the
        // near planes) and down (for the far planes), so that one fused
        // multiply-subtract gives a slab's parameter (see meet).
        __m128 inverses, nearProduct, farProduct;
    };
    // The ray for the box test; prepareFilter adds the filter's numbers
    // (most rays of a large scene meet no leaf, so the walks add them at
    // the first leaf).
    static Ray prepare(const Qx3DPoint& origin, const Qx3DPoint& direction);
    // The same ray bit for bit, on AVX2 only.
    [[gnu::target("avx2")]] static Ray prepareAvx2(const Qx3DPoint& origin,
                                                    const Qx3DPoint& direction);
    // prepareAvx2's numbers into ray, without rows but the origins rounded
    // to either side and the eight-lane rows (nearOrigin, farOrigin,
    // inverse), the same bit for bit: all that the AVX2 walks read of a ray
    // but in a hierarchy of boxes (meetBoxes reads the rest).
    [[gnu::target("avx2")]] static void prepareNodesAvx2(Ray& ray, const Qx3DPoint& origin,
                                                         const Qx3DPoint& direction,
                                                         bool rows = false);
    // Adds the packet filter's numbers to a prepared ray.
    static void prepareFilter(Ray& ray, const Qx3DPoint& direction);
    // The same numbers bit for bit, on AVX2 only.
    [[gnu::target("avx2")]] static void prepareFilterAvx2(Ray& ray, const Qx3DPoint& direction);
    // The walks' constants as rows of equal lanes, defined out of line.
    // Where a walk's loop runs out of registers, GCC rebuilds a constant it
    // can see with a broadcast before each use; a row it cannot see into is
    // read as an operand of the arithmetic itself, an instruction fewer each
    // time. The SSE2 tests read the first four lanes of the same rows.
    struct alignas(32) ConstantRows {
        // meet's margins: on a slab's far end, and on the entry handed out.
        float farGrowth[8], entryShrink[8];
        // candidates' error terms (eps = 2^-24): 32 eps, 4, 6 eps, 1e-37,
        // 1.001e-4, 2.001, 3, 2 eps, 3 eps and 4 eps.
        float delta[8], four[8], sixEps[8], least[8], relative[8], errorWeight[8], three[8],
            twoEps[8], threeEps[8], fourEps[8];
        // placeBelowAvx2's: row s has -1 in the lanes of the slots before s,
        // 0 in the rest.
        std::int32_t earlier[8][8];
        // pushInnerAvx2's: entry m lists the set bits of m from the lowest,
        // a byte each (the rest 0).
        std::uint8_t compressed[256][8];
    };
    static const ConstantRows constantRows;
    // The children of node whose boxes the ray meets within [0, bound]:
    // a bit per slot; entry[i] the entry parameter of slot i. meetAvx2 gives
    // the same bit for bit (see the opening comment), on AVX2 with FMA only.
    static int meet(const Node& node, const Ray& ray, float bound, float entry[width]);
    [[gnu::target("avx2")]] static int meetAvx2(const Node& node, const Ray& ray, float bound,
                                                 float entry[width]);
    // meetAvx2's ray: its numbers broadcast to registers.
    struct FmaRay {
        __m256 inverse[3], nearProduct[3], farProduct[3];
        std::uint32_t nearPlane[3], farPlane[3];
    };
    [[gnu::target("avx2")]] static FmaRay fmaRay(const Ray& ray) {
        FmaRay r;
        const float* const nearProducts = reinterpret_cast<const float*>(&ray.nearProduct);
        const float* const farProducts = reinterpret_cast<const float*>(&ray.farProduct);
        for (int k = 0; k < 3; ++k) {
            r.inverse[k] = _mm256_broadcast_ss(reinterpret_cast<const float*>(&ray.inverses) + k);
            r.nearProduct[k] = _mm256_broadcast_ss(nearProducts + k);
            r.farProduct[k] = _mm256_broadcast_ss(farProducts + k);
            r.nearPlane[k] = ray.nearPlane[k];
            r.farPlane[k] = ray.farPlane[k];
        }
        return r;
    }
    // plane * inverse - product rounded once: vfmsub213ps in an asm, so
    // that the walks stay compiled for AVX2 alone and nothing else there is
    // fused into a multiply-add.
    [[gnu::target("avx2")]] static __m256 fusedSlab(__m256 plane, __m256 inverse, __m256 product) {
        asm("vfmsub213ps %[product], %[inverse], %[plane]"
            : [plane] "+x"(plane)
            : [inverse] "x"(inverse), [product] "xm"(product));
        return plane;
    }
    // The same on the plane row at byte offset of planes (a node's), the
    // offset and the product read from memory (a row of eight floats):
    // nothing of the ray but the inverse is held in registers, so that the
    // loop carries no copies of it.
    [[gnu::target("avx2")]] static __m256 fusedSlabAt(const Node& node, const std::uint32_t& offset,
                                                      __m256 inverse, const float* product) {
        __m256 plane;
        std::uint64_t at;
        asm("movl %[offset], %k[at]\n\t"
            "vmovaps (%[planes],%[at]), %[plane]\n\t"
            "vfmsub213ps %[product], %[inverse], %[plane]"
            : [plane] "=&x"(plane), [at] "=&r"(at)
            : [offset] "m"(offset), [planes] "r"(node.planes), [inverse] "x"(inverse),
              [product] "m"(*reinterpret_cast<const __m256*>(product)), "m"(node.planes));
        return plane;
    }
    [[gnu::target("avx2")]] static int meetLanes(__m256 near, __m256 far, float entry[width]);
    [[gnu::target("avx2")]] static int meetFma(const Node& node, const FmaRay& ray, float bound,
                                               float entry[width]);
    // meetFma on the rows prepareNodesAvx2 fills (the same bits).
    struct RowRay {
        const Ray& ray;
    };
    [[gnu::target("avx2")]] static int meetRows(const Node& node, const Ray& ray, float bound,
                                                float entry[width]);
    // The slabs of meetRows and meetMaskWide: each slot's largest near
    // parameter (0 at least) and smallest far one (bound at most).
    [[gnu::target("avx2"), gnu::always_inline]] static void
    slabRange(const Node& node, const Ray& ray, float bound, __m256& near, __m256& far) {
        near = _mm256_setzero_ps();
        far = _mm256_set1_ps(bound);
        for (int k = 0; k < 3; ++k) {
            const __m256 inverse = _mm256_load_ps(ray.inverse[k]);
            const __m256 a = fusedSlabAt(node, ray.nearPlane[k], inverse, ray.nearProducts[k]);
            const __m256 b = fusedSlabAt(node, ray.farPlane[k], inverse, ray.farProducts[k]);
            near = _mm256_max_ps(near, a);
            far = _mm256_min_ps(far, b);
        }
    }
    // meetRows' slots on AVX-512, the compare into a mask register (the
    // same bits; the occlusion walk's node test, which needs no entries).
    [[gnu::target(KM_TRIANGLE_BVH_AVX512)]] static int meetMaskWide(const Node& node,
                                                                    const Ray& ray, float bound);
    // The lanes of packet that the ray may meet within [0, bound]: a bit
    // per lane. Without checkRange a lane is dropped only when the ray's
    // line passes outside the triangle (nearly every drop), which spares
    // a third of the arithmetic.
    template <bool checkRange = true>
    static int candidates(const Packet& packet, const Ray& ray, float bound);
    // candidates with the bound asked of within() only where the range is
    // tested.
    template <bool checkRange, class Bound>
    static int candidatesWithin(const Packet& packet, const Ray& ray, const Bound& within);
    // candidates on two packets at once, their eight lanes side by side on
    // AVX2 (the same operations per lane, so the same answers bit for bit).
    // The second packet's lanes wait in second until the bound it is to be
    // filtered by is known (its visitor may lower the bound first).
    struct SecondPacket {
        // Per lane: t * det less twice its error, and det's size plus its
        // error (the range's far end compares the two).
        __m128 farEnd, scale;
        // The lanes, those never filtered, those dropped whatever the
        // bound, and those whose far end may drop them.
        int lanes, unfiltered, missed, certain;
        // The lanes of second kept within [0, bound].
        int candidates(float bound) const {
            const int beyond =
                _mm_movemask_ps(_mm_cmpgt_ps(farEnd, _mm_mul_ps(_mm_set1_ps(bound), scale)));
            return (lanes & ~(missed | (certain & beyond))) | (lanes & unfiltered);
        }
    };
    // What the two AVX2 forms share: the two packets' corners sheared into
    // the ray's frame, their edge functions and error terms, and the lanes
    // whose triangles the ray passes outside.
    struct EightLaneEdges {
        __m256 cz[3];
        __m256 u, v, w, sum, delta, error, outside;
    };
    [[gnu::target("avx2"), gnu::always_inline]] static void
    edgesAvx2(const Packet& first, const Packet& next, const Ray& ray, EightLaneEdges& out);
    [[gnu::target("avx2")]] static int candidatesAvx2(const Packet& first, const Packet& next,
                                                      const Ray& ray, float bound,
                                                      SecondPacket& second);
    // candidates<false> on two packets at once (the same operations per
    // lane on AVX2): the first packet's lanes, the second's in second.
    [[gnu::target("avx2")]] static int
    candidatesOutsideAvx2(const Packet& first, const Packet& next, const Ray& ray, int& second);
    // For a hierarchy of boxes filed as flat triangles (corner 0 the low
    // corner, 1 the high): the lanes of packet whose boxes the ray may meet
    // within [0, bound], by meet's float slab test on each lane's box (which
    // never misses a box the ray truly meets).
    static int meetBoxes(const Packet& packet, const Ray& ray, float bound);
    // Lane l of packet takes triangle t, as the build fills its leaves (a
    // sliver is marked never filtered).
    static void fillPacketLane(Packet& packet, int lane, const Triangle& t);
    // The visitor narrows the box test's lanes (see walk).
    template <class V>
    static constexpr bool filtersLanes =
        requires(V& v, const Ray& r) { v.filterLanes(0u, 0, r, 0.0f); };
    // The visitor may answer for a whole packet without the box test: its
    // member openPacket(packet, ray, bound) returns the lanes worth
    // visiting, or -1 for the box test and filterLanes (see walk).
    template <class V>
    static constexpr bool opensPackets =
        requires(V& v, const Ray& r) { v.openPacket(0u, r, 0.0f); };
    // The visitor's openPacket answers for every packet (never -1): its
    // member opensEveryPacket() says so for the walk at hand. The walks
    // then never test a leaf's boxes, and leave out what only that test
    // reads of the ray.
    template <class V> static bool opensEveryPacket(const V& v) {
        if constexpr (requires { v.opensEveryPacket(); })
            return v.opensEveryPacket();
        else
            return false;
    }
    // A visitor opening every packet may also open two at once, with the
    // lanes its openPacket would give each when no range is tested: its
    // member openPacketPair(first, next, ray, second) returns first's lanes
    // and leaves next's in second (search then filters two leaves of one
    // packet each on AVX2 as it does its own).
    template <class V>
    static constexpr bool opensPacketPairs = requires(V& v, const Ray& r, int& second) {
        v.openPacketPair(0u, 0u, r, second);
    };
    // The same with the range tested, for the nearest walk: its member
    // openRangedPair(first, next, ray, bound, second) returns first's lanes
    // within bound and leaves next's in second, whose lanes within the
    // bound then in force its member openSecond(next, second, bound) gives
    // (the lanes openPacket would give next at that bound).
    template <class V>
    static constexpr bool opensRangedPairs =
        requires(V& v, const Ray& r, SecondPacket& second) {
            v.openRangedPair(0u, 0u, r, 0.0f, second);
            v.openSecond(0u, second, 0.0f);
        };

private:
    // What a walk's visitor without touchLeaf does with the leaves it is
    // about to open.
    struct NoTouch {
        void operator()(std::uint32_t, std::uint32_t) const {}
    };
    // A stack entry of the walks: a node or leaf reference and its entry
    // parameter.
    struct Entry {
        std::uint32_t child;
        std::uint16_t count;
        float entry;
    };
    // A touch returning true has loaded what the visitor reads of the leaf
    // (the walk then leaves its packets alone).
    template <class Touch>
    static constexpr bool touchLoads =
        std::is_same_v<std::invoke_result_t<Touch&, std::uint32_t, std::uint32_t>, bool>;
    // The nodes and packets as a walk reads them. The nearest-hit walks
    // copy them into their own frame, so that reaching either after a
    // visitor's call is one load (not one of this and one of the member:
    // those calls leave no register for this); search reads them through
    // this, where a copy cost it more instructions than it saved.
    struct Arrays {
        const Node* nodes;
        const char* packets;
        // The packet of triangle first, a leaf's first (a multiple of four,
        // as every packet's first is): first times a quarter packet's bytes,
        // one multiply where first / 4 times a packet's takes a shift and
        // three more.
        const Packet* packetAt(std::uint32_t first) const {
            static_assert(sizeof(Packet) % 4 == 0);
            return reinterpret_cast<const Packet*>(packets +
                                                   std::size_t{first} * (sizeof(Packet) / 4));
        }
        // Starts loading what entry e refers to.
        void prefetch(const Entry& e) const { prefetch(e.child, e.count); }
        // Starts loading what entry e refers to, and tells touch of a leaf.
        template <class Touch>
        void load(const Entry& e, Touch& touch) const {
            if constexpr (touchLoads<Touch>) {
                if (e.count == 0)
                    prefetchNode(e.child);
                else if (!touch(e.child, e.count))
                    prefetch(e.child, e.count);
            } else {
                prefetch(e);
                if (e.count != 0)
                    touch(e.child, e.count);
            }
        }
        // What the walk does with the child it takes at once: of a node
        // only the last line (its children, read after its box test) starts
        // loading, and a leaf is only told of; their other loads start as
        // soon as a prefetch would (the box test or the filter is next).
        template <class Touch>
        void take(const Entry& e, Touch& touch) const {
            if (e.count == 0)
                loadSoonAt<192>(reinterpret_cast<const char*>(nodes + e.child));
            else
                touch(e.child, e.count);
        }
        void prefetch(std::uint32_t child, std::uint32_t count) const {
            if (count == 0)
                prefetchNode(child);
            else
                prefetchLeaf(child, count);
        }
        // The lines of a leaf's first two packets (a leaf the costs chose
        // holds one; only a run the build could not split holds more).
        [[gnu::always_inline]] void prefetchLeaf(std::uint32_t child, std::uint32_t count) const {
            const char* p = reinterpret_cast<const char*>(packetAt(child));
            loadSoonAt<0>(p);
            loadSoonAt<64>(p);
            loadSoonAt<128>(p);
            loadSoonAt<sizeof(Packet) - 1>(p);
            if (count > 4) {
                loadSoonAt<240>(p);
                loadSoonAt<304>(p);
                loadSoonAt<2 * sizeof(Packet) - 1>(p);
            }
        }
        // A node's four lines.
        void prefetchNode(std::uint32_t child) const {
            const char* const p = reinterpret_cast<const char*>(nodes + child);
            loadSoonAt<0>(p);
            loadSoonAt<64>(p);
            loadSoonAt<128>(p);
            loadSoonAt<192>(p);
        }
    };
    Arrays arrays() const {
        return {nodes.data(), reinterpret_cast<const char*>(packets.data())};
    }
    // prepare on AVX2 or SSE2; on AVX2 without what only meetBoxes reads,
    // but in a hierarchy of boxes.
    // leafBoxes: the walk may test a leaf's boxes (its visitor does not
    // open every packet itself).
    template <bool avx2>
    void prepareWith(Ray& ray, const Qx3DPoint& origin, const Qx3DPoint& direction,
                     bool leafBoxes) const {
        if constexpr (avx2) {
            prepareNodesAvx2(ray, origin, direction, boxesOnly && leafBoxes);
        } else {
            ray = prepare(origin, direction);
        }
    }
    // prepareFilter on AVX2 or SSE2.
    template <bool avx2>
    static void prepareFilterWith(Ray& ray, const Qx3DPoint& direction) {
        if constexpr (avx2)
            prepareFilterAvx2(ray, direction);
        else
            prepareFilter(ray, direction);
    }
    // meet on AVX2 or SSE2, and on the AVX2 walks' ray.
    template <bool avx2>
    static int meetWith(const Node& node, const Ray& ray, float bound, float entry[width]) {
        if constexpr (avx2)
            return meetAvx2(node, ray, bound, entry);
        else
            return meet(node, ray, bound, entry);
    }
    template <bool avx2>
    static int meetWith(const Node& node, const FmaRay& ray, float bound, float entry[width]) {
        return meetFma(node, ray, bound, entry);
    }
    template <bool avx2>
    static int meetWith(const Node& node, const RowRay& ray, float bound, float entry[width]) {
        return meetRows(node, ray.ray, bound, entry);
    }
    // The ray the walks' node tests read: for AVX2 the rows of the
    // prepared ray.
    template <bool avx2> static decltype(auto) nodeRayWith(const Ray& ray) {
        if constexpr (avx2)
            return RowRay{ray};
        else
            return (ray);
    }
    // The set bits of an eight-bit mask.
    template <bool avx2>
    static int bitCount(int mask) {
        if constexpr (avx2) {
            return avx2BitCount(mask);
        } else {
            mask -= (mask >> 1) & 0x55;
            mask = (mask & 0x33) + ((mask >> 2) & 0x33);
            return (mask + (mask >> 4)) & 0x0f;
        }
    }
    [[gnu::target("avx2")]] static int avx2BitCount(int mask) {
        return __builtin_popcount(static_cast<unsigned>(mask));
    }
    // How many of the slots in hits sort below slot on the walks' stack: a
    // larger entry, or an equal one in an earlier slot. keys: the entries
    // as placeKeys gives them (read on AVX2 only).
    template <bool avx2>
    static int placeBelow(const float entry[width], const std::int32_t keys[width], int slot,
                          int hits) {
        if constexpr (avx2) {
            (void)entry;
            return placeBelowAvx2(keys, slot, hits);
        } else {
            (void)keys;
            const __m128 own = _mm_set1_ps(entry[slot]);
            const __m128 low = _mm_loadu_ps(entry), high = _mm_loadu_ps(entry + 4);
            const int greater = _mm_movemask_ps(_mm_cmpgt_ps(low, own)) |
                                _mm_movemask_ps(_mm_cmpgt_ps(high, own)) << 4;
            const int equal = _mm_movemask_ps(_mm_cmpeq_ps(low, own)) |
                              _mm_movemask_ps(_mm_cmpeq_ps(high, own)) << 4;
            return bitCount<false>(hits & (greater | (equal & ((1 << slot) - 1))));
        }
    }
    // The entries of a node's met slots as integers in the same order: an
    // entry met is +0, -0 or positive and finite (a used slot's planes and
    // the inverses are finite, so a slab parameter, plane times inverse less
    // a product that may be infinite, is never NaN; the largest near one
    // starts from +0, and the far end caps it), so adding +0 leaves its
    // value and makes -0 +0, and the bits of a float not below +0 rise with
    // it. Lanes not met are never compared.
    [[gnu::target("avx2")]] static void placeKeys(const float entry[width],
                                                  std::int32_t keys[width]) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(keys),
                           _mm256_castps_si256(
                               _mm256_add_ps(_mm256_loadu_ps(entry), _mm256_setzero_ps())));
    }
    // placeBelow in one compare: key j above key - 1 for an earlier slot j
    // (at least as large) and above key for the rest (larger; never the
    // slot itself). A key is never below 0, so key - 1 does not wrap.
    [[gnu::target("avx2")]] static int placeBelowAvx2(const std::int32_t keys[width], int slot,
                                                       int hits) {
        const __m256i own = _mm256_add_epi32(
            _mm256_set1_epi32(keys[slot]),
            _mm256_load_si256(reinterpret_cast<const __m256i*>(constantRows.earlier[slot])));
        const __m256i all = _mm256_load_si256(reinterpret_cast<const __m256i*>(keys));
        return __builtin_popcount(static_cast<unsigned>(
            hits & _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(all, own)))));
    }
    // The slots of node that hold inner children (or nothing): a bit per
    // slot.
    static int innerSlots(const Node& node) {
        const __m128i counts = _mm_load_si128(reinterpret_cast<const __m128i*>(node.count));
        const __m128i zero = _mm_setzero_si128();
        return _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(counts, zero), zero));
    }
    // Pushes the children of node in the slots of inner from to, in slot
    // order; how many. On AVX2 one row of eight is written at to (the
    // stack has room for it past its last entry), the children of inner
    // first: their slots' row of the compressed table picks them.
    // innerSlots and pushInner on AVX-512: the counts compared into a mask
    // register, the children compressed in a register (vpcompressd's
    // register form: its memory form is slow on some processors).
    [[gnu::target(KM_TRIANGLE_BVH_AVX512)]] static int innerSlotsWide(const Node& node) {
        return static_cast<int>(_mm_cmpeq_epi16_mask(
            _mm_load_si128(reinterpret_cast<const __m128i*>(node.count)), _mm_setzero_si128()));
    }
    [[gnu::target(KM_TRIANGLE_BVH_AVX512)]] static int pushInnerWide(const Node& node, int inner,
                                                                     std::uint32_t* to) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_maskz_compress_epi32(
                                static_cast<__mmask8>(inner),
                                _mm256_load_si256(reinterpret_cast<const __m256i*>(node.child))));
        return __builtin_popcount(static_cast<unsigned>(inner));
    }
    template <bool avx2>
    static int pushInner(const Node& node, int inner, std::uint32_t* to) {
        if constexpr (avx2) {
            return pushInnerAvx2(node, inner, to);
        } else {
            int n = 0;
            for (int m = inner; m != 0; m &= m - 1)
                to[n++] = node.child[__builtin_ctz(static_cast<unsigned>(m))];
            return n;
        }
    }
    [[gnu::target("avx2")]] static int pushInnerAvx2(const Node& node, int inner,
                                                      std::uint32_t* to) {
        const __m256i picks = _mm256_cvtepu8_epi32(_mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(&constantRows.compressed[inner])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_permutevar8x32_epi32(
                                _mm256_load_si256(reinterpret_cast<const __m256i*>(node.child)),
                                picks));
        return __builtin_popcount(static_cast<unsigned>(inner));
    }
    // Pushes the children of node that the ray meets, the nearest last.
    template <bool avx2>
    void pushChildren(const Node& node, const Ray& ray, float limit, Entry*& top) const;
    // descend's ranking of n children (the slots of mask) onto the stack.
    template <int n, class Touch>
    void placeByPairs(const Arrays& at, const Node& node, const float entry[width], int mask,
                      Entry*& top, Entry& next, Touch& touch) const;
    // The same, but the nearest goes to next instead of the stack; false
    // when the ray meets no child.
    template <bool avx2, class Touch = NoTouch, class NodeRay = Ray>
    bool descend(const Arrays& at, const Node& node, const NodeRay& ray, float limit, Entry*& top,
                 Entry& next, Touch touch = {}) const;
    // The walks' bodies, and their AVX2 entries: those are flattened, so
    // that the AVX2 box test inlines into a body compiled for AVX2 (the
    // visitors inline there too; their arithmetic is the same on either).
    // The SSE2 entries are never inlined: inlined into a caller, a body's
    // stack and its ray would enlarge the caller's frame (and align it to
    // the ray's 32 bytes) on every query, whichever walk runs.
    template <bool avx2, class Visit>
    void walkWith(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
                  Visit& visit) const;
    template <class Visit>
    [[gnu::target("avx2"), gnu::flatten]] void walkAvx2(const Qx3DPoint& origin,
                                                         const Qx3DPoint& direction,
                                                         const double& bound,
                                                         Visit& visit) const {
        walkWith<true>(origin, direction, bound, visit);
    }
    template <class Visit>
    [[gnu::noinline]] void walkSse2(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                    const double& bound, Visit& visit) const {
        walkWith<false>(origin, direction, bound, visit);
    }
    template <bool avx2, bool wide = false, class Test>
    bool searchWith(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
                    Test& test) const;
    template <class Test>
    [[gnu::target("avx2"), gnu::flatten]] bool searchAvx2(const Qx3DPoint& origin,
                                                           const Qx3DPoint& direction,
                                                           const double& bound,
                                                           Test& test) const {
        return searchWith<true>(origin, direction, bound, test);
    }
    template <class Test>
    [[gnu::target(KM_TRIANGLE_BVH_AVX512), gnu::optimize("fp-contract=off"), gnu::flatten]] bool
    searchAvx512(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
                 Test& test) const {
        return searchWith<true, true>(origin, direction, bound, test);
    }
    template <class Test>
    [[gnu::noinline]] bool searchSse2(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                      const double& bound, Test& test) const {
        return searchWith<false>(origin, direction, bound, test);
    }
    template <bool avx2, class Hit, class Take>
    bool walkInOrderWith(const Qx3DPoint& origin, const Qx3DPoint& direction, double bound,
                         std::vector<OrderedHit>& pending, Hit& hit, Take& take) const;
    template <class Hit, class Take>
    [[gnu::target("avx2"), gnu::flatten]] bool walkInOrderAvx2(
        const Qx3DPoint& origin, const Qx3DPoint& direction, double bound,
        std::vector<OrderedHit>& pending, Hit& hit, Take& take) const {
        return walkInOrderWith<true>(origin, direction, bound, pending, hit, take);
    }
    template <class Hit, class Take>
    [[gnu::noinline]] bool walkInOrderSse2(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                           double bound, std::vector<OrderedHit>& pending,
                                           Hit& hit, Take& take) const {
        return walkInOrderWith<false>(origin, direction, bound, pending, hit, take);
    }
    // The bound as a float not below it, saturated at the float range.
    static float widened(double b) {
        const float f = b >= 3.0e38 ? 3.0e38f : static_cast<float>(b);
        // One float step up from f < b (ties and NaN stay as they are).
        return static_cast<double>(f) < b ? f + std::fabs(f) * 1.2e-7f + 1e-37f : f;
    }
    // The caller's bound as widened: recomputed only when the caller has
    // changed it.
    struct Limit {
        double seen;
        float value;
        explicit Limit(double b) : seen(b), value(widened(b)) {}
        float operator()(double b) {
            if (!(b == seen)) {
                seen = b;
                value = widened(b);
            }
            return value;
        }
    };

    static std::atomic<bool> avx2Walks, avx512Walks;
    NodeArray nodes;
    // Triangle i is lane i % 4 of packet i / 4.
    // Rebuilds reuse the large blocks of earlier ones (no page faults).
    QxUninitialisedVector<Packet> packets;
    std::size_t count = 0;
    // Every triangle is one the filter passes untested (a hierarchy of
    // boxes filed as flat triangles): the leaves skip the filter.
    bool unfilteredOnly = false;
    // Built by ofBoxes: those flat triangles are boxes, which the leaves
    // test (every triangle is also unfiltered).
    bool boxesOnly = false;
    // The lanes of a packet of a hierarchy without filtered triangles that
    // the ray may meet.
    int leafLanes(const Packet& packet, const Ray& ray, float bound) const {
        return boxesOnly ? meetBoxes(packet, ray, bound) : static_cast<int>(packet.lanes);
    }
};

template <bool avx2, class Touch, class NodeRay>
inline bool QxTriangleBvh::descend(const Arrays& at, const Node& node, const NodeRay& ray,
                                   float limit, Entry*& top, Entry& next, Touch touch) const {
    float entry[width];
    int mask = meetWith<avx2>(node, ray, limit, entry);
    if (mask == 0)
        return false;
    const int first = __builtin_ctz(static_cast<unsigned>(mask));
    if constexpr (std::is_same_v<Touch, NoTouch>) {
        // One child or two in one path, without a branch on which (the
        // likeliest counts, in no order a predictor learns): with one, the
        // second slot is the first, which is then taken, and the entry
        // written above the stack's top is left there unpushed.
        const int rest = mask & (mask - 1);
        if ((rest & (rest - 1)) == 0) {
            const int later = __builtin_ctz(static_cast<unsigned>(rest | 1 << (width - 1)));
            const bool two = rest != 0;
            const int second = two ? later : first;
            // As the sort below: the nearer first, the later slot on a tie.
            const bool firstNearer = entry[first] < entry[second];
            const int nearer = firstNearer ? first : second;
            const int farther = firstNearer ? second : first;
            *top = {node.child[farther], node.count[farther], entry[farther]};
            at.prefetch(node.child[farther], node.count[farther]);
            top += two ? 1 : 0;
            next = {node.child[nearer], node.count[nearer], entry[nearer]};
            at.take(next, touch);
            return true;
        }
    }
    if ((mask & (mask - 1)) == 0) {
        next = {node.child[first], node.count[first], entry[first]};
        at.take(next, touch);
        return true;
    }
    const int rest = mask & (mask - 1);
    if ((rest & (rest - 1)) == 0) {
        // As the sort below: the nearer first, the later slot on a tie.
        // Each entry read from the node by its slot: entries selected whole
        // were built on the stack field by field and read back at once,
        // which the processor cannot forward from the field stores.
        const int second = __builtin_ctz(static_cast<unsigned>(rest));
        const bool firstNearer = entry[first] < entry[second];
        const int nearer = firstNearer ? first : second;
        const int farther = firstNearer ? second : first;
        *top++ = {node.child[farther], node.count[farther], entry[farther]};
        next = {node.child[nearer], node.count[nearer], entry[nearer]};
        if constexpr (touchLoads<Touch>) {
            at.load(top[-1], touch);
        } else {
            at.prefetch(top[-1]);
            if (top[-1].count != 0)
                touch(top[-1].child, top[-1].count);
        }
        at.take(next, touch);
        return true;
    }
    // Three children ranked by comparing each two as the sort below ranks
    // them (entries of children met are never NaN): the earlier slot of two
    // goes below unless its entry is smaller. (Four so ranked cost more
    // than the sort.)
    const int third = rest & (rest - 1);
    if ((third & (third - 1)) == 0) {
        placeByPairs<3>(at, node, entry, mask, top, next, touch);
        return true;
    }
    // Sorted by falling entry on the stack itself; equal entries keep the
    // slot order. Each child goes straight to its place: below it, the
    // children with a larger entry and those with an equal one in an
    // earlier slot (no data-dependent branches).
    Entry* const base = top;
    const int hits = mask;
    alignas(32) std::int32_t keys[width];
    if constexpr (avx2)
        placeKeys(entry, keys);
    while (mask != 0) {
        const int slot = __builtin_ctz(static_cast<unsigned>(mask));
        mask &= mask - 1;
        const Entry f{node.child[slot], node.count[slot], entry[slot]};
        at.load(f, touch);
        base[placeBelow<avx2>(entry, keys, slot, hits)] = f;
    }
    const int n = bitCount<avx2>(hits);
    top += n - 1;
    next = base[n - 1];
    return true;
}

template <int n, class Touch>
inline void QxTriangleBvh::placeByPairs(const Arrays& at, const Node& node,
                                        const float entry[width], int mask, Entry*& top,
                                        Entry& next, Touch& touch) const {
    int childSlots[n], ranks[n] = {};
    for (int k = 0; k < n; ++k) {
        childSlots[k] = __builtin_ctz(static_cast<unsigned>(mask));
        mask &= mask - 1;
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int below = entry[childSlots[i]] >= entry[childSlots[j]] ? 1 : 0;
            ranks[j] += below;
            ranks[i] += 1 - below;
        }
    Entry* const base = top;
    int nearest = childSlots[0];
    for (int k = 0; k < n; ++k) {
        const int slot = childSlots[k];
        const Entry f{node.child[slot], node.count[slot], entry[slot]};
        at.load(f, touch);
        base[ranks[k]] = f;
        nearest = ranks[k] == n - 1 ? slot : nearest;
    }
    // The nearest read from the node (see descend).
    next = {node.child[nearest], node.count[nearest], entry[nearest]};
    top += n - 1;
}

template <bool avx2>
inline void QxTriangleBvh::pushChildren(const Node& node, const Ray& ray, float limit,
                                        Entry*& top) const {
    Entry next;
    if (descend<avx2>(arrays(), node, ray, limit, top, next))
        *top++ = next;
}

template <class Visit>
void QxTriangleBvh::walk(const Qx3DPoint& origin, const Qx3DPoint& direction,
                              const double& bound, Visit&& visit) const {
    if (usesAvx2())
        walkAvx2(origin, direction, bound, visit);
    else
        walkSse2(origin, direction, bound, visit);
}

template <bool avx2, class Visit>
void QxTriangleBvh::walkWith(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                  const double& bound, Visit& visit) const {
    if (nodes.empty())
        return;
    Ray ray;
    prepareWith<avx2>(ray, origin, direction, !opensEveryPacket(visit));
    if (!ray.valid)
        return;
    const Arrays at = arrays();
    // (A copy: the member would be read through this at every leaf.)
    const bool unfiltered = unfilteredOnly;
    // Pairs of one-packet leaves go to the visitor's openRangedPair.
    const bool pairs = unfiltered && opensEveryPacket(visit);
    Limit limit(bound);
    if (!(0.0f <= limit.value))
        return;
    // (Room for one entry written past the last: see descend.)
    Entry stack[stackSize + 1];
    // One past the last entry (a pointer, not an index: no index arithmetic
    // on the 12-byte entries).
    Entry* top = stack;
    // The entry in hand; the stack's entries are taken nearest first, as if
    // the one in hand had been pushed last.
    Entry e{0u, 0u, 0.0f};
    constexpr bool touches = requires { visit.touchLeaf(0u, 0u); };
    // Nodes from e until a leaf comes up; false when the walk has ended (the
    // node test reads the ray's rows from memory, so coming back from a leaf
    // reloads nothing but the inverses).
    const auto toLeaf = [&]() -> bool {
        const auto& nodeRay = nodeRayWith<avx2>(ray);
        do {
            bool met = false;
            if constexpr (touches)
                met = descend<avx2>(at, at.nodes[e.child], nodeRay, limit.value, top, e,
                                    [&visit](std::uint32_t first, std::uint32_t count) {
                                        return visit.touchLeaf(first, count);
                                    });
            else
                met = descend<avx2>(at, at.nodes[e.child], nodeRay, limit.value, top, e);
            if (!met) {
                do {
                    if (top == stack)
                        return false;
                    e = *--top;
                } while (!(e.entry <= limit.value));
            }
        } while (e.count == 0);
        return true;
    };
    // The filter's numbers go into the ray at the first leaf (most rays of
    // a large scene meet no leaf): after the first descent, or with
    // touchLeaf on a branch at every leaf (see the opening comment).
    [[maybe_unused]] bool filtered = false;
    if constexpr (!touches) {
        if (!toLeaf())
            return;
        if (!unfiltered || filtersLanes<Visit>)
            prepareFilterWith<avx2>(ray, direction);
    }
    for (;;) {
        if (e.count == 0 && !toLeaf())
            return;
        if (unfiltered) {
            if constexpr (touches && filtersLanes<Visit>) {
                if (!filtered) {
                    prepareFilterWith<avx2>(ray, direction);
                    filtered = true;
                }
            }
            if constexpr (avx2 && opensRangedPairs<Visit>) {
                // A leaf of one packet with another such leaf next on the
                // stack (which comes next unless the first's hits lower the
                // bound below its entry): both packets filtered at once.
                // (Both counts 1 to 4 in one comparison: a leaf's is never 0.)
                if (pairs && top != stack &&
                    ((e.count - 1u) | (top[-1].count - 1u)) < 4u) {
                    const Entry other = *--top;
                    SecondPacket second;
                    int kept = visit.openRangedPair(e.child / 4, other.child / 4, ray,
                                                    limit.value, second);
                    if (kept != 0) {
                        for (auto lanes = static_cast<std::uint32_t>(kept); lanes != 0;
                             lanes &= lanes - 1)
                            visit(static_cast<std::size_t>(
                                e.child + static_cast<std::uint32_t>(__builtin_ctz(lanes))));
                        limit(bound);
                    }
                    if (other.entry <= limit.value) {
                        kept = visit.openSecond(other.child / 4, second, limit.value);
                        if (kept != 0) {
                            for (auto lanes = static_cast<std::uint32_t>(kept); lanes != 0;
                                 lanes &= lanes - 1)
                                visit(static_cast<std::size_t>(
                                    other.child + static_cast<std::uint32_t>(__builtin_ctz(lanes))));
                            limit(bound);
                        }
                    }
                    do {
                        if (top == stack)
                            return;
                        e = *--top;
                    } while (!(e.entry <= limit.value));
                    continue;
                }
            }
            // Only a visitor may lower the bound: it is read again after a
            // packet whose lanes went out, so the limit in hand stands for
            // it everywhere else.
            const std::uint32_t end = e.child + e.count;
            for (std::uint32_t p = e.child; p < end; p += 4) {
                int kept = -1;
                if constexpr (opensPackets<Visit>)
                    kept = visit.openPacket(p / 4, ray, limit.value);
                if (kept < 0) {
                    kept = leafLanes(*at.packetAt(p), ray, limit.value);
                    if constexpr (filtersLanes<Visit>) {
                        if (kept != 0)
                            kept = visit.filterLanes(p / 4, kept, ray, limit.value);
                    }
                }
                if (kept == 0)
                    continue;
                for (auto lanes = static_cast<std::uint32_t>(kept); lanes != 0; lanes &= lanes - 1)
                    visit(static_cast<std::size_t>(p + static_cast<std::uint32_t>(
                                                           __builtin_ctz(lanes))));
                limit(bound);
            }
        } else {
            if constexpr (touches) {
                if (!filtered) {
                    prepareFilterWith<avx2>(ray, direction);
                    filtered = true;
                }
            }
            // Only a visitor may lower the bound: after a packet none of
            // whose lanes was handed out it stands as it was.
            const auto handOut = [&](std::uint32_t p, int lanes) {
                if (lanes == 0)
                    return;
                do {
                    const std::uint32_t i = p + static_cast<std::uint32_t>(
                                                    __builtin_ctz(static_cast<unsigned>(lanes)));
                    lanes &= lanes - 1;
                    visit(static_cast<std::size_t>(i));
                } while (lanes != 0);
                limit(bound);
            };
            // The bound is widened only for a packet whose range is tested.
            const auto within = [&] { return limit(bound); };
            std::uint32_t p = e.child;
            const Packet* packet = at.packetAt(p);
            if (e.count <= 4) {
                if constexpr (avx2) {
                    // With another such leaf next on the stack: both packets
                    // filtered at once, the second by the bound the first's
                    // hits leave, if its entry is still within it.
                    if (top != stack && top[-1].count - 1u < 4u) {
                        const Entry other = *--top;
                        SecondPacket second;
                        handOut(p, candidatesAvx2(*packet, *at.packetAt(other.child), ray,
                                                  limit(bound), second));
                        if (other.entry <= limit.value)
                            handOut(other.child, second.candidates(limit(bound)));
                        do {
                            if (top == stack)
                                return;
                            e = *--top;
                        } while (!(e.entry <= limit.value));
                        continue;
                    }
                }
                // A leaf of one packet (nearly every leaf).
                handOut(p, candidatesWithin<true>(*packet, ray, within));
            } else {
                const Packet* const end = packet + (e.count + 3u) / 4u;
                if constexpr (avx2) {
                    // Packets by pairs: the second is filtered with the bound
                    // its first's triangles have left.
                    for (; end - packet >= 2; packet += 2, p += 8) {
                        SecondPacket second;
                        handOut(p, candidatesAvx2(packet[0], packet[1], ray, limit(bound), second));
                        handOut(p + 4, second.candidates(limit(bound)));
                    }
                }
                for (; packet != end; ++packet, p += 4)
                    handOut(p, candidatesWithin<true>(*packet, ray, within));
            }
        }
        do {
            if (top == stack)
                return;
            e = *--top;
        } while (!(e.entry <= limit.value));
    }
}

template <class Test>
bool QxTriangleBvh::search(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                const double& bound, Test&& test) const {
    if (usesAvx512())
        return searchAvx512(origin, direction, bound, test);
    return usesAvx2() ? searchAvx2(origin, direction, bound, test)
                      : searchSse2(origin, direction, bound, test);
}

template <bool avx2, bool wide, class Test>
bool QxTriangleBvh::searchWith(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                    const double& bound, Test& test) const {
    if (nodes.empty())
        return false;
    Ray ray;
    prepareWith<avx2>(ray, origin, direction, !opensEveryPacket(test));
    if (!ray.valid)
        return false;
    // (A copy: the member would be read through this at every leaf.)
    const bool unfiltered = unfilteredOnly;
    // The filter's numbers are added at the first leaf, if read.
    const bool unprepared = !unfiltered || filtersLanes<Test>;
    // Pairs of leaves go to the visitor's openPacketPair.
    const bool pairs = unfiltered && opensEveryPacket(test);
    Limit limit(bound);
    if (!(0.0f <= limit.value))
        return false;
    // Any blocking triangle ends the walk, so children are taken without
    // sorting. A node's leaves are opened at once, from its last slot down
    // (as a stack would give them), while its inner children wait on the
    // stack, whose entries are thus all nodes.
    // The packets of the leaf of count triangles from first; true when
    // a triangle blocks.
    const auto openLeaf = [&](std::uint32_t first, std::uint32_t count) {
        // A leaf holds one packet at least.
        std::uint32_t p = first;
        const Packet* packet = arrays().packetAt(p);
        const Packet* const end = packet + (count + 3u) / 4u;
        do {
            int lanes = -1;
            if constexpr (opensPackets<Test>) {
                if (unfiltered)
                    lanes = test.openPacket(p / 4, ray, limit(bound));
            }
            if (lanes < 0) {
                // (No range is tested, so no bound is asked for.)
                lanes = unfiltered ? leafLanes(*packet, ray, limit(bound))
                                       : candidatesWithin<false>(*packet, ray, [] { return 0.0f; });
                if constexpr (filtersLanes<Test>) {
                    if (unfiltered && lanes != 0)
                        lanes = test.filterLanes(p / 4, lanes, ray, limit(bound));
                }
            }
            while (lanes != 0) {
                const std::uint32_t i =
                    p + static_cast<std::uint32_t>(__builtin_ctz(static_cast<unsigned>(lanes)));
                lanes &= lanes - 1;
                if (test(static_cast<std::size_t>(i)))
                    return true;
            }
            p += 4;
        } while (++packet != end);
        limit(bound);
        return false;
    };
    // The lanes from first handed to test in order; true when one blocks.
    const auto testLanes = [&](std::uint32_t first, int lanes) {
        for (; lanes != 0; lanes &= lanes - 1)
            if (test(static_cast<std::size_t>(first + static_cast<std::uint32_t>(__builtin_ctz(
                                                          static_cast<unsigned>(lanes))))))
                return true;
        return false;
    };
    // (Room for a full row of pushes past the last entry: see pushInner.)
    std::uint32_t stack[stackSize + width];
    int top = 0;
    std::uint32_t e = 0;
    // The node met with leaves, and its leaves' slots.
    const Node* met = nullptr;
    int leaves = 0;
    // Nodes from e until one with leaves the ray meets (the node test on
    // the ray's rows, as in walk), whose leaves are then told of and start
    // loading; false when the walk has ended.
    const auto toLeaves = [&]() -> bool {
        const auto& nodeRay = nodeRayWith<avx2>(ray);
        for (;;) {
            const Node& node = arrays().nodes[e];
            int mask = 0;
            if constexpr (wide) {
                mask = meetMaskWide(node, ray, limit.value);
            } else {
                float entry[width];
                mask = meetWith<avx2>(node, nodeRay, limit.value, entry);
            }
            if (mask != 0) {
                if constexpr (wide) {
                    const int inner = mask & innerSlotsWide(node);
                    top += pushInnerWide(node, inner, stack + top);
                    leaves = mask & ~inner;
                    if (leaves != 0) {
                        met = &node;
                        break;
                    }
                    // The last child pushed, read from the node (not
                    // from the row just stored).
                    e = node.child[31 - __builtin_clz(static_cast<unsigned>(inner))];
                    --top;
                    continue;
                }
                const int inner = mask & innerSlots(node);
                top += pushInner<avx2>(node, inner, stack + top);
                leaves = mask & ~inner;
                if (leaves != 0) {
                    met = &node;
                    break;
                }
                // Nothing is prefetched here: a wide node's far
                // children may never be opened, and the node taken
                // next is read at once (its box test's loads start as
                // soon as a prefetch would; timed, one bought nothing).
                e = stack[--top];
                continue;
            }
            if (top == 0)
                return false;
            e = stack[--top];
        }
        const Node& node = *met;
        for (int m = leaves; m != 0; m &= m - 1) {
            const int slot = __builtin_ctz(static_cast<unsigned>(m));
            // A test with touchLeaf is told of the leaf, as walk's visitor.
            if constexpr (requires { test.touchLeaf(0u, 0u); }) {
                if constexpr (std::is_same_v<decltype(test.touchLeaf(0u, 0u)), bool>) {
                    if (!test.touchLeaf(node.child[slot], node.count[slot]))
                        arrays().prefetchLeaf(node.child[slot], node.count[slot]);
                } else {
                    arrays().prefetchLeaf(node.child[slot], node.count[slot]);
                    test.touchLeaf(node.child[slot], node.count[slot]);
                }
            } else {
                arrays().prefetchLeaf(node.child[slot], node.count[slot]);
            }
        }
        return true;
    };
    // The descent to the first leaves in a copy of its own, after which the
    // filter's numbers go into the ray (as in walk).
    if (!toLeaves())
        return false;
    if (unprepared)
        prepareFilterWith<avx2>(ray, direction);
    for (;;) {
        const Node& node = *met;
        do {
            const int a = 31 - __builtin_clz(static_cast<unsigned>(leaves));
            leaves &= ~(1 << a);
            if constexpr (avx2 && opensPacketPairs<Test>) {
                // The same for a visitor opening every packet.
                if (pairs && leaves != 0 && node.count[a] <= 4u) {
                    const int b = 31 - __builtin_clz(static_cast<unsigned>(leaves));
                    if (node.count[b] <= 4u) {
                        leaves &= ~(1 << b);
                        int second = 0;
                        const int lanes = test.openPacketPair(node.child[a] / 4,
                                                              node.child[b] / 4, ray, second);
                        if (testLanes(node.child[a], lanes) || testLanes(node.child[b], second))
                            return true;
                        limit(bound);
                        continue;
                    }
                }
            }
            if constexpr (avx2) {
                // Two leaves of one packet each filtered at once.
                if (!unfiltered && leaves != 0 && node.count[a] <= 4u) {
                    const int b = 31 - __builtin_clz(static_cast<unsigned>(leaves));
                    if (node.count[b] <= 4u) {
                        leaves &= ~(1 << b);
                        int second = 0;
                        const int lanes = candidatesOutsideAvx2(*arrays().packetAt(node.child[a]),
                                                                *arrays().packetAt(node.child[b]),
                                                                ray, second);
                        if (testLanes(node.child[a], lanes) || testLanes(node.child[b], second))
                            return true;
                        limit(bound);
                        continue;
                    }
                }
            }
            if (openLeaf(node.child[a], node.count[a]))
                return true;
        } while (leaves != 0);
        if (top == 0)
            return false;
        e = stack[--top];
        if (!toLeaves())
            return false;
    }
}

template <class Hit, class Take>
bool QxTriangleBvh::walkInOrder(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                     double bound, std::vector<OrderedHit>& pending, Hit&& hit,
                                     Take&& take) const {
    return usesAvx2() ? walkInOrderAvx2(origin, direction, bound, pending, hit, take)
                      : walkInOrderSse2(origin, direction, bound, pending, hit, take);
}

template <bool avx2, class Hit, class Take>
bool QxTriangleBvh::walkInOrderWith(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                         double bound, std::vector<OrderedHit>& pending,
                                         Hit& hit, Take& take) const {
    pending.clear();
    if (nodes.empty())
        return true;
    Ray ray;
    prepareWith<avx2>(ray, origin, direction, true);
    if (!ray.valid)
        return true;
    const Arrays at = arrays();
    const auto& nodeRay = nodeRayWith<avx2>(ray);
    bool filtered = false;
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
    // (Room for one entry written past the last: see descend.)
    Entry stack[stackSize + 1];
    // nearest[j]: the least entry of stack[0] to stack[j - 1] (the stack
    // only grows and shrinks at its top, so each push adds one step and a
    // pop takes nothing away below it).
    float nearest[stackSize + 1];
    nearest[0] = 3.0e38f;
    int top = 0;
    // The entry in hand: the nearest child of the node just opened, taken
    // next as if it had been pushed last.
    Entry e{0u, 0u, 0.0f};
    bool inHand = true;
    for (;;) {
        if (!inHand) {
            if (top == 0)
                break;
            e = stack[--top];
        }
        inHand = false;
        const int below = top;
        if (e.count != 0) {
            if (!filtered && (!unfilteredOnly || filtersLanes<Hit>)) {
                prepareFilterWith<avx2>(ray, direction);
                filtered = true;
            }
            const std::uint32_t end = e.child + e.count;
            for (std::uint32_t p = e.child; p < end; p += 4) {
                int lanes = unfilteredOnly ? leafLanes(*at.packetAt(p), ray, limit)
                                           : candidates(*at.packetAt(p), ray, limit);
                if constexpr (filtersLanes<Hit>) {
                    if (unfilteredOnly && lanes != 0)
                        lanes = hit.filterLanes(p / 4, lanes, ray, limit);
                }
                while (lanes != 0) {
                    const std::uint32_t i = p + static_cast<std::uint32_t>(
                                                    __builtin_ctz(static_cast<unsigned>(lanes)));
                    lanes &= lanes - 1;
                    double t = 0.0;
                    if (hit(static_cast<std::size_t>(i), t)) {
                        pending.push_back({t, getPayload(i)});
                        std::push_heap(pending.begin(), pending.end(), later);
                    }
                }
            }
        } else {
            Entry* end = stack + top;
            inHand = descend<avx2>(at, at.nodes[e.child], nodeRay, limit, end, e);
            top = static_cast<int>(end - stack);
            for (int j = below; j < top; ++j)
                nearest[j + 1] = std::min(nearest[j], stack[j].entry);
        }
        // Entries are below the parameter of any point in their boxes.
        const float least = inHand ? std::min(nearest[top], e.entry) : nearest[top];
        if (!flush(top > 0 || inHand ? static_cast<double>(least)
                                     : std::numeric_limits<double>::infinity()))
            return false;
    }
    return true;
}

namespace qx_micro_bvh_slab {

// p * i - c on two double lanes (p and i floats, c a float, so p * i is
// exact), rounded to odd: s = fl(p i - c) and its error e (a two-sum); a lane
// with e not 0 and an even last bit steps one unit toward e. Rounding that to
// float rounds p i - c once (see QxTriangleBvh's opening comment). An
// infinite or NaN lane has a NaN error and stays as it is.
inline __m128d fusedOdd(__m128d p, __m128d i, __m128d c) {
    const __m128d a = _mm_mul_pd(p, i);
    const __m128d b = _mm_xor_pd(c, _mm_set1_pd(-0.0));
    const __m128d s = _mm_add_pd(a, b);
    const __m128d bs = _mm_sub_pd(s, a);
    const __m128d as = _mm_sub_pd(s, bs);
    const __m128d e = _mm_add_pd(_mm_sub_pd(a, as), _mm_sub_pd(b, bs));
    const __m128d zero = _mm_setzero_pd();
    const __m128d above = _mm_cmpgt_pd(e, zero);
    const __m128d inexact = _mm_or_pd(above, _mm_cmplt_pd(e, zero));
    const __m128i bits = _mm_castpd_si128(s);
    const __m128i one = _mm_set_epi32(0, 1, 0, 1);
    // The last bit's mask widened to the lane's 64 bits.
    const __m128i even = _mm_shuffle_epi32(
        _mm_cmpeq_epi32(_mm_and_si128(bits, one), _mm_setzero_si128()), _MM_SHUFFLE(2, 2, 0, 0));
    // One unit up the bit pattern moves away from 0: toward e when e and s
    // have the same sign, else one unit down.
    const __m128i same = _mm_castpd_si128(
        _mm_xor_pd(_mm_xor_pd(above, _mm_cmpgt_pd(s, zero)), _mm_castsi128_pd(_mm_set1_epi32(-1))));
    const __m128i step = _mm_sub_epi64(_mm_and_si128(same, _mm_add_epi64(one, one)), one);
    const __m128i move = _mm_and_si128(_mm_and_si128(_mm_castpd_si128(inexact), even), step);
    return _mm_castsi128_pd(_mm_add_epi64(bits, move));
}

// p * i - c on four float lanes rounded once, as a fused multiply-subtract.
inline __m128 fusedSlab(__m128 p, __m128d i, __m128d c) {
    const __m128d low = fusedOdd(_mm_cvtps_pd(p), i, c);
    const __m128d high = fusedOdd(_mm_cvtps_pd(_mm_movehl_ps(p, p)), i, c);
    return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}

} // namespace qx_micro_bvh_slab

inline int QxTriangleBvh::meet(const Node& node, const Ray& ray, float bound, float entry[width]) {
    alignas(16) float inverses[4], nearProducts[4], farProducts[4];
    _mm_store_ps(inverses, ray.inverses);
    _mm_store_ps(nearProducts, ray.nearProduct);
    _mm_store_ps(farProducts, ray.farProduct);
    __m128d inverse[3], nearProduct[3], farProduct[3];
    for (int k = 0; k < 3; ++k) {
        inverse[k] = _mm_set1_pd(static_cast<double>(inverses[k]));
        nearProduct[k] = _mm_set1_pd(static_cast<double>(nearProducts[k]));
        farProduct[k] = _mm_set1_pd(static_cast<double>(farProducts[k]));
    }
    int mask = 0;
    for (int half = 0; half < 2; ++half) {
        const char* const planes = reinterpret_cast<const char*>(node.planes) + 16 * half;
        __m128 near = _mm_setzero_ps();
        __m128 far = _mm_set1_ps(bound);
        for (int k = 0; k < 3; ++k) {
            const __m128 a = qx_micro_bvh_slab::fusedSlab(
                _mm_load_ps(reinterpret_cast<const float*>(planes + ray.nearPlane[k])), inverse[k],
                nearProduct[k]);
            const __m128 b = qx_micro_bvh_slab::fusedSlab(
                _mm_load_ps(reinterpret_cast<const float*>(planes + ray.farPlane[k])), inverse[k],
                farProduct[k]);
            near = _mm_max_ps(near, a);
            far = _mm_min_ps(far, b);
        }
        // Compared with a margin far above the parameters' rounding, entries
        // handed out below their exact values (see the opening comment).
        const __m128 hit = _mm_cmple_ps(near, _mm_mul_ps(far, _mm_load_ps(constantRows.farGrowth)));
        _mm_storeu_ps(entry + 4 * half, _mm_mul_ps(near, _mm_load_ps(constantRows.entryShrink)));
        mask |= _mm_movemask_ps(hit) << (4 * half);
    }
    return mask;
}

inline int QxTriangleBvh::meetBoxes(const Packet& packet, const Ray& ray, float bound) {
    // A packet's corner rows (low x, y, z, then high x, y, z, four lanes
    // each) are laid out as a node's plane rows of half the width. Each box
    // is grown by 2e-6 of the packet's magnitude (far above the rounding of
    // the origin and of the slab parameters), so that a box the ray only
    // touches (along its face, where meet's slab closes at the face itself)
    // is kept as the exact test keeps it. The growth in t is capped below
    // the float range: no infinity less infinity.
    const char* const rows = reinterpret_cast<const char*>(packet.corners);
    const __m128 grow = _mm_set1_ps(packet.magnitude * 2e-6f + 1e-18f);
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 cap = _mm_set1_ps(3.0e38f);
    __m128 near = _mm_setzero_ps();
    __m128 far = _mm_set1_ps(bound);
    for (int k = 0; k < 3; ++k) {
        const __m128 inverse = _mm_load_ps(ray.inverse[k]);
        const __m128 step = _mm_min_ps(_mm_mul_ps(grow, _mm_andnot_ps(sign, inverse)), cap);
        const __m128 a = _mm_mul_ps(
            _mm_sub_ps(_mm_load_ps(reinterpret_cast<const float*>(rows + ray.nearPlane[k] / 2)),
                       _mm_load_ps(ray.nearOrigin[k])),
            inverse);
        const __m128 b = _mm_mul_ps(
            _mm_sub_ps(_mm_load_ps(reinterpret_cast<const float*>(rows + ray.farPlane[k] / 2)),
                       _mm_load_ps(ray.farOrigin[k])),
            inverse);
        near = _mm_max_ps(near, _mm_sub_ps(a, step));
        far = _mm_min_ps(far, _mm_add_ps(b, step));
    }
    const __m128 hit = _mm_cmple_ps(near, _mm_mul_ps(far, _mm_set1_ps(1.0f + 4e-6f)));
    return _mm_movemask_ps(hit) & static_cast<int>(packet.lanes);
}

// The eight-lane node tests' last step: the lanes whose near and far
// parameters meet (far grown, near shrunk, as meet does) and their entries.
[[gnu::target("avx2")]] inline int QxTriangleBvh::meetLanes(__m256 near, __m256 far,
                                                            float entry[width]) {
    const __m256 hit =
        _mm256_cmp_ps(near, _mm256_mul_ps(far, _mm256_load_ps(constantRows.farGrowth)), _CMP_LE_OS);
    _mm256_storeu_ps(entry, _mm256_mul_ps(near, _mm256_load_ps(constantRows.entryShrink)));
    return _mm256_movemask_ps(hit);
}

// meet's operations on all eight lanes at once, each slab one fused
// multiply-subtract (the same bits as meet's; see the opening comment).
[[gnu::target("avx2")]] inline int QxTriangleBvh::meetFma(const Node& node, const FmaRay& ray,
                                                          float bound, float entry[width]) {
    const char* const planes = reinterpret_cast<const char*>(node.planes);
    __m256 near = _mm256_setzero_ps();
    __m256 far = _mm256_set1_ps(bound);
    for (int k = 0; k < 3; ++k) {
        const __m256 a =
            fusedSlab(_mm256_load_ps(reinterpret_cast<const float*>(planes + ray.nearPlane[k])),
                      ray.inverse[k], ray.nearProduct[k]);
        const __m256 b =
            fusedSlab(_mm256_load_ps(reinterpret_cast<const float*>(planes + ray.farPlane[k])),
                      ray.inverse[k], ray.farProduct[k]);
        near = _mm256_max_ps(near, a);
        far = _mm256_min_ps(far, b);
    }
    return meetLanes(near, far, entry);
}

[[gnu::target("avx2")]] inline int QxTriangleBvh::meetRows(const Node& node, const Ray& ray,
                                                           float bound, float entry[width]) {
    __m256 near, far;
    slabRange(node, ray, bound, near, far);
    return meetLanes(near, far, entry);
}

[[gnu::target(KM_TRIANGLE_BVH_AVX512)]] inline int
QxTriangleBvh::meetMaskWide(const Node& node, const Ray& ray, float bound) {
    __m256 near, far;
    slabRange(node, ray, bound, near, far);
    return static_cast<int>(_mm256_cmp_ps_mask(
        near, _mm256_mul_ps(far, _mm256_load_ps(constantRows.farGrowth)), _CMP_LE_OS));
}

[[gnu::target("avx2")]] inline int QxTriangleBvh::meetAvx2(const Node& node, const Ray& ray,
                                                           float bound, float entry[width]) {
    return meetFma(node, fmaRay(ray), bound, entry);
}

template <bool checkRange>
inline int QxTriangleBvh::candidates(const Packet& packet, const Ray& ray, float bound) {
    return candidatesWithin<checkRange>(packet, ray, [bound] { return bound; });
}

template <bool checkRange, class Bound>
inline int QxTriangleBvh::candidatesWithin(const Packet& packet, const Ray& ray,
                                           const Bound& within) {
    const int lanes = static_cast<int>(packet.lanes);
    if (!ray.filter)
        return lanes;
    // The corners relative to the origin, sheared so that the ray runs along
    // the last axis through (0, 0): x, y across it, z its parameter; x and
    // y negated, each corner's across coordinate read straight into its
    // subtraction (see the opening comment).
    const __m128 sign = _mm_set1_ps(-0.0f);
    const char* const corners = reinterpret_cast<const char*>(packet.corners);
    const auto coordinate = [&](int k, int j) {
        return _mm_load_ps(reinterpret_cast<const float*>(corners + 48 * k + ray.axis[j]));
    };
    __m128 x[3], y[3], cz[3];
    for (int k = 0; k < 3; ++k) {
        cz[k] = coordinate(k, 2);
        x[k] = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(ray.shear[0], cz[k]), coordinate(k, 0)),
                          ray.sheared[0]);
        y[k] = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(ray.shear[1], cz[k]), coordinate(k, 1)),
                          ray.sheared[1]);
    }
    // Twice the signed areas the ray's point makes with each edge: corner k's
    // barycentric weight times det.
    const __m128 u = _mm_sub_ps(_mm_mul_ps(x[2], y[1]), _mm_mul_ps(y[2], x[1]));
    const __m128 v = _mm_sub_ps(_mm_mul_ps(x[0], y[2]), _mm_mul_ps(y[0], x[2]));
    const __m128 w = _mm_sub_ps(_mm_mul_ps(x[1], y[0]), _mm_mul_ps(y[1], x[0]));
    // The lane is outside when the smaller of the largest area and the
    // negated smallest passes the margin: the smallest below -margin and
    // the largest above margin, as compared one by one (negation is exact).
    const __m128 lowest = _mm_min_ps(_mm_min_ps(u, v), w);
    const __m128 highest = _mm_max_ps(_mm_max_ps(u, v), w);
    const __m128 nearer = _mm_min_ps(highest, _mm_xor_ps(lowest, sign));
    // Absolute values are never below 0: the first corner's need no max
    // with it (a NaN passes on either way).
    __m128 across = _mm_setzero_ps();
    for (int k = 0; k < 3; ++k) {
        const __m128 reach = _mm_max_ps(_mm_andnot_ps(sign, x[k]), _mm_andnot_ps(sign, y[k]));
        across = k == 0 ? reach : _mm_max_ps(across, reach);
    }
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_andnot_ps(sign, u), _mm_andnot_ps(sign, v)),
                                  _mm_andnot_ps(sign, w));
    // delta bounds the error of every x, y (a third of it in fact); error
    // bounds the error of u, v and w.
    const __m128 delta = _mm_mul_ps(
        _mm_load_ps(constantRows.delta),
        _mm_add_ps(_mm_set1_ps(packet.magnitude), ray.reach));
    const __m128 error = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(_mm_mul_ps(_mm_load_ps(constantRows.four), delta), _mm_add_ps(across, delta)),
                   _mm_mul_ps(_mm_load_ps(constantRows.sixEps), _mm_mul_ps(across, across))),
        _mm_load_ps(constantRows.least));
    // The three weights' signs together: one below -margin and one above
    // margin put the ray's line outside the grown triangle, whichever
    // det's sign (see the opening comment).
    const __m128 margin = _mm_add_ps(_mm_mul_ps(_mm_load_ps(constantRows.relative), sum),
                                     _mm_mul_ps(_mm_load_ps(constantRows.errorWeight), error));
    int missed = _mm_movemask_ps(_mm_cmpgt_ps(nearer, margin));
    // Only lanes left after that are worth the parameter's range.
    if constexpr (checkRange) {
        if ((lanes & ~missed) != 0) {
            // det and its error edet; its sign known, else the ray grazes
            // the plane and the lane passes.
            const __m128 det = _mm_add_ps(_mm_add_ps(u, v), w);
            const __m128 edet = _mm_add_ps(_mm_mul_ps(_mm_load_ps(constantRows.three), error),
                                           _mm_mul_ps(_mm_load_ps(constantRows.twoEps), sum));
            const __m128 size = _mm_andnot_ps(sign, det);
            const __m128 certain = _mm_cmpgt_ps(size, _mm_add_ps(edet, edet));
            const __m128 flip = _mm_and_ps(det, sign);
            const __m128 sz = ray.shear[2];
            __m128 z[3], along = _mm_setzero_ps();
            for (int k = 0; k < 3; ++k) {
                z[k] = _mm_mul_ps(sz, _mm_sub_ps(cz[k], ray.origin[2]));
                along = _mm_max_ps(along, _mm_andnot_ps(sign, z[k]));
            }
            // t * det and its error.
            const __m128 tdet = _mm_xor_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(u, z[0]), _mm_mul_ps(v, z[1])),
                           _mm_mul_ps(w, z[2])),
                flip);
            const __m128 ez = _mm_add_ps(_mm_mul_ps(delta, _mm_andnot_ps(sign, sz)),
                                         _mm_mul_ps(_mm_load_ps(constantRows.threeEps), along));
            const __m128 et = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(_mm_add_ps(sum, _mm_mul_ps(_mm_load_ps(constantRows.three), error)), ez),
                           _mm_mul_ps(_mm_mul_ps(_mm_load_ps(constantRows.three), error), along)),
                _mm_mul_ps(_mm_load_ps(constantRows.fourEps), _mm_mul_ps(sum, along)));
            const __m128 et2 = _mm_add_ps(et, et);
            const __m128 behind = _mm_cmplt_ps(_mm_add_ps(tdet, et2), _mm_setzero_ps());
            const __m128 beyond =
                _mm_cmpgt_ps(_mm_sub_ps(tdet, et2),
                             _mm_mul_ps(_mm_set1_ps(within()), _mm_add_ps(size, edet)));
            missed |= _mm_movemask_ps(_mm_and_ps(certain, _mm_or_ps(behind, beyond)));
        }
    } else {
        (void)within;
        (void)cz;
    }
    return (lanes & ~missed) | (lanes & static_cast<int>(packet.unfiltered));
}

// candidates' outside test on eight lanes, the operations in the same order
// (no fused multiply-add, so that every lane rounds as there).
[[gnu::target("avx2"), gnu::always_inline]] inline void
QxTriangleBvh::edgesAvx2(const Packet& first, const Packet& next, const Ray& ray,
                         EightLaneEdges& out) {
    const __m256 sign = _mm256_set1_ps(-0.0f);
    const char* const low = reinterpret_cast<const char*>(first.corners);
    const char* const high = reinterpret_cast<const char*>(next.corners);
    const __m256 sx = _mm256_broadcast_ps(&ray.shear[0]);
    const __m256 sy = _mm256_broadcast_ps(&ray.shear[1]);
    const __m256 o0 = _mm256_broadcast_ps(&ray.sheared[0]);
    const __m256 o1 = _mm256_broadcast_ps(&ray.sheared[1]);
    __m256 x[3], y[3], cz[3];
    for (int k = 0; k < 3; ++k) {
        __m256 c[3];
        for (int j = 0; j < 3; ++j) {
            const std::size_t at = 48 * static_cast<std::size_t>(k) + ray.axis[j];
            c[j] = _mm256_set_m128(_mm_load_ps(reinterpret_cast<const float*>(high + at)),
                                   _mm_load_ps(reinterpret_cast<const float*>(low + at)));
        }
        cz[k] = c[2];
        x[k] = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(sx, c[2]), c[0]), o0);
        y[k] = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(sy, c[2]), c[1]), o1);
    }
    const __m256 u = _mm256_sub_ps(_mm256_mul_ps(x[2], y[1]), _mm256_mul_ps(y[2], x[1]));
    const __m256 v = _mm256_sub_ps(_mm256_mul_ps(x[0], y[2]), _mm256_mul_ps(y[0], x[2]));
    const __m256 w = _mm256_sub_ps(_mm256_mul_ps(x[1], y[0]), _mm256_mul_ps(y[1], x[0]));
    const __m256 lowest = _mm256_min_ps(_mm256_min_ps(u, v), w);
    const __m256 highest = _mm256_max_ps(_mm256_max_ps(u, v), w);
    const __m256 nearer = _mm256_min_ps(highest, _mm256_xor_ps(lowest, sign));
    __m256 across = _mm256_setzero_ps();
    for (int k = 0; k < 3; ++k) {
        const __m256 reach =
            _mm256_max_ps(_mm256_andnot_ps(sign, x[k]), _mm256_andnot_ps(sign, y[k]));
        across = k == 0 ? reach : _mm256_max_ps(across, reach);
    }
    const __m256 sum =
        _mm256_add_ps(_mm256_add_ps(_mm256_andnot_ps(sign, u), _mm256_andnot_ps(sign, v)),
                      _mm256_andnot_ps(sign, w));
    const __m256 magnitude =
        _mm256_set_m128(_mm_set1_ps(next.magnitude), _mm_set1_ps(first.magnitude));
    const __m256 delta = _mm256_mul_ps(_mm256_load_ps(constantRows.delta),
                                       _mm256_add_ps(magnitude, _mm256_broadcast_ps(&ray.reach)));
    const __m256 error = _mm256_add_ps(
        _mm256_add_ps(
            _mm256_mul_ps(_mm256_mul_ps(_mm256_load_ps(constantRows.four), delta), _mm256_add_ps(across, delta)),
            _mm256_mul_ps(_mm256_load_ps(constantRows.sixEps), _mm256_mul_ps(across, across))),
        _mm256_load_ps(constantRows.least));
    const __m256 margin = _mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(constantRows.relative), sum),
                                        _mm256_mul_ps(_mm256_load_ps(constantRows.errorWeight), error));
    out.outside = _mm256_cmp_ps(nearer, margin, _CMP_GT_OS);
    for (int k = 0; k < 3; ++k)
        out.cz[k] = cz[k];
    out.u = u;
    out.v = v;
    out.w = w;
    out.sum = sum;
    out.delta = delta;
    out.error = error;
}

// candidates' operations in the same order on eight lanes (no fused
// multiply-add, so that every lane rounds as there); the range's far end of
// the second packet's lanes is left to SecondPacket::candidates.
[[gnu::target("avx2")]] inline int QxTriangleBvh::candidatesAvx2(const Packet& first,
                                                                 const Packet& next, const Ray& ray,
                                                                 float bound,
                                                                 SecondPacket& second) {
    second.lanes = static_cast<int>(next.lanes);
    second.unfiltered = static_cast<int>(next.unfiltered);
    if (!ray.filter) {
        second.missed = 0;
        second.certain = 0;
        second.farEnd = _mm_setzero_ps();
        second.scale = _mm_setzero_ps();
        return static_cast<int>(first.lanes);
    }
    EightLaneEdges e;
    edgesAvx2(first, next, ray, e);
    if (((second.lanes << 4 | static_cast<int>(first.lanes)) & ~_mm256_movemask_ps(e.outside)) ==
        0) {
        // The ray passes outside every triangle of both: the range drops
        // nothing more (the lanes never filtered stay either way).
        second.missed = 15;
        second.certain = 0;
        second.farEnd = _mm_setzero_ps();
        second.scale = _mm_setzero_ps();
        return static_cast<int>(first.lanes & first.unfiltered);
    }
    const __m256 sign = _mm256_set1_ps(-0.0f);
    const __m256* const cz = e.cz;
    const __m256 &u = e.u, &v = e.v, &w = e.w, &sum = e.sum, &delta = e.delta, &error = e.error,
                 &outside = e.outside;
    const __m256 sz = _mm256_broadcast_ps(&ray.shear[2]);
    const __m256 o2 = _mm256_broadcast_ps(&ray.origin[2]);
    __m256 z[3], along = _mm256_setzero_ps();
    for (int k = 0; k < 3; ++k) {
        z[k] = _mm256_mul_ps(sz, _mm256_sub_ps(cz[k], o2));
        along = _mm256_max_ps(along, _mm256_andnot_ps(sign, z[k]));
    }
    const __m256 det = _mm256_add_ps(_mm256_add_ps(u, v), w);
    const __m256 edet = _mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(constantRows.three), error),
                                      _mm256_mul_ps(_mm256_load_ps(constantRows.twoEps), sum));
    const __m256 size = _mm256_andnot_ps(sign, det);
    const __m256 certain = _mm256_cmp_ps(size, _mm256_add_ps(edet, edet), _CMP_GT_OS);
    const __m256 flip = _mm256_and_ps(det, sign);
    const __m256 tdet =
        _mm256_xor_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(u, z[0]), _mm256_mul_ps(v, z[1])),
                                    _mm256_mul_ps(w, z[2])),
                      flip);
    const __m256 ez = _mm256_add_ps(_mm256_mul_ps(delta, _mm256_andnot_ps(sign, sz)),
                                    _mm256_mul_ps(_mm256_load_ps(constantRows.threeEps), along));
    const __m256 et = _mm256_add_ps(
        _mm256_add_ps(
            _mm256_mul_ps(_mm256_add_ps(sum, _mm256_mul_ps(_mm256_load_ps(constantRows.three), error)), ez),
            _mm256_mul_ps(_mm256_mul_ps(_mm256_load_ps(constantRows.three), error), along)),
        _mm256_mul_ps(_mm256_load_ps(constantRows.fourEps), _mm256_mul_ps(sum, along)));
    const __m256 et2 = _mm256_add_ps(et, et);
    const __m256 behind = _mm256_cmp_ps(_mm256_add_ps(tdet, et2), _mm256_setzero_ps(), _CMP_LT_OS);
    const __m256 far = _mm256_sub_ps(tdet, et2);
    const __m256 scale = _mm256_add_ps(size, edet);
    const int sure = _mm256_movemask_ps(certain);
    const int missed =
        _mm256_movemask_ps(_mm256_or_ps(outside, _mm256_and_ps(certain, behind)));
    second.farEnd = _mm256_extractf128_ps(far, 1);
    second.scale = _mm256_extractf128_ps(scale, 1);
    second.missed = missed >> 4;
    second.certain = sure >> 4;
    const int beyond = _mm_movemask_ps(
        _mm_cmpgt_ps(_mm256_castps256_ps128(far),
                     _mm_mul_ps(_mm_set1_ps(bound), _mm256_castps256_ps128(scale))));
    const int lanes = static_cast<int>(first.lanes);
    return (lanes & ~((missed & 15) | (sure & beyond))) |
           (lanes & static_cast<int>(first.unfiltered));
}

// candidatesWithin<false>'s operations in the same order on eight lanes.
[[gnu::target("avx2")]] inline int QxTriangleBvh::candidatesOutsideAvx2(const Packet& first,
                                                                        const Packet& next,
                                                                        const Ray& ray,
                                                                        int& second) {
    if (!ray.filter) {
        second = static_cast<int>(next.lanes);
        return static_cast<int>(first.lanes);
    }
    EightLaneEdges e;
    edgesAvx2(first, next, ray, e);
    const int missed = _mm256_movemask_ps(e.outside);
    const int nextLanes = static_cast<int>(next.lanes);
    second = (nextLanes & ~(missed >> 4)) | (nextLanes & static_cast<int>(next.unfiltered));
    const int lanes = static_cast<int>(first.lanes);
    return (lanes & ~(missed & 15)) | (lanes & static_cast<int>(first.unfiltered));
}
