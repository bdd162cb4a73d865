#include "view/QxBoxHierarchy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int binCount = 16;
constexpr int leafSize = 4;

// The nearest float at or below (at or above) a double.
float floatBelow(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v) {
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    }
    return f;
}

float floatAbove(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) {
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    }
    return f;
}

struct Box {
    double lo[3] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};

    void add(const double* b) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], b[k]);
            hi[k] = std::max(hi[k], b[k + 3]);
        }
    }
    void add(const Box& b) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], b.lo[k]);
            hi[k] = std::max(hi[k], b.hi[k]);
        }
    }
    double halfArea() const {
        const double dx = hi[0] - lo[0];
        const double dy = hi[1] - lo[1];
        const double dz = hi[2] - lo[2];
        return dx < 0.0 ? 0.0 : dx * dy + dy * dz + dz * dx;
    }
};

struct Builder {
    const std::vector<double>& boxes;
    std::vector<double> centres; // three per item
    std::vector<std::int32_t>& order;
    std::vector<QxBoxHierarchy::Node>& nodes;
    int maxDepth;

    const double* box(std::int32_t item) const {
        return boxes.data() + 6 * static_cast<std::size_t>(item);
    }

    void setBox(QxBoxHierarchy::Node& node, const Box& b) const {
        for (int k = 0; k < 3; ++k) {
            node.lo[k] = floatBelow(b.lo[k]);
            node.hi[k] = floatAbove(b.hi[k]);
        }
    }

    // Splits order[begin, end) and returns the first item of the right half,
    // or `end` to make a leaf.
    std::int32_t split(std::int32_t begin, std::int32_t end, int depth) {
        const std::int32_t n = end - begin;
        if (n <= leafSize) {
            return end;
        }
        Box centreBox;
        for (std::int32_t i = begin; i < end; ++i) {
            const double* c = centres.data() + 3 * static_cast<std::size_t>(order[i]);
            const double b[6] = {c[0], c[1], c[2], c[0], c[1], c[2]};
            centreBox.add(b);
        }
        int axis = 0;
        for (int k = 1; k < 3; ++k) {
            if (centreBox.hi[k] - centreBox.lo[k] > centreBox.hi[axis] - centreBox.lo[axis]) {
                axis = k;
            }
        }
        const double extent = centreBox.hi[axis] - centreBox.lo[axis];
        const auto median = [&] {
            const std::int32_t mid = begin + n / 2;
            std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end,
                             [&](std::int32_t a, std::int32_t b) {
                                 return centres[3 * static_cast<std::size_t>(a) + axis] <
                                        centres[3 * static_cast<std::size_t>(b) + axis];
                             });
            return mid;
        };
        // Every centre in one place, or a deep chain of lopsided splits:
        // halve the list.
        if (!(extent > 0.0) || depth >= maxDepth) {
            return median();
        }
        Box binBoxes[binCount];
        int binItems[binCount] = {};
        const double scale = binCount / extent;
        const auto binOf = [&](std::int32_t item) {
            const double c = centres[3 * static_cast<std::size_t>(item) + axis];
            const int b = static_cast<int>((c - centreBox.lo[axis]) * scale);
            return std::clamp(b, 0, binCount - 1);
        };
        for (std::int32_t i = begin; i < end; ++i) {
            const int b = binOf(order[i]);
            binBoxes[b].add(box(order[i]));
            ++binItems[b];
        }
        // Cost of each plane between bins: areas times counts on both sides.
        double rightCost[binCount] = {};
        Box right;
        int rightItems = 0;
        for (int b = binCount - 1; b > 0; --b) {
            right.add(binBoxes[b]);
            rightItems += binItems[b];
            rightCost[b] = right.halfArea() * rightItems;
        }
        Box left;
        int leftItems = 0;
        double bestCost = std::numeric_limits<double>::infinity();
        int bestPlane = -1;
        for (int b = 1; b < binCount; ++b) {
            left.add(binBoxes[b - 1]);
            leftItems += binItems[b - 1];
            if (leftItems == 0 || leftItems == n) {
                continue;
            }
            const double cost = left.halfArea() * leftItems + rightCost[b];
            if (cost < bestCost) {
                bestCost = cost;
                bestPlane = b;
            }
        }
        if (bestPlane < 0) {
            return median();
        }
        const auto middle =
            std::partition(order.begin() + begin, order.begin() + end,
                           [&](std::int32_t item) { return binOf(item) < bestPlane; });
        return static_cast<std::int32_t>(middle - order.begin());
    }

    void run() {
        struct Task {
            std::int32_t node;
            std::int32_t begin;
            std::int32_t end;
            int depth;
        };
        std::vector<Task> tasks;
        Box all;
        for (std::int32_t item : order) {
            all.add(box(item));
        }
        nodes.push_back({});
        setBox(nodes[0], all);
        tasks.push_back({0, 0, static_cast<std::int32_t>(order.size()), 0});
        while (!tasks.empty()) {
            const Task task = tasks.back();
            tasks.pop_back();
            const std::int32_t middle = split(task.begin, task.end, task.depth);
            QxBoxHierarchy::Node& node = nodes[static_cast<std::size_t>(task.node)];
            if (middle == task.end || middle == task.begin) {
                node.first = task.begin;
                node.count = task.end - task.begin;
                continue;
            }
            const auto left = static_cast<std::int32_t>(nodes.size());
            node.first = left;
            node.count = 0;
            nodes.push_back({});
            nodes.push_back({});
            Box leftBox;
            for (std::int32_t i = task.begin; i < middle; ++i) {
                leftBox.add(box(order[i]));
            }
            Box rightBox;
            for (std::int32_t i = middle; i < task.end; ++i) {
                rightBox.add(box(order[i]));
            }
            setBox(nodes[static_cast<std::size_t>(left)], leftBox);
            setBox(nodes[static_cast<std::size_t>(left + 1)], rightBox);
            tasks.push_back({left, task.begin, middle, task.depth + 1});
            tasks.push_back({left + 1, middle, task.end, task.depth + 1});
        }
    }
};

} // namespace

void QxBoxHierarchy::build(const std::vector<double>& boxes) {
    nodes.clear();
    order.clear();
    const std::size_t count = boxes.size() / 6;
    std::vector<double> centres(3 * count);
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double* b = boxes.data() + 6 * i;
        bool finite = true;
        for (int k = 0; k < 6; ++k) {
            finite = finite && std::isfinite(b[k]);
        }
        if (!finite) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            centres[3 * i + static_cast<std::size_t>(k)] = 0.5 * (b[k] + b[k + 3]);
        }
        order.push_back(static_cast<std::int32_t>(i));
    }
    if (order.empty()) {
        return;
    }
    nodes.reserve(2 * (order.size() / 2 + 1));
    Builder builder{boxes, std::move(centres), order, nodes, maxDepth};
    builder.run();
}
