/*
 * Builds a four-wide bounding volume tree over triangles and prepares rays for walking it. The
 * constructor makes padded items, lets MicroBvhBuilder sort them into a binary tree, has
 * MicroBvhCollapse merge that tree into wide nodes, and finally copies each leaf's triangles into
 * packets of four lanes. The item order left by the builder must survive until that copy, because
 * leaves refer to ranges of items. Boxes are computed in double and rounded outward when stored as
 * float, so they never shrink.
 */
#include "render/accel/QxMicroTriangleBvh.h"

#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int microBvhBins = 12;
// Ranges up to this size are never split, and such a leaf fits into one packet of four lanes.
constexpr std::size_t microBvhLeafSize = 4;
// Past this depth nodes are split at the median, so no path of the binary
// tree is longer than 40 + 32 nodes; a four-wide node pushes at most four
// entries and takes one, so the walk's stack of 256 always suffices.
constexpr int microBvhSahDepth = 40;
// Relative traversal cost of one node against one triangle test.
constexpr double microBvhNodeCost = 1.0;
// The hit test accepts barycentric weights down to -5e-6; boxes grow by far
// more than that share of their triangle's extent, plus the rounding of the
// coordinates.
constexpr double microBvhRelativePad = 1e-4;
// Taken relative to the largest coordinate, because float rounding grows with the distance from
// the origin.
constexpr double microBvhMagnitudePad = 1e-6;
// Ranges at least this large build their two halves as separate tasks.
constexpr std::size_t microBvhTaskItems = 4096;

// Starts out inverted, low above high, so that the first grow sets both sides.
struct MicroBvhBounds {
    double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max()};
    double high[3] = {std::numeric_limits<double>::lowest(),
                      std::numeric_limits<double>::lowest(),
                      std::numeric_limits<double>::lowest()};

    void grow(const MicroBvhBounds& other) {
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], other.low[k]);
            high[k] = std::max(high[k], other.high[k]);
        }
    }
    void grow(const double p[3]) {
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    // One axis is enough to test, since grow treats all three together.
    bool valid() const { return low[0] <= high[0]; }
    double halfArea() const {
        // An empty box must count as zero here; subtracting its extreme limits would overflow.
        if (!valid())
            return 0.0;
        const double x = high[0] - low[0], y = high[1] - low[1], z = high[2] - low[2];
        return x * y + y * z + z * x;
    }
};

// A triangle's padded box and centroid during the build.
struct MicroBvhItem {
    MicroBvhBounds bounds;
    double centroid[3];
    std::uint32_t triangle;
};

// For an extent of 2 and a largest coordinate of 10, the pad is 1e-4 * 2 + 1e-6 * 10, about
// 2.1e-4. The final 1e-12 gives even a triangle shrunk to a point at the origin a box with some
// thickness.
MicroBvhItem microBvhItem(const QxMicroTriangleBvh::Triangle& t, std::uint32_t index) {
    MicroBvhItem item;
    item.triangle = index;
    MicroBvhBounds raw;
    for (int k = 0; k < 3; ++k) {
        const double p[3] = {t.corners[3 * k], t.corners[3 * k + 1], t.corners[3 * k + 2]};
        raw.grow(p);
    }
    double extent = 0.0, magnitude = 0.0;
    for (int k = 0; k < 3; ++k) {
        extent = std::max(extent, raw.high[k] - raw.low[k]);
        magnitude = std::max({magnitude, std::fabs(raw.low[k]), std::fabs(raw.high[k])});
    }
    const double pad = microBvhRelativePad * extent + microBvhMagnitudePad * magnitude + 1e-12;
    for (int k = 0; k < 3; ++k) {
        item.bounds.low[k] = raw.low[k] - pad;
        item.bounds.high[k] = raw.high[k] + pad;
        // The middle of the unpadded box, not the mean of the corners; it is used only to sort and
        // bin.
        item.centroid[k] = 0.5 * (raw.low[k] + raw.high[k]);
    }
    return item;
}

// A node of the binary tree the build makes first.
struct MicroBvhBinaryNode {
    MicroBvhBounds bounds;
    std::uint32_t left = 0, right = 0;
    std::uint32_t begin = 0;
    // Triangles of a leaf, 0 for an inner node.
    std::uint32_t count = 0;
};

// Builds the binary tree by recursion over ranges of items, which it reorders in place. Halves may
// be built by different threads: each works on its own range and writes only the nodes whose
// numbers it drew from the atomic counter. The nodes vector must therefore be large enough
// beforehand, as growing it would move nodes under other threads.
class MicroBvhBuilder {
public:
    MicroBvhBuilder(std::vector<MicroBvhItem>& items, std::vector<MicroBvhBinaryNode>& nodes)
        : items(items), nodes(nodes) {}

    std::uint32_t build(std::size_t begin, std::size_t end, int depth) {
        // The first call draws 0, so the root is node 0. Relaxed order is enough because only the
        // uniqueness of the number matters.
        const std::uint32_t self = next.fetch_add(1, std::memory_order_relaxed);
        MicroBvhBounds bounds, centroids;
        for (std::size_t i = begin; i < end; ++i) {
            bounds.grow(items[i].bounds);
            centroids.grow(items[i].centroid);
        }
        nodes[self].bounds = bounds;
        const std::size_t count = end - begin;
        std::size_t middle = begin;
        if (count > microBvhLeafSize && chooseSplit(begin, end, depth, bounds, centroids, middle)) {
            std::uint32_t left = 0, right = 0;
            if (count >= microBvhTaskItems) {
#pragma omp task shared(left) firstprivate(begin, middle, depth)
                // left is a local of this call, so the taskwait below must come before it is read
                // and before the call returns.
                left = build(begin, middle, depth + 1);
                right = build(middle, end, depth + 1);
#pragma omp taskwait
            } else {
                left = build(begin, middle, depth + 1);
                right = build(middle, end, depth + 1);
            }
            nodes[self].left = left;
            nodes[self].right = right;
            // A zero count marks an inner node. Leaves never have it, because the constructor
            // stops on empty input and a split leaves no side empty.
            nodes[self].count = 0;
            return self;
        }
        nodes[self].begin = static_cast<std::uint32_t>(begin);
        nodes[self].count = static_cast<std::uint32_t>(count);
        return self;
    }

    std::uint32_t getNodeCount() const { return next.load(); }

private:
    // The split of [begin, end) into [begin, middle) and [middle, end), items
    // partitioned; false for a leaf.
    bool chooseSplit(std::size_t begin, std::size_t end, int depth, const MicroBvhBounds& bounds,
                     const MicroBvhBounds& centroids, std::size_t& middle) {
        const std::size_t count = end - begin;
        int widest = 0;
        for (int k = 1; k < 3; ++k)
            if (centroids.high[k] - centroids.low[k] >
                centroids.high[widest] - centroids.low[widest])
                widest = k;
        // When all centroids coincide, no plane can separate the items, and binning would put them
        // into one bin.
        const bool allTogether = !(centroids.high[widest] > centroids.low[widest]);
        if (depth >= microBvhSahDepth || allTogether) {
            // Median split: always halves, whatever the geometry.
            middle = begin + count / 2;
            std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                             items.begin() + static_cast<std::ptrdiff_t>(middle),
                             items.begin() + static_cast<std::ptrdiff_t>(end),
                             [axis = widest](const MicroBvhItem& a, const MicroBvhItem& b) {
                                 // Equal centroids are ordered by triangle number, so the
                                 // comparison never leaves two different items tied.
                                 return a.centroid[axis] < b.centroid[axis] ||
                                        (a.centroid[axis] == b.centroid[axis] &&
                                         a.triangle < b.triangle);
                             });
            // Coinciding centroids make one leaf, unless there are more than 65535 items: a wide
            // node stores a leaf's count in 16 bits. From the depth limit on, the range is always
            // halved.
            return count > 65535 || !allTogether || depth >= microBvhSahDepth;
        }
        // All three axes binned in one pass over the items.
        std::array<std::array<MicroBvhBounds, microBvhBins>, 3> binBounds;
        std::array<std::array<std::size_t, microBvhBins>, 3> binCounts{};
        double scales[3];
        for (int k = 0; k < 3; ++k) {
            const double width = centroids.high[k] - centroids.low[k];
            // A flat axis gets scale 0, which excludes it from the search below.
            scales[k] = width > 0.0 ? microBvhBins / width : 0.0;
        }
        for (std::size_t i = begin; i < end; ++i) {
            for (int k = 0; k < 3; ++k) {
                const auto b = static_cast<std::size_t>(
                    binOf(items[i].centroid[k], centroids.low[k], scales[k]));
                binBounds[k][b].grow(items[i].bounds);
                ++binCounts[k][b];
            }
        }
        double bestCost = std::numeric_limits<double>::infinity();
        int bestAxis = -1;
        int bestBin = 0;
        for (int k = 0; k < 3; ++k) {
            if (!(scales[k] > 0.0))
                continue;
            // Right-hand sweep, then the left-hand sweep with the costs.
            std::array<double, microBvhBins> rightArea{};
            std::array<std::size_t, microBvhBins> rightCount{};
            MicroBvhBounds right;
            std::size_t rightN = 0;
            // rightArea[b] and rightCount[b] describe bins b to 11 together, so the second sweep
            // can look up the right side of each cut directly.
            for (int b = microBvhBins - 1; b > 0; --b) {
                right.grow(binBounds[k][static_cast<std::size_t>(b)]);
                rightN += binCounts[k][static_cast<std::size_t>(b)];
                rightArea[static_cast<std::size_t>(b)] = right.halfArea();
                rightCount[static_cast<std::size_t>(b)] = rightN;
            }
            MicroBvhBounds left;
            std::size_t leftN = 0;
            for (int b = 0; b + 1 < microBvhBins; ++b) {
                left.grow(binBounds[k][static_cast<std::size_t>(b)]);
                leftN += binCounts[k][static_cast<std::size_t>(b)];
                const std::size_t rn = rightCount[static_cast<std::size_t>(b + 1)];
                // A cut with an empty side separates nothing, and taking it would repeat the same
                // range one level deeper.
                if (leftN == 0 || rn == 0)
                    continue;
                const double cost = left.halfArea() * static_cast<double>(leftN) +
                                    rightArea[static_cast<std::size_t>(b + 1)] *
                                        static_cast<double>(rn);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = k;
                    bestBin = b;
                }
            }
        }
        const double area = bounds.halfArea();
        const double leafCost = static_cast<double>(count);
        // Compares one node visit plus the expected triangle tests with testing all triangles.
        // With half area 10 and two sides of half area 6 holding 5 items each, the split costs 1 +
        // (30 + 30) / 10 = 7 against 10 for a leaf.
        const double splitCost =
            area > 0.0 ? microBvhNodeCost + bestCost / area : std::numeric_limits<double>::infinity();
        // A split that does not pay makes a leaf only up to 16 items; larger ranges are split at
        // the best cut anyway.
        if (bestAxis < 0 || (splitCost >= leafCost && count <= 4 * microBvhLeafSize))
            return false;
        const int axis = bestAxis;
        const double low = centroids.low[axis];
        const double scale = scales[axis];
        const auto split = std::partition(
            items.begin() + static_cast<std::ptrdiff_t>(begin),
            items.begin() + static_cast<std::ptrdiff_t>(end), [&](const MicroBvhItem& item) {
                // Must use the same binOf as the counting pass, otherwise items could land on
                // another side than the costs assumed.
                return binOf(item.centroid[axis], low, scale) <= bestBin;
            });
        middle = static_cast<std::size_t>(split - items.begin());
        return middle > begin && middle < end;
    }

    static int binOf(double value, double low, double scale) {
        // The highest centroid gives 12 and is clamped into bin 11. With centroids from 0 to 24
        // the scale is 0.5, so 7 falls into bin 3.
        const int b = static_cast<int>((value - low) * scale);
        return std::clamp(b, 0, microBvhBins - 1);
    }

    std::vector<MicroBvhItem>& items;
    std::vector<MicroBvhBinaryNode>& nodes;
    std::atomic<std::uint32_t> next{0};
};

// The binary tree collapsed into four-wide nodes, parents before children.
class MicroBvhCollapse {
public:
    MicroBvhCollapse(const std::vector<MicroBvhBinaryNode>& binary,
                     std::vector<QxMicroTriangleBvh::Node>& wide)
        : binary(binary), wide(wide) {}

    void collapse(std::uint32_t root) {
        if (binary[root].count != 0) {
            // A single leaf: a root with one used slot.
            const std::size_t self = emptyNode();
            setSlot(self, 0, root);
            return;
        }
        build(root);
    }

private:
    std::size_t emptyNode() {
        // Unused slots keep low at +infinity and high at -infinity, an inverted box that getBox
        // recognises and skips.
        QxMicroTriangleBvh::Node node{};
        for (int slot = 0; slot < 4; ++slot) {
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
        const MicroBvhBounds& bounds = binary[b].bounds;
        for (int k = 0; k < 3; ++k) {
            // Rounded outward to float.
            float low = static_cast<float>(bounds.low[k]);
            float high = static_cast<float>(bounds.high[k]);
            // The conversion rounds to nearest and may move a plane inward; one float step outward
            // restores a box that contains the double one.
            if (static_cast<double>(low) > bounds.low[k])
                low = std::nextafter(low, -std::numeric_limits<float>::infinity());
            if (static_cast<double>(high) < bounds.high[k])
                high = std::nextafter(high, std::numeric_limits<float>::infinity());
            wide[node].planes[k][slot] = low;
            wide[node].planes[k + 3][slot] = high;
        }
        // For now child holds the leaf's first item; the constructor replaces it with a lane
        // number. An inner child's index is filled in by build.
        if (binary[b].count != 0) {
            wide[node].child[slot] = binary[b].begin;
            wide[node].count[slot] = static_cast<std::uint16_t>(binary[b].count);
        }
    }

    // An inner binary node as a wide node: its children, the inner child of
    // largest area opened while there is room.
    std::size_t build(std::uint32_t b) {
        std::array<std::uint32_t, 4> children{binary[b].left, binary[b].right, 0, 0};
        int n = 2;
        while (n < 4) {
            int open = -1;
            double largest = -1.0;
            for (int i = 0; i < n; ++i) {
                const MicroBvhBinaryNode& c = binary[children[static_cast<std::size_t>(i)]];
                // Opening the largest box first replaces the child that a ray is most likely to
                // hit by its two smaller ones. Leaves cannot be opened.
                if (c.count == 0 && c.bounds.halfArea() > largest) {
                    largest = c.bounds.halfArea();
                    open = i;
                }
            }
            if (open < 0)
                break;
            const MicroBvhBinaryNode& c = binary[children[static_cast<std::size_t>(open)]];
            // Later children shift right by one, so the left-to-right order is kept: opening the
            // first of A, B gives A.left, A.right, B.
            for (int i = n; i > open + 1; --i)
                children[static_cast<std::size_t>(i)] = children[static_cast<std::size_t>(i - 1)];
            children[static_cast<std::size_t>(open)] = c.left;
            children[static_cast<std::size_t>(open + 1)] = c.right;
            ++n;
        }
        // Added before the recursion, which puts the parent in front of its children and the root
        // at index 0, where getBox reads it.
        const std::size_t self = emptyNode();
        for (int i = 0; i < n; ++i) {
            const std::uint32_t c = children[static_cast<std::size_t>(i)];
            setSlot(self, i, c);
            if (binary[c].count == 0) {
                // The result is kept in a local first, because the recursive call appends to the
                // vector that the next line indexes.
                const std::size_t child = build(c);
                wide[self].child[i] = static_cast<std::uint32_t>(child);
            }
        }
        return self;
    }

    const std::vector<MicroBvhBinaryNode>& binary;
    std::vector<QxMicroTriangleBvh::Node>& wide;
};

// Lane l of a packet takes triangle t. A sliver (height below 1e-7 of its
// longest edge, or none) is never filtered: its owners' double tests round
// its weights too coarsely for the filter's bound.
void fillLane(QxMicroTriangleBvh::Packet& packet, int lane, const QxMicroTriangleBvh::Triangle& t) {
    const auto l = static_cast<std::size_t>(lane);
    float magnitude = 0.0f;
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            packet.corners[k][j][l] = t.corners[3 * k + j];
            magnitude = std::max(magnitude, std::fabs(t.corners[3 * k + j]));
        }
    }
    packet.magnitude[l] = magnitude;
    packet.payload[l] = t.payload;
    // Bits are only ever set here, so a packet must start out value-initialised; unused lanes of a
    // last packet keep their bit clear.
    packet.lanes |= 1u << l;
    double e[3][3];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            e[k][j] = static_cast<double>(t.corners[3 * ((k + 1) % 3) + j]) -
                      static_cast<double>(t.corners[3 * k + j]);
    // The cross product of two edges, whose length is twice the triangle's area.
    const double n[3] = {e[0][1] * e[2][2] - e[0][2] * e[2][1],
                         e[0][2] * e[2][0] - e[0][0] * e[2][2],
                         e[0][0] * e[2][1] - e[0][1] * e[2][0]};
    double longest = 0.0;
    for (const auto& edge : e)
        longest = std::max(longest, edge[0] * edge[0] + edge[1] * edge[1] + edge[2] * edge[2]);
    // longest is a squared length, so the test below amounts to height >= 1e-7 * longest edge.
    // Written with a negation, it also marks a NaN as unfiltered.
    const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // area = height * longest edge; the magnitude caps keep it finite.
    if (!(area >= 1e-7 * longest) || !(magnitude < 1e30f))
        packet.unfiltered |= 1u << l;
}

} // namespace

QxMicroTriangleBvh::QxMicroTriangleBvh(std::vector<Triangle> source) {
    if (source.empty())
        return;
    const std::size_t n = source.size();
    std::vector<MicroBvhItem> items(n);
    const bool parallel = n >= static_cast<std::size_t>(QxParallelWork::kCheapItems);
#pragma omp parallel for schedule(static) if (parallel)
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(n); ++i)
        items[static_cast<std::size_t>(i)] = microBvhItem(source[static_cast<std::size_t>(i)],
                                                          static_cast<std::uint32_t>(i));
    // A binary tree with n non-empty leaves has at most 2n - 1 nodes, so the builder never runs
    // out of room.
    std::vector<MicroBvhBinaryNode> binary(2 * n);
    MicroBvhBuilder builder(items, binary);
    std::uint32_t root = 0;
#pragma omp parallel if (parallel)
#pragma omp single
    // One thread starts the recursion while the others take up its tasks; the tree is complete
    // when the parallel region ends.
    root = builder.build(0, n, 0);
    binary.resize(builder.getNodeCount());
    // Each wide node stands for a different inner binary node, or for a lone leaf, so this is
    // enough to avoid reallocation.
    nodes.reserve(binary.size() / 2 + 1);
    MicroBvhCollapse(binary, nodes).collapse(root);
    nodes.shrink_to_fit();
    // Each leaf's run of triangles moves to whole packets of its own, in the
    // order the nodes were laid out.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs; // item begin, packet
    std::uint32_t packetCount = 0;
    for (Node& node : nodes) {
        for (int slot = 0; slot < 4; ++slot) {
            if (node.count[slot] == 0)
                continue;
            // The item range must be saved before child is overwritten. Runs of 5 and then 3
            // triangles take packets 0 to 1 and packet 2, so their child values become 0 and 8.
            runs.emplace_back(node.child[slot], packetCount);
            node.child[slot] = 4 * packetCount;
            packetCount += (node.count[slot] + 3u) / 4u;
        }
    }
    count = n;
    packets.assign(packetCount, Packet{});
    std::vector<std::uint32_t> runCounts(runs.size());
    {
        std::size_t r = 0;
        // Visits the slots in the same order as the loop that filled runs, so the entries of both
        // lists match.
        for (const Node& node : nodes)
            for (int slot = 0; slot < 4; ++slot)
                if (node.count[slot] != 0)
                    runCounts[r++] = node.count[slot];
    }
    const auto runTotal = static_cast<std::ptrdiff_t>(runs.size());
#pragma omp parallel for schedule(static) if (parallel)
    // No two runs share a packet, so the threads write to separate packets.
    for (std::ptrdiff_t r = 0; r < runTotal; ++r) {
        const auto [begin, packet] = runs[static_cast<std::size_t>(r)];
        const std::uint32_t length = runCounts[static_cast<std::size_t>(r)];
        for (std::uint32_t j = 0; j < length; ++j) {
            const std::size_t i = 4 * static_cast<std::size_t>(packet) + j;
            fillLane(packets[i / 4], static_cast<int>(i % 4), source[items[begin + j].triangle]);
        }
    }
}

// Precomputes what a walk needs for each ray: the reciprocal direction, the near and far plane of
// each axis, and the sheared frame of the float filter. When valid comes back false, the remaining
// fields are not completely filled in.
QxMicroTriangleBvh::Ray QxMicroTriangleBvh::prepare(const Qx3DPoint& origin,
                                                    const Qx3DPoint& direction) {
    Ray ray{};
    // The next float below a finite f (std::nextafter is a library call).
    const auto stepDown = [](float f) {
        if (f == 0.0f)
            return -std::numeric_limits<float>::denorm_min();
        auto bits = std::bit_cast<std::uint32_t>(f);
        // Neighbouring floats have neighbouring bit patterns; for negative numbers a larger
        // pattern means a lower value.
        bits = f > 0.0f ? bits - 1u : bits + 1u;
        return std::bit_cast<float>(bits);
    };
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    ray.valid = true;
    for (int k = 0; k < 3; ++k) {
        // The cap of 1e37 leaves room below the largest float, about 3.4e38, for converting and
        // stepping the origin.
        if (!std::isfinite(o[k]) || !std::isfinite(d[k]) || std::fabs(o[k]) > 1e37) {
            ray.valid = false;
            return ray;
        }
        // The origin rounded both ways: the near plane is measured from the
        // side that makes its parameter smaller, the far plane from the other.
        float below = static_cast<float>(o[k]);
        float above = below;
        if (static_cast<double>(below) > o[k])
            below = stepDown(below);
        if (static_cast<double>(above) < o[k])
            above = -stepDown(-above);
        // A direction along a plane (or nearly so) steps with a huge finite
        // factor, so that no product is 0 * inf; it sorts as positive.
        double inverse = d[k] == 0.0 ? 1e30 : 1.0 / d[k];
        // A tiny direction component can make the reciprocal infinite, and the clamp brings it
        // back to a finite factor.
        inverse = std::clamp(inverse, -1e30, 1e30);
        ray.inverse[k] = static_cast<float>(inverse);
        if (inverse >= 0.0) {
            // Planes 0 to 2 are a box's low sides and 3 to 5 its high sides. A ray going up an
            // axis meets the low side first, and one going down meets the high side first.
            ray.nearPlane[k] = k;
            ray.farPlane[k] = k + 3;
            ray.nearOrigin[k] = above;
            ray.farOrigin[k] = below;
        } else {
            ray.nearPlane[k] = k + 3;
            ray.farPlane[k] = k;
            ray.nearOrigin[k] = below;
            ray.farOrigin[k] = above;
        }
    }
    // The filter's frame: the ray along its largest axis.
    float reach = 0.0f;
    int kz = 0;
    for (int k = 0; k < 3; ++k) {
        ray.origin[k] = static_cast<float>(o[k]);
        reach = std::max(reach, std::fabs(ray.origin[k]));
        if (std::fabs(d[k]) > std::fabs(d[kz]))
            kz = k;
    }
    const double largest = std::fabs(d[kz]);
    // Very small, very large or zero directions and distant origins switch the filter off, since
    // its float arithmetic could overflow; this also covers the division by zero below.
    ray.filter = largest >= 1e-18 && largest <= 1e18 && reach <= 1e18f;
    ray.axis[0] = (kz + 1) % 3;
    ray.axis[1] = (kz + 2) % 3;
    ray.axis[2] = kz;
    const double along = 1.0 / d[kz];
    // Dividing by the largest component keeps the first two factors within -1 to 1. Direction (1,
    // 2, 4) gives axes 0, 1, 2 and shear 0.25, 0.5, 0.25.
    ray.shear[0] = static_cast<float>(d[ray.axis[0]] * along);
    ray.shear[1] = static_cast<float>(d[ray.axis[1]] * along);
    ray.shear[2] = static_cast<float>(along);
    // Raised slightly to make up for rounding the origin to float.
    ray.reach = reach * (1.0f + 2.4e-7f);
    return ray;
}

// Works from the root's slots alone, since they enclose the whole tree; without nodes all six
// values are 0. The result includes the padding and the outward rounding.
void QxMicroTriangleBvh::getBox(double box[6]) const {
    if (nodes.empty()) {
        std::fill(box, box + 6, 0.0);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (int slot = 0; slot < 4; ++slot) {
            if (nodes[0].planes[k][slot] <= nodes[0].planes[k + 3][slot]) {
                low = std::min(low, static_cast<double>(nodes[0].planes[k][slot]));
                high = std::max(high, static_cast<double>(nodes[0].planes[k + 3][slot]));
            }
        }
        box[k] = high;
        box[k + 3] = low;
    }
}
