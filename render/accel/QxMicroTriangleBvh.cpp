#include "render/accel/QxMicroTriangleBvh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int microBvhBins = 12;
constexpr std::size_t microBvhLeafSize = 4;
// Past this depth nodes are split at the median, so no path is longer than
// 40 + 32 nodes and the walk's stack of 96 always suffices.
constexpr int microBvhSahDepth = 40;
// Relative traversal cost of one node against one triangle test.
constexpr double microBvhNodeCost = 1.0;
// The hit test accepts barycentric weights down to -5e-6; boxes grow by far
// more than that share of their triangle's extent, plus the rounding of the
// coordinates and of the slab test.
constexpr double microBvhRelativePad = 1e-4;
constexpr double microBvhMagnitudePad = 1e-6;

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
    bool valid() const { return low[0] <= high[0]; }
    double halfArea() const {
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
        item.centroid[k] = 0.5 * (raw.low[k] + raw.high[k]);
    }
    return item;
}

class MicroBvhBuilder {
public:
    MicroBvhBuilder(std::vector<MicroBvhItem>& items, std::vector<QxMicroTriangleBvh::Node>& nodes)
        : items(items), nodes(nodes) {}

    void build(std::size_t begin, std::size_t end, int depth) {
        const std::size_t self = nodes.size();
        nodes.emplace_back();
        MicroBvhBounds bounds, centroids;
        for (std::size_t i = begin; i < end; ++i) {
            bounds.grow(items[i].bounds);
            centroids.grow(items[i].centroid);
        }
        setBox(nodes[self], bounds);
        const std::size_t count = end - begin;
        std::size_t middle = begin;
        int axis = 0;
        if (count > microBvhLeafSize && chooseSplit(begin, end, depth, bounds, centroids, axis, middle)) {
            build(begin, middle, depth + 1);
            const std::size_t right = nodes.size();
            build(middle, end, depth + 1);
            nodes[self].firstOrRight = static_cast<std::uint32_t>(right);
            nodes[self].count = 0;
            nodes[self].axis = static_cast<std::uint16_t>(axis);
            return;
        }
        nodes[self].firstOrRight = static_cast<std::uint32_t>(begin);
        nodes[self].count = static_cast<std::uint16_t>(count);
        nodes[self].axis = 0;
    }

private:
    static void setBox(QxMicroTriangleBvh::Node& node, const MicroBvhBounds& b) {
        for (int k = 0; k < 3; ++k) {
            // Rounded outward to float.
            float low = static_cast<float>(b.low[k]);
            float high = static_cast<float>(b.high[k]);
            if (static_cast<double>(low) > b.low[k])
                low = std::nextafter(low, -std::numeric_limits<float>::infinity());
            if (static_cast<double>(high) < b.high[k])
                high = std::nextafter(high, std::numeric_limits<float>::infinity());
            node.low[k] = low;
            node.high[k] = high;
        }
    }

    // The split of [begin, end) into [begin, middle) and [middle, end), items
    // partitioned; false for a leaf.
    bool chooseSplit(std::size_t begin, std::size_t end, int depth, const MicroBvhBounds& bounds,
                     const MicroBvhBounds& centroids, int& axis, std::size_t& middle) {
        const std::size_t count = end - begin;
        int widest = 0;
        for (int k = 1; k < 3; ++k)
            if (centroids.high[k] - centroids.low[k] >
                centroids.high[widest] - centroids.low[widest])
                widest = k;
        const bool allTogether = !(centroids.high[widest] > centroids.low[widest]);
        if (depth >= microBvhSahDepth || allTogether) {
            // Median split: always halves, whatever the geometry.
            axis = widest;
            middle = begin + count / 2;
            std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                             items.begin() + static_cast<std::ptrdiff_t>(middle),
                             items.begin() + static_cast<std::ptrdiff_t>(end),
                             [axis = widest](const MicroBvhItem& a, const MicroBvhItem& b) {
                                 return a.centroid[axis] < b.centroid[axis] ||
                                        (a.centroid[axis] == b.centroid[axis] &&
                                         a.triangle < b.triangle);
                             });
            return count > 65535 || !allTogether || depth >= microBvhSahDepth;
        }
        double bestCost = std::numeric_limits<double>::infinity();
        int bestAxis = -1;
        int bestBin = 0;
        for (int k = 0; k < 3; ++k) {
            const double low = centroids.low[k];
            const double width = centroids.high[k] - low;
            if (!(width > 0.0))
                continue;
            const double scale = microBvhBins / width;
            std::array<MicroBvhBounds, microBvhBins> binBounds;
            std::array<std::size_t, microBvhBins> binCounts{};
            for (std::size_t i = begin; i < end; ++i) {
                const int b = binOf(items[i].centroid[k], low, scale);
                binBounds[static_cast<std::size_t>(b)].grow(items[i].bounds);
                ++binCounts[static_cast<std::size_t>(b)];
            }
            // Right-hand sweeps, then the left-hand sweep with the costs.
            std::array<double, microBvhBins> rightArea{};
            std::array<std::size_t, microBvhBins> rightCount{};
            MicroBvhBounds right;
            std::size_t rightN = 0;
            for (int b = microBvhBins - 1; b > 0; --b) {
                right.grow(binBounds[static_cast<std::size_t>(b)]);
                rightN += binCounts[static_cast<std::size_t>(b)];
                rightArea[static_cast<std::size_t>(b)] = right.halfArea();
                rightCount[static_cast<std::size_t>(b)] = rightN;
            }
            MicroBvhBounds left;
            std::size_t leftN = 0;
            for (int b = 0; b + 1 < microBvhBins; ++b) {
                left.grow(binBounds[static_cast<std::size_t>(b)]);
                leftN += binCounts[static_cast<std::size_t>(b)];
                const std::size_t rn = rightCount[static_cast<std::size_t>(b + 1)];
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
        const double splitCost =
            area > 0.0 ? microBvhNodeCost + bestCost / area : std::numeric_limits<double>::infinity();
        if (bestAxis < 0 || (splitCost >= leafCost && count <= 4 * microBvhLeafSize))
            return false;
        axis = bestAxis;
        const double low = centroids.low[axis];
        const double scale = microBvhBins / (centroids.high[axis] - low);
        const auto split = std::partition(
            items.begin() + static_cast<std::ptrdiff_t>(begin),
            items.begin() + static_cast<std::ptrdiff_t>(end), [&](const MicroBvhItem& item) {
                return binOf(item.centroid[axis], low, scale) <= bestBin;
            });
        middle = static_cast<std::size_t>(split - items.begin());
        return middle > begin && middle < end;
    }

    static int binOf(double value, double low, double scale) {
        const int b = static_cast<int>((value - low) * scale);
        return std::clamp(b, 0, microBvhBins - 1);
    }

    std::vector<MicroBvhItem>& items;
    std::vector<QxMicroTriangleBvh::Node>& nodes;
};

} // namespace

QxMicroTriangleBvh::QxMicroTriangleBvh(std::vector<Triangle> source) {
    if (source.empty())
        return;
    std::vector<MicroBvhItem> items;
    items.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        items.push_back(microBvhItem(source[i], static_cast<std::uint32_t>(i)));
    nodes.reserve(2 * source.size() / microBvhLeafSize + 1);
    MicroBvhBuilder(items, nodes).build(0, items.size(), 0);
    nodes.shrink_to_fit();
    triangles.reserve(source.size());
    for (const MicroBvhItem& item : items)
        triangles.push_back(source[item.triangle]);
}

void QxMicroTriangleBvh::getBox(double box[6]) const {
    if (nodes.empty()) {
        std::fill(box, box + 6, 0.0);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        box[k] = nodes[0].high[k];
        box[k + 3] = nodes[0].low[k];
    }
}
