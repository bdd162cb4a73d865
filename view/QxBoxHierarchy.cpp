#include "view/QxBoxHierarchy.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "view/QxMortonKeySort.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

constexpr int leafSize = 4;
// Subtrees at least this large are built as tasks of their own.
constexpr std::int32_t taskItems = 1 << 13;
// Bits per axis of the Morton codes, and per pass of their radix sort.
constexpr int codeBits = 10;
constexpr int radixBits = 10;
constexpr float infinity = std::numeric_limits<float>::infinity();

// Threads for a pass over n items: one per 2^17 items, so that an input of a
// few hundred thousand items keeps the team small (on a busy machine every
// thread of a team may hold up its barrier).
int teamFor(std::int64_t n) {
    const std::int64_t wanted = n >> 17;
    return wanted < 2 ? 1
                      : static_cast<int>(std::min<std::int64_t>(wanted, QxParallelTeam::size()));
}

// The nearest float at or below (at or above) a double.
float floatBelow(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v) {
        f = std::nextafter(f, -infinity);
    }
    return f;
}

float floatAbove(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) {
        f = std::nextafter(f, infinity);
    }
    return f;
}

using Ref = QxBoxHierarchy::Ref;

// A refit may raise the summed node areas (relative to the root's) by this
// factor before the tree is built anew.
constexpr double refitSlack = 1.5;

// Half the surface area of a node's box.
double areaOf(const QxBoxHierarchy::Node& n) {
    const double dx = static_cast<double>(n.hi[0]) - n.lo[0];
    const double dy = static_cast<double>(n.hi[1]) - n.lo[1];
    const double dz = static_cast<double>(n.hi[2]) - n.lo[2];
    return dx * dy + dy * dz + dz * dx;
}

// The cost the refit compares: summed areas over the root's; 0 for a root
// without area, and NaN (never refitted) when a box reaches infinity.
double costOf(double summedAreas, const QxBoxHierarchy::Node& root) {
    const double rootArea = areaOf(root);
    if (!std::isfinite(summedAreas) || !std::isfinite(rootArea)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return rootArea > 0.0 ? summedAreas / rootArea : 0.0;
}

// Twice the centre of a ref's box on an axis; NaN (a box from -infinity to
// infinity) counts as 0.
float centreOf(const Ref& r, int axis) {
    const float c = r.lo[axis] + r.hi[axis];
    return c == c ? c : 0.0f;
}

struct Bounds {
    float lo[3] = {infinity, infinity, infinity};
    float hi[3] = {-infinity, -infinity, -infinity};

    void add(const float* l, const float* h) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], l[k]);
            hi[k] = std::max(hi[k], h[k]);
        }
    }
    void addCentre(const Ref& r) {
        for (int k = 0; k < 3; ++k) {
            const float c = centreOf(r, k);
            lo[k] = std::min(lo[k], c);
            hi[k] = std::max(hi[k], c);
        }
    }
};

// Spreads the low ten bits of v to every third bit.
std::uint32_t spreadBits(std::uint32_t v) {
    v &= 0x3FFu;
    v = (v | (v << 16)) & 0x030000FFu;
    v = (v | (v << 8)) & 0x0300F00Fu;
    v = (v | (v << 4)) & 0x030C30C3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

// The Morton code of a ref's centre within the centre box.
struct Coder {
    float origin[3];
    float scale[3];

    // One scale on every axis (a cube around the centres), so that a thin
    // axis is not split as often as the long ones.
    explicit Coder(const Bounds& centres) {
        constexpr float cells = static_cast<float>(1 << codeBits);
        float extent = 0.0f;
        for (int a = 0; a < 3; ++a) {
            origin[a] = centres.lo[a];
            extent = std::max(extent, centres.hi[a] - centres.lo[a]);
        }
        float common = extent > 0.0f ? cells / extent : 0.0f;
        if (!std::isfinite(common)) {
            common = 0.0f;
        }
        for (float& s : scale) {
            s = common;
        }
    }
    std::uint32_t code(const Ref& r) const {
        constexpr float last = static_cast<float>((1 << codeBits) - 1);
        std::uint32_t c = 0;
        for (int a = 0; a < 3; ++a) {
            // NaN and rounding beyond either end go to the end cells.
            const float v = (centreOf(r, a) - origin[a]) * scale[a];
            const auto cell = static_cast<std::uint32_t>(v > 0.0f ? std::min(v, last) : 0.0f);
            c |= spreadBits(cell) << a;
        }
        return c;
    }
};

// Emits the hierarchy over sorted keys (Morton code above, ref index below):
// a range is split where the highest bit in which its codes differ changes
// (at its middle when every code is equal); boxes are gathered on the way
// back up.
class Emitter {
public:
    // parallel: large subtrees are built as tasks.
    Emitter(const Ref* refs, const std::uint64_t* keys, QxBoxHierarchy::Node* nodes, int maxDepth,
            bool parallel)
        : refs(refs), keys(keys), nodes(nodes), maxDepth(maxDepth), parallel(parallel) {}

    std::int32_t nodeCount() const { return used.load(); }

    // Builds the subtree of `node` over refs [begin, end) and sets its box;
    // returns the summed areas of the subtree's boxes.
    double build(std::int32_t node, std::int32_t begin, std::int32_t end, int depth) {
        QxBoxHierarchy::Node& target = nodes[node];
        const std::int32_t n = end - begin;
        if (n <= leafSize) {
            Bounds box;
            for (std::int32_t i = begin; i < end; ++i) {
                const Ref& r = refs[keys[i] & 0xFFFFFFFFu];
                box.add(r.lo, r.hi);
            }
            setBox(target, box);
            target.first = begin;
            target.count = n;
            return areaOf(target);
        }
        const std::int32_t middle = split(begin, end, depth);
        const std::int32_t left = used.fetch_add(2);
        target.first = left;
        target.count = 0;
        double leftAreas = 0.0;
        double rightAreas = 0.0;
        if (parallel && middle - begin >= taskItems && end - middle >= taskItems) {
            QxParallelFor::invoke(
                true, [&] { leftAreas = build(left, begin, middle, depth + 1); },
                [&] { rightAreas = build(left + 1, middle, end, depth + 1); });
        } else {
            leftAreas = build(left, begin, middle, depth + 1);
            rightAreas = build(left + 1, middle, end, depth + 1);
        }
        const QxBoxHierarchy::Node& a = nodes[left];
        const QxBoxHierarchy::Node& b = nodes[left + 1];
        for (int k = 0; k < 3; ++k) {
            target.lo[k] = std::min(a.lo[k], b.lo[k]);
            target.hi[k] = std::max(a.hi[k], b.hi[k]);
        }
        return leftAreas + rightAreas + areaOf(target);
    }

private:
    static void setBox(QxBoxHierarchy::Node& node, const Bounds& b) {
        for (int k = 0; k < 3; ++k) {
            node.lo[k] = b.lo[k];
            node.hi[k] = b.hi[k];
        }
    }

    // The first ref of the right half. Codes are sorted, so the refs whose
    // code has the highest differing bit set form the right half.
    std::int32_t split(std::int32_t begin, std::int32_t end, int depth) const {
        const std::uint64_t first = keys[begin] >> 32;
        const std::uint64_t last = keys[end - 1] >> 32;
        if (first == last || depth >= maxDepth) {
            // Beyond the codes' resolution, or a deep chain of lopsided
            // splits: halve the list.
            return begin + (end - begin) / 2;
        }
        int bit = 31;
        while (((first ^ last) >> bit) == 0) {
            --bit;
        }
        const std::uint64_t prefix = last >> bit;
        // The first key whose code has that prefix.
        return static_cast<std::int32_t>(
            std::lower_bound(keys + begin, keys + end, (prefix << bit) << 32) - keys);
    }

    const Ref* refs;
    const std::uint64_t* keys;
    QxBoxHierarchy::Node* nodes;
    int maxDepth;
    bool parallel;
    // Slot 1 stays unused: children pairs start at even slots, one cache line
    // each.
    std::atomic<std::int32_t> used{2};
};

} // namespace

void QxBoxHierarchy::build(const std::vector<double>& boxes) {
    build(boxes.size() / 6, [&boxes](std::size_t item, double* box) {
        std::copy_n(boxes.data() + 6 * item, 6, box);
    });
}

void QxBoxHierarchy::build(std::size_t count,
                           const std::function<void(std::size_t, double*)>& boxOf) {
    const auto n = static_cast<std::int64_t>(count);
    refs.resize(count);
    // Items with a non-finite coordinate get item -1 and are dropped below.
    const int team = teamFor(n);
    // 1 for an item dropped.
    const auto takeBox = [this, &boxOf](std::int64_t i) -> std::int64_t {
        double box[6];
        boxOf(static_cast<std::size_t>(i), box);
        Ref& r = refs[static_cast<std::size_t>(i)];
        bool finite = true;
        for (int k = 0; k < 6; ++k) {
            finite = finite && std::isfinite(box[k]);
        }
        r.item = finite ? static_cast<std::int32_t>(i) : -1;
        r.unused = 0;
        for (int k = 0; k < 3; ++k) {
            r.lo[k] = finite ? floatBelow(box[k]) : 0.0f;
            r.hi[k] = finite ? floatAbove(box[k + 3]) : 0.0f;
        }
        return finite ? 0 : 1;
    };
    const std::int64_t dropped =
        QxParallelFor::countOnTeam(n >= QxParallelWork::kCheapItems ? team : 1, n, takeBox);
    if (dropped > 0) {
        refs.erase(
            std::remove_if(refs.begin(), refs.end(), [](const Ref& r) { return r.item < 0; }),
            refs.end());
    }
    const auto kept = static_cast<std::int64_t>(refs.size());
    nodeData.clear();
    order.resize(refs.size());
    if (kept == 0) {
        return;
    }
    Bounds centres;
    for (const Ref& r : refs) {
        centres.addCentre(r);
    }
    const Coder coder(centres);
    // Only a build sorts: its keys are given back to the system when it ends
    // (a refit needs none).
    const QxLargeArray<std::uint64_t> keyBlock = makeLargeArray<std::uint64_t>(refs.size());
    const QxLargeArray<std::uint64_t> scratchBlock = makeLargeArray<std::uint64_t>(refs.size());
    std::uint64_t* const unsorted = keyBlock.get();
    const int keptTeam = kept >= QxParallelWork::kCheapItems ? team : 1;
    QxParallelFor::eachOnTeam(keptTeam, kept, [&](std::int64_t i) {
        unsorted[i] = (std::uint64_t{coder.code(refs[static_cast<std::size_t>(i)])} << 32) |
                      static_cast<std::uint64_t>(i);
    });
    const std::uint64_t* const keys =
        sortMortonKeys<codeBits, radixBits>(unsorted, scratchBlock.get(), refs.size());
    // A binary tree with leaves of one item or more has fewer than twice as
    // many nodes as items (plus the unused slot 1); the pages beyond the nodes
    // used are never touched.
    nodeData.resize(static_cast<std::size_t>(2 * kept + 1));
    const auto items = static_cast<std::int32_t>(kept);
    // Too few items make no task.
    Emitter emitter(refs.data(), keys, nodeData.data(), maxDepth,
                    team > 1 && items >= 2 * taskItems);
    const double areas = emitter.build(0, 0, items, 0);
    builtCost = costOf(areas, nodeData[0]);
    nodeData.resize(static_cast<std::size_t>(emitter.nodeCount()));
    nodeData[1] = Node{};
    QxParallelFor::eachOnTeam(keptTeam, kept, [&](std::int64_t i) {
        order[static_cast<std::size_t>(i)] = refs[keys[i] & 0xFFFFFFFFu].item;
    });
}

bool QxBoxHierarchy::refit(std::size_t count,
                           const std::function<void(std::size_t, double*)>& boxOf) {
    // A tree without left-out items holds every item once.
    if (nodeData.empty() || order.size() != count || !std::isfinite(builtCost)) {
        nodeData.clear();
        return false;
    }
    // The items' boxes in item order (the order boxOf reads them fastest),
    // then the leaves' from them, in parallel; children are stored after
    // their parent (slot 1 aside), so the inner nodes follow from the last
    // one back.
    const auto n = static_cast<std::int64_t>(count);
    const int team = teamFor(n);
    refs.resize(count);
    const int itemTeam = n >= QxParallelWork::kCheapItems ? team : 1;
    // The axes of item i without a finite extent.
    const auto takeBox = [this, &boxOf](std::int64_t i) -> std::int64_t {
        double b[6];
        boxOf(static_cast<std::size_t>(i), b);
        Ref& r = refs[static_cast<std::size_t>(i)];
        std::int64_t bad = 0;
        for (int a = 0; a < 3; ++a) {
            bad += std::isfinite(b[a]) && std::isfinite(b[a + 3]) ? 0 : 1;
            r.lo[a] = floatBelow(b[a]);
            r.hi[a] = floatAbove(b[a + 3]);
        }
        return bad;
    };
    if (QxParallelFor::countOnTeam(itemTeam, n, takeBox) > 0) {
        nodeData.clear();
        return false;
    }
    Node* const tree = nodeData.data();
    const std::int32_t* const items = order.data();
    const Ref* const boxes = refs.data();
    const auto nodes = static_cast<std::int64_t>(nodeData.size());
    // The area of leaf i's new box; 0 for an inner node.
    const auto fitLeaf = [tree, items, boxes](std::int64_t i) {
        Node& node = tree[i];
        if (node.count <= 0) {
            return 0.0;
        }
        Bounds box;
        for (std::int32_t k = node.first; k < node.first + node.count; ++k) {
            const Ref& r = boxes[items[k]];
            box.add(r.lo, r.hi);
        }
        for (int a = 0; a < 3; ++a) {
            node.lo[a] = box.lo[a];
            node.hi[a] = box.hi[a];
        }
        return areaOf(node);
    };
    // Summed by fixed pieces of the nodes in piece order: the same sum on
    // any team.
    const int leafPieces = n >= QxParallelWork::kCheapItems ? 64 : 1;
    double areas = QxParallelFor::orderedReduce(
        itemTeam, leafPieces, nodes, 0.0,
        [&fitLeaf](std::int64_t begin, std::int64_t end) {
            double sum = 0.0;
            for (std::int64_t i = begin; i < end; ++i) {
                sum += fitLeaf(i);
            }
            return sum;
        },
        [](double total, double part) { return total + part; });
    for (std::int64_t i = nodes - 1; i >= 0; --i) {
        Node& node = tree[i];
        if (i == 1 || node.count > 0) {
            continue;
        }
        const Node& a = tree[node.first];
        const Node& b = tree[node.first + 1];
        for (int k = 0; k < 3; ++k) {
            node.lo[k] = std::min(a.lo[k], b.lo[k]);
            node.hi[k] = std::max(a.hi[k], b.hi[k]);
        }
        areas += areaOf(node);
    }
    if (!(costOf(areas, tree[0]) <= refitSlack * builtCost)) {
        nodeData.clear();
        return false;
    }
    return true;
}
