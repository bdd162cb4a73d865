// The triangle hierarchy's build: binned SAH on a binary tree (large
// ranges partitioned and subtrees built on the team), collapsed into
// eight-wide nodes, then the leaves' triangles packed four to a packet.
#include "render/accel/QxTriangleBvh.h"

#include "geometry/QxCpuFeatures.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxUninitialisedVector.h"
#include "render/accel/QxTriangleBvhFloatLanes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using qx_micro_bvh::floatBelow4;
using qx_micro_bvh::select;

constexpr int microBvhBins = 12;
constexpr std::size_t microBvhLeafSize = 4;
// Past this depth nodes are split at the median, so no path of the binary
// tree is longer than 40 + 32 nodes; an eight-wide node pushes at most eight
// entries and takes one, so the walk's stack of 512 always suffices.
constexpr int microBvhSahDepth = 40;
// Relative traversal cost of one node against one packet of four
// triangles; leaves cost by whole packets, so that the build fills them.
constexpr double microBvhNodeCost = 2.0;
// A leaf that the costs favour holds one packet: a second one in its own
// slot, with a box of its own, is dropped by the box test more often than
// the packet filter would drop its lanes.
constexpr std::size_t microBvhLargestLeaf = microBvhLeafSize;
// Packets of four holding n triangles.
constexpr std::uint32_t microBvhPackets(std::uint32_t n) {
    return (n + 3) / 4;
}
// The hit test accepts barycentric weights down to -5e-6; boxes grow by far
// more than that share of their triangle's extent, plus the rounding of the
// coordinates.
constexpr double microBvhRelativePad = 1e-4;
constexpr double microBvhMagnitudePad = 1e-6;
// Ranges at least this large hand their left half to a task of its own.
constexpr std::size_t microBvhTaskItems = 4096;
// Ranges at least this large bin their items in parallel pieces.
constexpr std::size_t microBvhParallelBinItems = 65536;
// Ranges at least this large, and holding twice a thread's share of all
// items or more (so that the ranges being split leave threads idle), are
// partitioned by blocks on the team.
constexpr std::size_t microBvhParallelPartitionItems = 65536;

// A float box during the build: x, y, z in lanes 0 to 2.
struct MicroBvhBox {
    __m128 low = _mm_set1_ps(std::numeric_limits<float>::infinity());
    __m128 high = _mm_set1_ps(-std::numeric_limits<float>::infinity());

    void grow(__m128 l, __m128 h) {
        low = _mm_min_ps(low, l);
        high = _mm_max_ps(high, h);
    }
    void grow(const MicroBvhBox& b) { grow(b.low, b.high); }
    float halfArea() const {
        alignas(16) float e[4];
        _mm_store_ps(e, _mm_sub_ps(high, low));
        if (!(e[0] >= 0.0f))
            return 0.0f;
        return e[0] * e[1] + e[1] * e[2] + e[2] * e[0];
    }
};

// A triangle's padded box during the build (lane 3 of low holds the
// triangle's index); low + high is twice its centroid.
struct alignas(32) MicroBvhItem {
    __m128 low, high;

    std::uint32_t triangle() const {
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(_mm_castps_si128(low), 12)));
    }
    __m128 centroid() const { return _mm_add_ps(low, high); }
};

// The triangle's box padded in double and rounded outward to float: x and y
// in one register, z in another, and no branches (the rounding directions
// are anyone's guess). Low lane 3 holds the index, high lane 3 zero.
MicroBvhItem microBvhItem(const QxTriangleBvh::Triangle& t, std::uint32_t index) {
    const __m128 a = _mm_loadu_ps(t.corners), b = _mm_loadu_ps(t.corners + 3);
    const __m128 c = _mm_setr_ps(t.corners[6], t.corners[7], t.corners[8], 0.0f);
    const __m128 low = _mm_min_ps(_mm_min_ps(a, b), c), high = _mm_max_ps(_mm_max_ps(a, b), c);
    const __m128d lowXy = _mm_cvtps_pd(low), lowZ = _mm_cvtps_pd(_mm_movehl_ps(low, low));
    const __m128d highXy = _mm_cvtps_pd(high), highZ = _mm_cvtps_pd(_mm_movehl_ps(high, high));
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d extentXy = _mm_sub_pd(highXy, lowXy);
    const __m128d extent = _mm_max_sd(_mm_max_sd(extentXy, _mm_unpackhi_pd(extentXy, extentXy)),
                                      _mm_sub_sd(highZ, lowZ));
    const __m128d sizeXy = _mm_max_pd(_mm_andnot_pd(sign, lowXy), _mm_andnot_pd(sign, highXy));
    const __m128d magnitude =
        _mm_max_sd(_mm_max_sd(sizeXy, _mm_unpackhi_pd(sizeXy, sizeXy)),
                   _mm_max_sd(_mm_andnot_pd(sign, lowZ), _mm_andnot_pd(sign, highZ)));
    const __m128d pad = _mm_set1_pd(microBvhRelativePad * _mm_cvtsd_f64(extent) +
                                    microBvhMagnitudePad * _mm_cvtsd_f64(magnitude) + 1e-12);
    const __m128d lowXyPad = _mm_sub_pd(lowXy, pad), lowZPad = _mm_sub_pd(lowZ, pad);
    const __m128d highXyPad = _mm_add_pd(highXy, pad), highZPad = _mm_add_pd(highZ, pad);
    // Rounded to nearest, then a step outward where that went inward.
    const __m128 l = _mm_movelh_ps(_mm_cvtpd_ps(lowXyPad), _mm_cvtpd_ps(lowZPad));
    const __m128 h = _mm_movelh_ps(_mm_cvtpd_ps(highXyPad), _mm_cvtpd_ps(highZPad));
    const auto lanes = [](__m128d xy, __m128d z) {
        return _mm_shuffle_ps(_mm_castpd_ps(xy), _mm_castpd_ps(z), _MM_SHUFFLE(0, 0, 2, 0));
    };
    const __m128 lowIn = lanes(_mm_cmpgt_pd(_mm_cvtps_pd(l), lowXyPad),
                               _mm_cmpgt_pd(_mm_cvtps_pd(_mm_movehl_ps(l, l)), lowZPad));
    const __m128 highIn = lanes(_mm_cmplt_pd(_mm_cvtps_pd(h), highXyPad),
                                _mm_cmplt_pd(_mm_cvtps_pd(_mm_movehl_ps(h, h)), highZPad));
    const __m128 negate = _mm_set1_ps(-0.0f);
    const __m128 lo = select(lowIn, floatBelow4(l), l);
    const __m128 hi = select(highIn, _mm_xor_ps(negate, floatBelow4(_mm_xor_ps(negate, h))), h);
    const __m128 box = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 lane3 =
        _mm_castsi128_ps(_mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(index)), 12));
    return {_mm_or_ps(_mm_and_ps(box, lo), lane3), _mm_and_ps(box, hi)};
}

// The build's work arrays: written in full before they are read, so left
// uninitialised, and their large blocks kept for the next build.
using MicroBvhItems = QxUninitialisedVector<MicroBvhItem>;

// A node of the binary tree the build makes first.
struct MicroBvhBinaryNode {
    float low[3], high[3];
    // Inner node: children; leaf: first item (left) and count.
    std::uint32_t left, right;
    // Triangles of a leaf, 0 for an inner node.
    std::uint32_t count;

    float halfArea() const {
        const float x = high[0] - low[0], y = high[1] - low[1], z = high[2] - low[2];
        return x * y + y * z + z * x;
    }
};
using MicroBvhBinaryNodes = QxUninitialisedVector<MicroBvhBinaryNode>;

// Relative cost of one eight-wide node against one packet, for the collapse.
constexpr float microBvhWideNodeCost = 1.0f;

// The collapse's costs of a binary node's subtree, worked out as the build
// finishes the node: cost[i - 1] is the least surface-area cost of the
// subtree as at most i slots of a wide node (each slot a leaf or a wide
// node of its own), times the node's half area.
struct MicroBvhSlotCosts {
    float cost[QxTriangleBvh::width];
    // For i >= 2 slots: the slots of the left child (the rest go right), or
    // 0 when i - 1 slots do as well. split[0]: the left child's slots in the
    // subtree's own wide node.
    std::uint8_t split[QxTriangleBvh::width];
    // The subtree's run of items, and whether it is best one leaf.
    std::uint32_t first, count;
    bool leaf;
};
using MicroBvhSlotCostArray = QxUninitialisedVector<MicroBvhSlotCosts>;

// The bins of an item's centroid on the three axes.
__m128i microBvhBin(const MicroBvhItem& item, __m128 origin, __m128 scale) {
    const __m128 top = _mm_set1_ps(static_cast<float>(microBvhBins - 1));
    return _mm_cvttps_epi32(_mm_min_ps(
        _mm_max_ps(_mm_mul_ps(_mm_sub_ps(item.centroid(), origin), scale), _mm_setzero_ps()), top));
}

// Bins of one pass over items: per axis, the boxes and counts of the items
// whose centroids fall in each bin.
struct MicroBvhBins {
    MicroBvhBox boxes[3][microBvhBins];
    std::uint32_t counts[3][microBvhBins] = {};

    void add(const MicroBvhItem* items, std::size_t count, __m128 origin, __m128 scale) {
        if (count < 64) {
            for (std::size_t i = 0; i < count; ++i)
                put(items[i], origin, scale);
            return;
        }
        // Neighbouring items often share a bin: alternate ones go to a second
        // set, so that a bin's update need not wait for the one before.
        MicroBvhBins other;
        std::size_t i = 0;
        for (; i + 1 < count; i += 2) {
            put(items[i], origin, scale);
            other.put(items[i + 1], origin, scale);
        }
        if (i < count)
            put(items[i], origin, scale);
        merge(other);
    }
    void put(const MicroBvhItem& item, __m128 origin, __m128 scale) {
        alignas(16) std::int32_t b[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(b), microBvhBin(item, origin, scale));
        for (int k = 0; k < 3; ++k) {
            boxes[k][b[k]].grow(item.low, item.high);
            ++counts[k][b[k]];
        }
    }
    void merge(const MicroBvhBins& other) {
        for (int k = 0; k < 3; ++k)
            for (int b = 0; b < microBvhBins; ++b) {
                boxes[k][b].grow(other.boxes[k][b]);
                counts[k][b] += other.counts[k][b];
            }
    }
};

// Whether an item's centroid falls left of a split: in bin at most bin on
// the axis.
struct MicroBvhSide {
    int axis;
    float low, factor;
    int bin;

    bool operator()(const MicroBvhItem& item) const {
        alignas(16) float c[4];
        _mm_store_ps(c, item.centroid());
        const float f = std::min(std::max((c[axis] - low) * factor, 0.0f),
                                 static_cast<float>(microBvhBins - 1));
        return static_cast<int>(f) <= bin;
    }
};

// A box as plain floats, for a task to carry: a task's storage need not be
// aligned for the registers.
struct MicroBvhStoredBox {
    float low[4], high[4];

    explicit MicroBvhStoredBox(const MicroBvhBox& box) {
        _mm_storeu_ps(low, box.low);
        _mm_storeu_ps(high, box.high);
    }
    MicroBvhBox box() const {
        MicroBvhBox b;
        b.low = _mm_loadu_ps(low);
        b.high = _mm_loadu_ps(high);
        return b;
    }
};

class MicroBvhBuilder {
public:
    // team: the threads the build may use (1: plain recursion, no tasks);
    // tasks: the group spawn hands the large ranges' left halves to (with a
    // team of more than one thread).
    MicroBvhBuilder(MicroBvhItems& items, MicroBvhBinaryNodes& nodes, MicroBvhSlotCostArray& costs,
                    int team, QxParallelFor::TaskGroup* tasks)
        : items(items), nodes(nodes), costs(costs), team(tasks != nullptr ? team : 1),
          tasks(tasks), total(items.size()) {}

    // The tree over [begin, end) into link. On a team the left halves of
    // large ranges go to tasks of the group and the right halves are taken
    // on, and no task waits for its subtrees, so that no thread holds a
    // finished range while others build below it. Those ranges' nodes get
    // their slot costs from finishCosts once the group is done. bounds and
    // centroids: the boxes and the centroids (doubled) of the range's items.
    void spawn(std::size_t begin, std::size_t end, int depth, MicroBvhBox bounds,
               MicroBvhBox centroids, std::uint32_t* link) {
        while (team > 1 && end - begin >= microBvhTaskItems) {
            const std::uint32_t self = open(bounds, next.fetch_add(1, std::memory_order_relaxed));
            *link = self;
            std::size_t middle = begin;
            MicroBvhBox halves[2][2];
            if (!chooseSplit(begin, end, depth, bounds, centroids, middle, halves)) {
                makeLeaf(self, begin, end - begin);
                return;
            }
            nodes[self].count = 0;
            costs[self].first = static_cast<std::uint32_t>(begin);
            costs[self].count = static_cast<std::uint32_t>(end - begin);
            std::uint32_t* const left = &nodes[self].left;
            const MicroBvhStoredBox leftBounds(halves[0][0]), leftCentroids(halves[0][1]);
            tasks->run([this, begin, middle, depth, leftBounds, leftCentroids, left] {
                spawn(begin, middle, depth + 1, leftBounds.box(), leftCentroids.box(), left);
            });
            begin = middle;
            ++depth;
            bounds = halves[1][0];
            centroids = halves[1][1];
            link = &nodes[self].right;
        }
        // A subtree over count items has at most 2 count - 1 nodes: one
        // block of numbers for them all, so that the threads do not take
        // turns at the counter for every node.
        std::uint32_t id =
            next.fetch_add(static_cast<std::uint32_t>(2 * (end - begin) - 1), std::memory_order_relaxed);
        *link = build(begin, end, depth, bounds, centroids, id);
    }

    // The slot costs of the nodes spawn left without, below b.
    void finishCosts(std::uint32_t b) {
        if (nodes[b].count != 0 || costs[b].count < microBvhTaskItems)
            return;
        finishCosts(nodes[b].left);
        finishCosts(nodes[b].right);
        innerCosts(b);
    }

    // The subtree over [begin, end) on the calling thread, slot costs and
    // all, its nodes numbered from id on.
    std::uint32_t build(std::size_t begin, std::size_t end, int depth, const MicroBvhBox& bounds,
                        const MicroBvhBox& centroids, std::uint32_t& id) {
        const std::uint32_t self = open(bounds, id++);
        const std::size_t count = end - begin;
        std::size_t middle = begin;
        MicroBvhBox halves[2][2];
        if (count > microBvhLeafSize &&
            chooseSplit(begin, end, depth, bounds, centroids, middle, halves)) {
            const std::uint32_t left =
                build(begin, middle, depth + 1, halves[0][0], halves[0][1], id);
            const std::uint32_t right = build(middle, end, depth + 1, halves[1][0], halves[1][1], id);
            nodes[self].left = left;
            nodes[self].right = right;
            nodes[self].count = 0;
            innerCosts(self);
            return self;
        }
        makeLeaf(self, begin, count);
        return self;
    }

    // The node numbers taken (some blocks' ends left unused).
    std::uint32_t getNodeCount() const { return next.load(); }

private:
    // Node self, with the given box.
    std::uint32_t open(const MicroBvhBox& bounds, std::uint32_t self) {
        MicroBvhBinaryNode& node = nodes[self];
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, bounds.low);
        _mm_store_ps(h, bounds.high);
        for (int k = 0; k < 3; ++k) {
            node.low[k] = l[k];
            node.high[k] = h[k];
        }
        return self;
    }

    // Node self as the leaf of the count items from begin.
    void makeLeaf(std::uint32_t self, std::size_t begin, std::size_t count) {
        nodes[self].left = static_cast<std::uint32_t>(begin);
        nodes[self].right = 0;
        nodes[self].count = static_cast<std::uint32_t>(count);
        MicroBvhSlotCosts& c = costs[self];
        const float leafCost =
            nodes[self].halfArea() * static_cast<float>(microBvhPackets(nodes[self].count));
        std::fill(c.cost, c.cost + QxTriangleBvh::width, leafCost);
        std::fill(c.split, c.split + QxTriangleBvh::width, std::uint8_t{0});
        c.first = nodes[self].left;
        c.count = nodes[self].count;
        c.leaf = true;
    }

    // The slot costs of inner node self from its children's (the dynamic
    // programme of a wide collapse: each count of slots shared out between
    // the two children at least cost).
    void innerCosts(std::uint32_t self) {
        constexpr int width = QxTriangleBvh::width;
        const MicroBvhSlotCosts& l = costs[nodes[self].left];
        const MicroBvhSlotCosts& r = costs[nodes[self].right];
        MicroBvhSlotCosts& c = costs[self];
        float shared[width + 1];
        std::uint8_t left[width + 1];
        for (int i = 2; i <= width; ++i) {
            shared[i] = std::numeric_limits<float>::infinity();
            left[i] = 1;
            for (int k = 1; k < i; ++k) {
                const float cost = l.cost[k - 1] + r.cost[i - k - 1];
                if (cost < shared[i]) {
                    shared[i] = cost;
                    left[i] = static_cast<std::uint8_t>(k);
                }
            }
        }
        const float area = nodes[self].halfArea();
        c.first = l.first;
        c.count = l.count + r.count;
        const float wide = microBvhWideNodeCost * area + shared[width];
        const float asLeaf = c.count <= microBvhLargestLeaf
                                 ? area * static_cast<float>(microBvhPackets(c.count))
                                 : std::numeric_limits<float>::infinity();
        c.leaf = asLeaf <= wide;
        c.cost[0] = std::min(asLeaf, wide);
        c.split[0] = left[width];
        for (int i = 2; i <= width; ++i) {
            const bool better = shared[i] < c.cost[i - 2];
            c.cost[i - 1] = better ? shared[i] : c.cost[i - 2];
            c.split[i - 1] = better ? left[i] : std::uint8_t{0};
        }
    }

    // The split of [begin, end) into [begin, middle) and [middle, end), items
    // partitioned, and the boxes and centroid boxes of both halves; false
    // for a leaf.
    bool chooseSplit(std::size_t begin, std::size_t end, int depth, const MicroBvhBox& bounds,
                     const MicroBvhBox& centroids, std::size_t& middle, MicroBvhBox halves[2][2]) {
        const std::size_t count = end - begin;
        alignas(16) float cl[4], ch[4];
        _mm_store_ps(cl, centroids.low);
        _mm_store_ps(ch, centroids.high);
        int widest = 0;
        for (int k = 1; k < 3; ++k)
            if (ch[k] - cl[k] > ch[widest] - cl[widest])
                widest = k;
        const bool allTogether = !(ch[widest] > cl[widest]);
        if (depth >= microBvhSahDepth || allTogether) {
            // Median split: always halves, whatever the geometry.
            middle = begin + count / 2;
            std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                             items.begin() + static_cast<std::ptrdiff_t>(middle),
                             items.begin() + static_cast<std::ptrdiff_t>(end),
                             [axis = widest](const MicroBvhItem& a, const MicroBvhItem& b) {
                                 alignas(16) float ca[4], cb[4];
                                 _mm_store_ps(ca, a.centroid());
                                 _mm_store_ps(cb, b.centroid());
                                 return ca[axis] < cb[axis] ||
                                        (ca[axis] == cb[axis] && a.triangle() < b.triangle());
                             });
            const bool split = count > 65535 || !allTogether || depth >= microBvhSahDepth;
            if (split)
                measure(begin, middle, halves[0]), measure(middle, end, halves[1]);
            return split;
        }
        // All three axes binned in one pass over the items (large ranges in
        // parallel pieces).
        alignas(16) float sc[4];
        for (int k = 0; k < 3; ++k) {
            const float width = ch[k] - cl[k];
            // Just under microBvhBins per width, so the far end stays in the
            // last bin.
            sc[k] = width > 0.0f ? microBvhBins * 0.99999f / width : 0.0f;
        }
        sc[3] = 0.0f;
        const __m128 scale = _mm_load_ps(sc);
        MicroBvhBins bins;
        if (count >= microBvhParallelBinItems) {
            constexpr int pieces = 16;
            std::array<MicroBvhBins, pieces> parts;
            const __m128 origin = centroids.low;
            QxParallelFor::eachOnTeam(team, pieces, [&](int piece) {
                const std::size_t from = begin + count * static_cast<std::size_t>(piece) / pieces;
                const std::size_t to = begin + count * static_cast<std::size_t>(piece + 1) / pieces;
                parts[static_cast<std::size_t>(piece)].add(items.data() + from, to - from, origin,
                                                           scale);
            });
            for (const MicroBvhBins& part : parts)
                bins.merge(part);
        } else {
            bins.add(items.data() + begin, count, centroids.low, scale);
        }
        float bestCost = std::numeric_limits<float>::infinity();
        int bestAxis = -1;
        int bestBin = 0;
        for (int k = 0; k < 3; ++k) {
            if (!(sc[k] > 0.0f))
                continue;
            // Right-hand sweep, then the left-hand sweep with the costs.
            std::array<float, microBvhBins> rightArea{};
            std::array<std::uint32_t, microBvhBins> rightCount{};
            MicroBvhBox right;
            std::uint32_t rightN = 0;
            for (int b = microBvhBins - 1; b > 0; --b) {
                right.grow(bins.boxes[k][b]);
                rightN += bins.counts[k][b];
                rightArea[static_cast<std::size_t>(b)] = right.halfArea();
                rightCount[static_cast<std::size_t>(b)] = rightN;
            }
            MicroBvhBox left;
            std::uint32_t leftN = 0;
            for (int b = 0; b + 1 < microBvhBins; ++b) {
                left.grow(bins.boxes[k][b]);
                leftN += bins.counts[k][b];
                const std::uint32_t rn = rightCount[static_cast<std::size_t>(b + 1)];
                if (leftN == 0 || rn == 0)
                    continue;
                const float cost = left.halfArea() * static_cast<float>(microBvhPackets(leftN)) +
                                   rightArea[static_cast<std::size_t>(b + 1)] *
                                       static_cast<float>(microBvhPackets(rn));
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = k;
                    bestBin = b;
                }
            }
        }
        const double area = bounds.halfArea();
        const double leafCost =
            static_cast<double>(microBvhPackets(static_cast<std::uint32_t>(count)));
        const double splitCost = area > 0.0 ? microBvhNodeCost + bestCost / area
                                            : std::numeric_limits<double>::infinity();
        if (bestAxis < 0 || (splitCost >= leafCost && count <= microBvhLargestLeaf))
            return false;
        const MicroBvhSide inLeft{bestAxis, cl[bestAxis], sc[bestAxis], bestBin};
        if (team > 1 && count >= microBvhParallelPartitionItems &&
            count * static_cast<std::size_t>(team) >= 2 * total &&
            partitionInParallel(begin, end, inLeft, middle, halves))
            return middle > begin && middle < end;
        // In place, measuring both halves on the way.
        MicroBvhItem* first = items.data() + begin;
        MicroBvhItem* last = items.data() + end;
        for (;;) {
            while (first != last && inLeft(*first)) {
                halves[0][0].grow(first->low, first->high);
                halves[0][1].grow(first->centroid(), first->centroid());
                ++first;
            }
            while (first != last && !inLeft(*(last - 1))) {
                --last;
                halves[1][0].grow(last->low, last->high);
                halves[1][1].grow(last->centroid(), last->centroid());
            }
            if (first == last)
                break;
            --last;
            std::swap(*first, *last);
            halves[1][0].grow(last->low, last->high);
            halves[1][1].grow(last->centroid(), last->centroid());
        }
        middle = static_cast<std::size_t>(first - items.data());
        return middle > begin && middle < end;
    }

    // [begin, end) partitioned by blocks on the team, as the loop in
    // chooseSplit leaves it: that loop swaps the k-th item of [begin,
    // middle) that belongs right with the k-th item of [middle, end),
    // counted from the end, that belongs left. The halves' boxes are unions
    // of the blocks' (minima and maxima, the same in any order); false,
    // nothing moved, when a box or centroid holds a NaN, whose minima do
    // depend on the order.
    [[gnu::noinline]] bool partitionInParallel(std::size_t begin, std::size_t end,
                                               const MicroBvhSide& inLeft, std::size_t& middle,
                                               MicroBvhBox halves[2][2]) {
        struct Block {
            std::size_t from, to;
            // Items that belong left, then the misplaced ones of the part
            // in [begin, middle) and of the part in [middle, end), their
            // first rank, and the place of the first one's partner.
            std::size_t left, misplacedLeft, misplacedRight, rankLeft, rankRight, partner;
            // The place below which the next part's partners lie.
            std::size_t floor;
            MicroBvhBox boxes[2][2];
            bool finite;
        };
        constexpr int maxBlocks = 32;
        std::array<Block, maxBlocks> blocks;
        const std::size_t count = end - begin;
        const int total = static_cast<int>(std::clamp<std::size_t>(
            count / 8192, 2, std::min<std::size_t>(maxBlocks, 4 * static_cast<std::size_t>(team))));
        for (int b = 0; b < total; ++b) {
            Block& block = blocks[static_cast<std::size_t>(b)];
            block.from = begin + count * static_cast<std::size_t>(b) / static_cast<std::size_t>(total);
            block.to =
                begin + count * static_cast<std::size_t>(b + 1) / static_cast<std::size_t>(total);
        }
        QxParallelFor::eachOnTeam(team, total, [&](int b) {
            // In registers, without branches (the sides of neighbouring
            // items are anyone's guess).
            Block& mine = blocks[static_cast<std::size_t>(b)];
            const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
            const __m128 negInf = _mm_set1_ps(-std::numeric_limits<float>::infinity());
            __m128 low[2][2], high[2][2];
            for (int h = 0; h < 2; ++h)
                for (int k = 0; k < 2; ++k)
                    low[h][k] = inf, high[h][k] = negInf;
            std::size_t left = 0;
            __m128 nan = _mm_setzero_ps();
            for (std::size_t i = mine.from; i < mine.to; ++i) {
                const MicroBvhItem& item = items[i];
                const __m128 c = item.centroid();
                nan = _mm_or_ps(nan, _mm_or_ps(_mm_cmpunord_ps(item.low, item.high),
                                               _mm_cmpunord_ps(c, c)));
                const int l = inLeft(item) ? 1 : 0;
                left += static_cast<std::size_t>(l);
                const __m128 m = _mm_castsi128_ps(_mm_set1_epi32(-l));
                low[0][0] = _mm_min_ps(low[0][0], select(m, item.low, inf));
                high[0][0] = _mm_max_ps(high[0][0], select(m, item.high, negInf));
                low[0][1] = _mm_min_ps(low[0][1], select(m, c, inf));
                high[0][1] = _mm_max_ps(high[0][1], select(m, c, negInf));
                low[1][0] = _mm_min_ps(low[1][0], select(m, inf, item.low));
                high[1][0] = _mm_max_ps(high[1][0], select(m, negInf, item.high));
                low[1][1] = _mm_min_ps(low[1][1], select(m, inf, c));
                high[1][1] = _mm_max_ps(high[1][1], select(m, negInf, c));
            }
            for (int h = 0; h < 2; ++h)
                for (int k = 0; k < 2; ++k)
                    mine.boxes[h][k].grow(low[h][k], high[h][k]);
            mine.left = left;
            mine.finite = (_mm_movemask_ps(nan) & 7) == 0;
        });
        std::size_t lefts = 0;
        for (int b = 0; b < total; ++b) {
            const Block& block = blocks[static_cast<std::size_t>(b)];
            if (!block.finite)
                return false;
            lefts += block.left;
        }
        middle = begin + lefts;
        for (int b = 0; b < total; ++b)
            for (int h = 0; h < 2; ++h)
                for (int k = 0; k < 2; ++k)
                    halves[h][k].grow(blocks[static_cast<std::size_t>(b)].boxes[h][k]);
        // The misplaced items of each block's parts and their ranks: from
        // begin on the left, from end on the right.
        std::size_t rank = 0;
        for (int b = 0; b < total; ++b) {
            Block& block = blocks[static_cast<std::size_t>(b)];
            std::size_t leftBeforeMiddle = 0;
            if (block.to <= middle) {
                leftBeforeMiddle = block.left;
            } else if (block.from < middle) {
                for (std::size_t i = block.from; i < middle; ++i)
                    leftBeforeMiddle += inLeft(items[i]) ? 1 : 0;
            }
            const std::size_t beforeMiddle = std::min(block.to, middle) - std::min(block.from, middle);
            block.misplacedLeft = beforeMiddle - leftBeforeMiddle;
            block.misplacedRight = block.left - leftBeforeMiddle;
            block.rankLeft = rank;
            rank += block.misplacedLeft;
        }
        rank = 0;
        for (int b = total - 1; b >= 0; --b) {
            Block& block = blocks[static_cast<std::size_t>(b)];
            block.rankRight = rank;
            rank += block.misplacedRight;
        }
        // The partners of each left part's first misplaced item, found
        // before anything moves, 64 places at a time.
        QxParallelFor::eachOnTeam(team, total, [&](int r) {
            if (blocks[static_cast<std::size_t>(r)].misplacedRight == 0)
                return;
            const Block& right = blocks[static_cast<std::size_t>(r)];
            const std::size_t from = std::max(right.from, middle);
            std::size_t base = right.to;
            std::uint64_t window = 0; // left items at base + bit
            std::size_t seen = right.rankRight;
            for (int b = 0; b < total; ++b) {
                Block& left = blocks[static_cast<std::size_t>(b)];
                if (left.misplacedLeft == 0 || left.rankLeft < right.rankRight ||
                    left.rankLeft >= right.rankRight + right.misplacedRight)
                    continue;
                for (;;) {
                    if (window == 0) {
                        const std::size_t top = base;
                        base = std::max(from, top - std::min<std::size_t>(top, 64));
                        window = leftMask(inLeft, base, top);
                    }
                    const auto found = static_cast<std::size_t>(__builtin_popcountll(window));
                    if (seen + found <= left.rankLeft) {
                        seen += found;
                        window = 0;
                        continue;
                    }
                    for (; seen < left.rankLeft; ++seen)
                        window &= ~highestBit(window);
                    break;
                }
                const std::uint64_t bit = highestBit(window);
                left.partner = base + static_cast<std::size_t>(63 - __builtin_clzll(bit));
                window &= ~bit;
                ++seen;
            }
        });
        // Each left part swaps its misplaced items, first to last, with the
        // left items below its first partner, last to first: no other part
        // reads or writes between that partner and the next part's.
        std::size_t floor = middle;
        for (int b = total - 1; b >= 0; --b) {
            Block& block = blocks[static_cast<std::size_t>(b)];
            if (block.misplacedLeft == 0)
                continue;
            block.floor = floor;
            floor = block.partner + 1;
        }
        QxParallelFor::eachOnTeam(team, total, [&](int b) {
            if (blocks[static_cast<std::size_t>(b)].misplacedLeft == 0)
                return;
            const Block& block = blocks[static_cast<std::size_t>(b)];
            const std::size_t end = std::min(block.to, middle);
            std::size_t base = block.partner + 1;
            std::uint64_t window = 0;
            std::size_t remaining = block.misplacedLeft;
            for (std::size_t i = block.from; remaining > 0; i += 64) {
                const std::size_t to = std::min(end, i + 64);
                std::uint64_t wrong = ~leftMask(inLeft, i, to);
                if (to - i < 64)
                    wrong &= (std::uint64_t{1} << (to - i)) - 1;
                for (; wrong != 0 && remaining > 0; wrong &= wrong - 1, --remaining) {
                    while (window == 0) {
                        const std::size_t top = base;
                        base = std::max(block.floor, top - std::min<std::size_t>(top, 64));
                        window = leftMask(inLeft, base, top);
                    }
                    const std::uint64_t bit = highestBit(window);
                    window &= ~bit;
                    std::swap(items[i + static_cast<std::size_t>(__builtin_ctzll(wrong))],
                              items[base + static_cast<std::size_t>(63 - __builtin_clzll(bit))]);
                }
            }
        });
        return true;
    }

    // Bit i set where item from + i belongs left, for [from, to) of at most
    // 64 items.
    std::uint64_t leftMask(const MicroBvhSide& inLeft, std::size_t from, std::size_t to) const {
        std::uint64_t mask = 0;
        for (std::size_t i = from; i < to; ++i)
            mask |= static_cast<std::uint64_t>(inLeft(items[i]) ? 1 : 0) << (i - from);
        return mask;
    }
    static std::uint64_t highestBit(std::uint64_t mask) {
        return std::uint64_t{1} << (63 - __builtin_clzll(mask));
    }

    // The box and centroid box of [begin, end).
    void measure(std::size_t begin, std::size_t end, MicroBvhBox out[2]) const {
        for (std::size_t i = begin; i < end; ++i) {
            out[0].grow(items[i].low, items[i].high);
            out[1].grow(items[i].centroid(), items[i].centroid());
        }
    }

    MicroBvhItems& items;
    MicroBvhBinaryNodes& nodes;
    MicroBvhSlotCostArray& costs;
    const int team;
    QxParallelFor::TaskGroup* const tasks;
    const std::size_t total;
    std::atomic<std::uint32_t> next{0};
};

// The binary tree collapsed into eight-wide nodes, parents before children,
// as the slot costs chose: each wide node takes the cheapest share of its
// eight slots among its binary descendants, and a subtree of one packet
// that is cheaper as one leaf becomes one.
class MicroBvhCollapse {
public:
    // A wide subtree a collapse with cuts left out: its binary root, the
    // slot of the wide node that points to it, and how many wide nodes
    // that collapse had laid out before it.
    struct Cut {
        std::uint32_t binary, parent;
        int slot;
        std::size_t nodesBefore;
    };
    using Cuts = std::vector<Cut>;

    // With cuts, the wide subtrees below inner slots of fewer than
    // cutItems triangles are listed there in parents-first order instead
    // (their slots' child left 0), to be collapsed on their own.
    MicroBvhCollapse(const MicroBvhBinaryNodes& binary, const MicroBvhSlotCostArray& costs,
                     QxTriangleBvh::NodeArray& wide, Cuts* cuts = nullptr,
                     std::size_t cutItems = 0)
        : binary(binary), costs(costs), wide(wide), cuts(cuts), cutItems(cutItems) {}

    void collapse(std::uint32_t root) {
        if (costs[root].leaf) {
            // A single leaf: a root with one used slot.
            const std::size_t self = emptyNode();
            setSlot(self, 0, root);
            return;
        }
        build(root);
    }

private:
    using Slots = std::array<std::uint32_t, QxTriangleBvh::width>;

    std::size_t emptyNode() {
        QxTriangleBvh::Node node{};
        for (int slot = 0; slot < QxTriangleBvh::width; ++slot) {
            for (int k = 0; k < 3; ++k) {
                node.planes[k][slot] = std::numeric_limits<float>::infinity();
                node.planes[k + 3][slot] = -std::numeric_limits<float>::infinity();
            }
            node.child[slot] = 0;
            node.count[slot] = 0;
        }
        wide.push_back(node);
        return wide.size() - 1;
    }

    void setSlot(std::size_t node, int slot, std::uint32_t b) {
        for (int k = 0; k < 3; ++k) {
            wide[node].planes[k][slot] = binary[b].low[k];
            wide[node].planes[k + 3][slot] = binary[b].high[k];
        }
        if (costs[b].leaf) {
            wide[node].child[slot] = costs[b].first;
            wide[node].count[slot] = static_cast<std::uint16_t>(costs[b].count);
        }
    }

    // The slots subtree b takes when it may have up to i of them.
    void gather(std::uint32_t b, int i, Slots& slots, int& n) const {
        const MicroBvhSlotCosts& c = costs[b];
        while (i > 1 && c.split[i - 1] == 0)
            --i;
        if (i == 1) {
            slots[static_cast<std::size_t>(n++)] = b;
            return;
        }
        const int left = c.split[i - 1];
        gather(binary[b].left, left, slots, n);
        gather(binary[b].right, i - left, slots, n);
    }

    // An inner binary node as a wide node.
    std::size_t build(std::uint32_t b) {
        Slots slots{};
        int n = 0;
        const int left = costs[b].split[0];
        gather(binary[b].left, left, slots, n);
        gather(binary[b].right, QxTriangleBvh::width - left, slots, n);
        const std::size_t self = emptyNode();
        for (int i = 0; i < n; ++i) {
            const std::uint32_t c = slots[static_cast<std::size_t>(i)];
            setSlot(self, i, c);
            if (!costs[c].leaf) {
                if (cuts != nullptr && costs[c].count < cutItems) {
                    cuts->push_back({c, static_cast<std::uint32_t>(self), i, wide.size()});
                    continue;
                }
                const std::size_t child = build(c);
                wide[self].child[i] = static_cast<std::uint32_t>(child);
            }
        }
        return self;
    }

    const MicroBvhBinaryNodes& binary;
    const MicroBvhSlotCostArray& costs;
    QxTriangleBvh::NodeArray& wide;
    Cuts* const cuts;
    const std::size_t cutItems;
};

// MicroBvhCollapse's wide nodes from root, in its order, on a team: the top
// of the tree on the calling thread, the subtrees it cut off each as a piece
// of its own, then all moved into place (the cut subtrees' child
// indices shifted to where they land).
void microBvhCollapseInParallel(const MicroBvhBinaryNodes& binary,
                                const MicroBvhSlotCostArray& costs, std::uint32_t root, int team,
                                QxTriangleBvh::NodeArray& wide) {
    using Node = QxTriangleBvh::Node;
    constexpr int width = QxTriangleBvh::width;
    const std::size_t n = costs[root].count;
    MicroBvhCollapse::Cuts cuts;
    QxTriangleBvh::NodeArray top;
    MicroBvhCollapse(binary, costs, top, &cuts,
                     std::max<std::size_t>(microBvhTaskItems, n / (16 * static_cast<std::size_t>(team))))
        .collapse(root);
    std::vector<QxTriangleBvh::NodeArray> parts(cuts.size());
    const auto cutTotal = static_cast<std::ptrdiff_t>(cuts.size());
    QxParallelFor::eachOnTeam(team, cutTotal, [&](std::ptrdiff_t j) {
        const MicroBvhCollapse::Cut& cut = cuts[static_cast<std::size_t>(j)];
        auto& part = parts[static_cast<std::size_t>(j)];
        part.reserve(costs[cut.binary].count / 8 + 16);
        MicroBvhCollapse(binary, costs, part).collapse(cut.binary);
    });
    // Where the top's nodes and the cut subtrees land: each top node after
    // the subtrees cut before it was laid out.
    std::vector<std::size_t> starts(cuts.size());
    std::vector<std::size_t> places(top.size());
    std::size_t shift = 0;
    std::size_t j = 0;
    for (std::size_t t = 0; t < top.size(); ++t) {
        for (; j < cuts.size() && cuts[j].nodesBefore <= t; ++j) {
            starts[j] = t + shift;
            shift += parts[j].size();
        }
        places[t] = t + shift;
    }
    for (; j < cuts.size(); ++j) {
        starts[j] = top.size() + shift;
        shift += parts[j].size();
    }
    wide.resize(top.size() + shift);
    for (std::size_t t = 0; t < top.size(); ++t) {
        Node& node = top[t];
        for (int slot = 0; slot < width; ++slot)
            if (node.count[slot] == 0 && node.child[slot] != 0)
                node.child[slot] = static_cast<std::uint32_t>(places[node.child[slot]]);
    }
    for (std::size_t k = 0; k < cuts.size(); ++k)
        top[cuts[k].parent].child[cuts[k].slot] = static_cast<std::uint32_t>(starts[k]);
    for (std::size_t t = 0; t < top.size(); ++t)
        wide[places[t]] = top[t];
    QxParallelFor::eachOnTeam(team, cutTotal, [&](std::ptrdiff_t c) {
        const auto& part = parts[static_cast<std::size_t>(c)];
        const auto start = static_cast<std::uint32_t>(starts[static_cast<std::size_t>(c)]);
        Node* const out = wide.data() + start;
        for (std::size_t i = 0; i < part.size(); ++i) {
            out[i] = part[i];
            for (int slot = 0; slot < width; ++slot)
                if (out[i].count[slot] == 0 && out[i].child[slot] != 0)
                    out[i].child[slot] += start;
        }
    });
}

// Lane l of a packet takes triangle t. A sliver (height below 1e-7 of its
// longest edge, or none) is never filtered: its owners' double tests round
// its weights too coarsely for the filter's bound.
void fillLane(QxTriangleBvh::Packet& packet, int lane, const QxTriangleBvh::Triangle& t) {
    const auto l = static_cast<std::size_t>(lane);
    float magnitude = 0.0f;
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            packet.corners[k][j][l] = t.corners[3 * k + j];
            magnitude = std::max(magnitude, std::fabs(t.corners[3 * k + j]));
        }
    }
    packet.payload[l] = t.payload;
    packet.lanes |= 1u << l;
    packet.magnitude = std::max(packet.magnitude, magnitude);
    double e[3][3];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            e[k][j] = static_cast<double>(t.corners[3 * ((k + 1) % 3) + j]) -
                      static_cast<double>(t.corners[3 * k + j]);
    const double n[3] = {e[0][1] * e[2][2] - e[0][2] * e[2][1],
                         e[0][2] * e[2][0] - e[0][0] * e[2][2],
                         e[0][0] * e[2][1] - e[0][1] * e[2][0]};
    double longest = 0.0;
    for (const auto& edge : e)
        longest = std::max(longest, edge[0] * edge[0] + edge[1] * edge[1] + edge[2] * edge[2]);
    const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // area = height * longest edge; the magnitude caps keep it finite.
    if (!(area >= 1e-7 * longest) || !(magnitude < 1e30f))
        packet.unfiltered |= 1u << l;
}

} // namespace

QxTriangleBvh::QxTriangleBvh(const std::vector<Triangle>& source) {
    if (source.empty())
        return;
    const std::size_t n = source.size();
    MicroBvhItems items(n);
    // One team size for the whole build: on a single thread no task starts
    // at all and the subtrees are built as plain recursion.
    const int team = QxParallelTeam::size();
    const bool parallel = team > 1 && n >= static_cast<std::size_t>(QxParallelWork::kCheapItems);
    const int threads = parallel ? team : 1;
    // The items, and the root's box and centroid box by pieces on the way.
    constexpr int pieces = 64;
    std::array<std::array<MicroBvhBox, 2>, pieces> parts;
    QxParallelFor::eachOnTeam(threads, pieces, [&](int piece) {
        const std::size_t from = n * static_cast<std::size_t>(piece) / pieces;
        const std::size_t to = n * static_cast<std::size_t>(piece + 1) / pieces;
        auto& part = parts[static_cast<std::size_t>(piece)];
        for (std::size_t i = from; i < to; ++i) {
            const MicroBvhItem item = microBvhItem(source[i], static_cast<std::uint32_t>(i));
            items[i] = item;
            part[0].grow(item.low, item.high);
            part[1].grow(item.centroid(), item.centroid());
        }
    });
    MicroBvhBox bounds, centroids;
    for (const auto& part : parts) {
        bounds.grow(part[0]);
        centroids.grow(part[1]);
    }
    MicroBvhBinaryNodes binary(2 * n);
    MicroBvhSlotCostArray costs(2 * n);
    std::uint32_t root = 0;
    if (parallel) {
        QxParallelFor::TaskGroup tasks;
        MicroBvhBuilder builder(items, binary, costs, team, &tasks);
        builder.spawn(0, n, 0, bounds, centroids, &root);
        tasks.wait();
        builder.finishCosts(root);
        binary.resize(builder.getNodeCount());
    } else {
        MicroBvhBuilder builder(items, binary, costs, 1, nullptr);
        builder.spawn(0, n, 0, bounds, centroids, &root);
        binary.resize(builder.getNodeCount());
    }
    if (parallel) {
        microBvhCollapseInParallel(binary, costs, root, team, nodes);
    } else {
        nodes.reserve(binary.size() / 2 + 1);
        MicroBvhCollapse(binary, costs, nodes).collapse(root);
        nodes.shrink_to_fit();
    }
    // Each leaf's run of triangles moves to whole packets of its own, in the
    // order the nodes were laid out: runs and packets counted by pieces of
    // the nodes, then numbered on from each piece's start.
    struct Run {
        std::uint32_t begin, packet; // item begin, packet
    };
    QxUninitialisedVector<Run> runs;
    QxUninitialisedVector<std::uint32_t> runCounts;
    constexpr int nodePieces = 64;
    std::array<std::pair<std::size_t, std::uint32_t>, nodePieces + 1> starts{}; // run, packet
    const std::size_t nodeCount = nodes.size();
    const auto nodesOf = [&](int piece) {
        return std::pair(nodeCount * static_cast<std::size_t>(piece) / nodePieces,
                         nodeCount * static_cast<std::size_t>(piece + 1) / nodePieces);
    };
    QxParallelFor::eachOnTeam(threads, nodePieces, [&](int piece) {
        const auto [from, to] = nodesOf(piece);
        std::size_t leaves = 0;
        std::uint32_t pieceCount = 0;
        for (std::size_t i = from; i < to; ++i)
            for (int slot = 0; slot < width; ++slot)
                if (nodes[i].count[slot] != 0) {
                    ++leaves;
                    pieceCount += (nodes[i].count[slot] + 3u) / 4u;
                }
        starts[static_cast<std::size_t>(piece) + 1] = {leaves, pieceCount};
    });
    for (std::size_t piece = 1; piece <= nodePieces; ++piece) {
        starts[piece].first += starts[piece - 1].first;
        starts[piece].second += starts[piece - 1].second;
    }
    runs.resize(starts[nodePieces].first);
    runCounts.resize(starts[nodePieces].first);
    QxParallelFor::eachOnTeam(threads, nodePieces, [&](int piece) {
        const auto [from, to] = nodesOf(piece);
        auto [r, packet] = starts[static_cast<std::size_t>(piece)];
        for (std::size_t i = from; i < to; ++i) {
            Node& node = nodes[i];
            for (int slot = 0; slot < width; ++slot) {
                if (node.count[slot] == 0)
                    continue;
                runs[r] = {node.child[slot], packet};
                runCounts[r++] = node.count[slot];
                node.child[slot] = 4 * packet;
                packet += (node.count[slot] + 3u) / 4u;
            }
        }
    });
    count = n;
    // Left uninitialised: every packet is written in full below.
    packets.resize(starts[nodePieces].second);
    const auto runTotal = static_cast<std::ptrdiff_t>(runs.size());
    QxParallelFor::eachOnTeam(threads, runTotal, [&](std::ptrdiff_t r) {
        // The input triangles come in the leaves' order, scattered over the
        // input: those of a run a few ahead start loading now.
        constexpr std::ptrdiff_t ahead = 4;
        if (r + ahead < runTotal) {
            const auto later = static_cast<std::size_t>(r + ahead);
            for (std::uint32_t j = 0; j < runCounts[later]; ++j) {
                const char* t =
                    reinterpret_cast<const char*>(&source[items[runs[later].begin + j].triangle()]);
                _mm_prefetch(t, _MM_HINT_T0);
                _mm_prefetch(t + sizeof(Triangle) - 1, _MM_HINT_T0);
            }
        }
        const auto [begin, packet] = runs[static_cast<std::size_t>(r)];
        const std::uint32_t length = runCounts[static_cast<std::size_t>(r)];
        for (std::uint32_t p = 0; p < (length + 3u) / 4u; ++p)
            packets[packet + p] = Packet{};
        for (std::uint32_t j = 0; j < length; ++j) {
            const std::size_t i = 4 * static_cast<std::size_t>(packet) + j;
            fillLane(packets[i / 4], static_cast<int>(i % 4), source[items[begin + j].triangle()]);
        }
    });
    unfilteredOnly = std::all_of(packets.begin(), packets.end(),
                                 [](const Packet& p) { return p.unfiltered == p.lanes; });
}

void QxTriangleBvh::fillPacketLane(Packet& packet, int lane, const Triangle& t) {
    fillLane(packet, lane, t);
}

QxTriangleBvh QxTriangleBvh::ofBoxes(const std::vector<Triangle>& boxes) {
    QxTriangleBvh bvh(boxes);
    // Flat, so never filtered; the box test needs every lane's corners to be
    // a box's, which only such a hierarchy guarantees.
    bvh.boxesOnly = bvh.unfilteredOnly;
    return bvh;
}
