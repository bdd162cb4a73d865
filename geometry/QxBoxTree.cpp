#include "geometry/QxBoxTree.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_set>
#include <utility>

namespace {

constexpr double tolerance = 0.00005;

bool covers(const QxFloatBox& outer, const QxFloatBox& inner) {
    for (int i = 0; i < 3; ++i) {
        if (outer[i] < inner[i] || outer[3 + i] > inner[3 + i]) {
            return false;
        }
    }
    return true;
}

bool overlaps(const QxFloatBox& a, const QxFloatBox& b) {
    for (int i = 0; i < 3; ++i) {
        if (a[i] < b[3 + i] || b[i] < a[3 + i]) {
            return false;
        }
    }
    return true;
}

// Sum over the axes of the squared distance from the coordinate to the box's
// interval (0 inside).
double boxDistance(const QxFloatBox& b, const double* p) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        double d = 0.0;
        if (p[i] < b[3 + i]) {
            d = b[3 + i] - p[i];
        } else if (p[i] > b[i]) {
            d = p[i] - b[i];
        }
        sum += d * d;
    }
    return sum;
}

// Entry and exit parameters of start + t*d in the box grown by `grow` on every
// side. An axis along which |d| <= tolerance is parallel: the start must lie in
// the slab widened by the tolerance, and the axis does not bound t.
bool clipBox(const double* start, const double* d, const QxFloatBox& b, double grow, double& entry,
             double& exit) {
    entry = -9999999999.0;
    exit = 9999999999.0;
    for (int i = 0; i < 3; ++i) {
        const double hi = b[i] + grow;
        const double lo = b[3 + i] - grow;
        if (std::fabs(d[i]) <= tolerance) {
            if (start[i] < lo - tolerance || start[i] > hi + tolerance) {
                return false;
            }
            continue;
        }
        const double t0 = (hi - start[i]) / d[i];
        const double t1 = (lo - start[i]) / d[i];
        entry = std::max(entry, std::min(t0, t1));
        exit = std::min(exit, std::max(t0, t1));
    }
    return true;
}

// An item on a build's work lists, with a copy of its box: the lists are read
// in order, where the items themselves would be visited all over the memory.
struct BuildEntry {
    QxFloatBox box;
    QxBoxTreeItem* item;
};
// The lists of one build are large and short-lived: they come from the block
// heap, whose kept blocks spare the next build from faulting in fresh pages.
using BuildList = std::pmr::vector<BuildEntry>;
// Eight lists, one per octant.
using OctantLists = std::pmr::vector<BuildList>;

OctantLists makeOctantLists() {
    OctantLists lists(&qxSpatialBlockHeap());
    lists.resize(8); // the lists share the outer list's resource
    return lists;
}

using Centre = std::array<float, 3>;

Centre centreOf(const QxFloatBox& b) {
    return {(b[0] + b[3]) / 2, (b[1] + b[4]) / 2, (b[2] + b[5]) / 2};
}

// Bit k set: the box reaches octant k of a node with that centre, bounds
// included (none for a NaN bound).
int octantMask(const Centre& centre, const QxFloatBox& box) {
    // Bit i set: the box reaches the lower (upper) half along axis i.
    int low = 0;
    int high = 0;
    for (int i = 0; i < 3; ++i) {
        low |= (box[3 + i] <= centre[i] ? 1 : 0) << i;
        high |= (box[i] >= centre[i] ? 1 : 0) << i;
    }
    int mask = 0;
    for (int k = 0; k < 8; ++k) {
        // Octant k takes the upper half on the axes of its set bits.
        if ((k & ~high) == 0 && (~k & 7 & ~low) == 0) {
            mask |= 1 << k;
        }
    }
    return mask;
}

// Distributes the items over the octants of `node` at its centre; items that
// cover the node go to `stay`. True when any item went to an octant.
bool distribute(const QxBoxTreeNode& node, const BuildList& list,
                OctantLists& octants, BuildList& stay) {
    const Centre centre = centreOf(node.box);
    bool any = false;
    for (const BuildEntry& item : list) {
        if (covers(item.box, node.box)) {
            stay.push_back(item);
            continue;
        }
        const int mask = octantMask(centre, item.box);
        for (int k = 0; k < 8; ++k) {
            if (mask >> k & 1) {
                octants[k].push_back(item);
            }
        }
        any = any || mask != 0;
    }
    return any;
}

// Constructs a T in a build's block, marked so that deleting it only destroys it.
template <typename T, typename... Args> T* placeInBlock(std::pmr::memory_resource& block,
                                                       Args&&... args) {
    T* object = ::new (block.allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    object->inBlock = true;
    return object;
}

// A block resource for one thread of a build: chunks from the spatial heap's
// block upstream, growing geometrically from `initial` bytes.
std::unique_ptr<std::pmr::monotonic_buffer_resource> makeBlock(std::size_t initial) {
    return std::make_unique<std::pmr::monotonic_buffer_resource>(initial, &qxSpatialBlockHeap());
}

void pruneChildren(QxBoxTreeNode& node) {
    if (!node.children) {
        return;
    }
    bool any = false;
    for (auto& child : node.children->slot) {
        if (child && child->isEmpty()) {
            child.reset();
        }
        any = any || child != nullptr;
    }
    if (!any) {
        node.children.reset();
    }
}

// Per-depth lists of one subtree build, kept between siblings so that a build
// allocates lists only while it first goes down.
struct BuildLists {
    explicit BuildLists(int limit)
        : octants(static_cast<std::size_t>(limit) + 1, &qxSpatialBlockHeap()),
          stay(static_cast<std::size_t>(limit) + 1, &qxSpatialBlockHeap()) {
        for (OctantLists& lists : octants) {
            lists.resize(8);
        }
    }
    std::pmr::vector<OctantLists> octants;
    std::pmr::vector<BuildList> stay;
};

void appendStaying(QxBoxTreeNode& node, const BuildList& stay) {
    node.links.reserve(node.links.size() + stay.size());
    for (const BuildEntry& entry : stay) {
        node.links.push_back(entry.item);
    }
}

// buildSubtree for a single item, without the work lists: most of the deeper
// nodes of a build hold one item.
void buildSingle(QxBoxTreeNode& node, const BuildEntry& entry, int depth, int limit,
                 std::pmr::memory_resource& block) {
    if (depth < limit && !covers(entry.box, node.box)) {
        const int mask = octantMask(centreOf(node.box), entry.box);
        if (mask != 0) {
            node.children.reset(placeInBlock<QxBoxTreeChildren>(block));
            for (int k = 0; k < 8; ++k) {
                if (mask >> k & 1) {
                    auto& child = node.children->slot[k];
                    child.reset(placeInBlock<QxBoxTreeNode>(block, node, k, &block));
                    buildSingle(*child, entry, depth + 1, limit, block);
                }
            }
        }
        return;
    }
    node.links.reserve(1);
    if (depth >= limit) {
        node.addLeaf(entry.item);
    } else {
        node.links.push_back(entry.item);
    }
}

// Nodes, child arrays and links come from `block`.
void buildSubtree(QxBoxTreeNode& node, const BuildList& list, int depth, int limit,
                  BuildLists& lists, std::pmr::memory_resource& block) {
    if (list.size() == 1 && node.links.empty()) {
        buildSingle(node, list.front(), depth, limit, block);
        return;
    }
    if (depth >= limit) {
        node.links.reserve(node.links.size() + list.size());
        for (const BuildEntry& entry : list) {
            node.addLeaf(entry.item);
        }
        return;
    }
    auto& octants = lists.octants[static_cast<std::size_t>(depth)];
    auto& stay = lists.stay[static_cast<std::size_t>(depth)];
    for (auto& octant : octants) {
        octant.clear();
    }
    stay.clear();
    if (distribute(node, list, octants, stay)) {
        // Only the octants that received items are materialised.
        node.children.reset(placeInBlock<QxBoxTreeChildren>(block));
        for (int k = 0; k < 8; ++k) {
            if (!octants[k].empty()) {
                auto& child = node.children->slot[k];
                child.reset(placeInBlock<QxBoxTreeNode>(block, node, k, &block));
                buildSubtree(*child, octants[k], depth + 1, limit, lists, block);
            }
        }
    }
    appendStaying(node, stay);
}

// Unlinks the doomed items (sorted by address) at and below `node`, visiting
// only nodes that the union `span` of their boxes reaches; deletes children
// left empty.
bool removeLinks(QxBoxTreeNode& node, const std::vector<const QxBoxTreeItem*>& doomed,
                 const QxFloatBox& span) {
    // An item is linked only where node insertion accepted it.
    for (int i = 0; i < 3; ++i) {
        if (node.box[i] < span[3 + i] || span[i] < node.box[3 + i] - tolerance) {
            return false;
        }
    }
    bool removed = false;
    auto keep = node.links.begin();
    for (QxBoxTreeItem* item : node.links) {
        if (std::binary_search(doomed.begin(), doomed.end(), item)) {
            removed = true;
            if (!covers(item->box, node.box)) {
                --node.leafCount;
            }
        } else {
            *keep++ = item;
        }
    }
    node.links.erase(keep, node.links.end());
    if (node.children) {
        bool below = false;
        for (auto& child : node.children->slot) {
            if (!child) {
                continue;
            }
            below = removeLinks(*child, doomed, span) || below;
            if (child->isEmpty()) {
                child.reset();
            }
        }
        if (below && std::none_of(node.children->slot.begin(), node.children->slot.end(),
                                  [](const auto& c) { return c != nullptr; })) {
            node.children.reset();
        }
        removed = removed || below;
    }
    return removed;
}

// Appends the matching items; an item linked to several nodes comes once per
// link.
void collectInBox(const QxBoxTreeNode& node, const QxFloatBox& q, int mode,
                  std::vector<const QxBoxTreeItem*>& out) {
    if (!overlaps(node.box, q)) {
        return;
    }
    if (node.children) {
        for (const auto& child : node.children->slot) {
            if (child) {
                collectInBox(*child, q, mode, out);
            }
        }
    }
    for (auto it = node.links.rbegin(); it != node.links.rend(); ++it) {
        const QxBoxTreeItem* item = *it;
        bool accept = false;
        switch (mode) {
        case 0:
            accept = covers(q, item->box);
            break;
        case 1:
            accept = covers(item->box, q);
            break;
        case 2:
            accept = overlaps(item->box, q);
            break;
        default:
            break;
        }
        if (accept) {
            out.push_back(item);
        }
    }
}

// Drops the repeats among out[first ...], keeping each item where it first
// appears. Small ranges are compared pairwise; larger ones through a sorted
// copy kept per thread, so that a query allocates nothing once warm.
void dropRepeats(std::vector<const QxBoxTreeItem*>& out, std::size_t first) {
    const std::size_t n = out.size() - first;
    if (n < 2) {
        return;
    }
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    if (n <= 32) {
        auto end = begin + 1;
        for (auto it = begin + 1; it != out.end(); ++it) {
            if (std::find(begin, end, *it) == end) {
                *end++ = *it;
            }
        }
        out.erase(end, out.end());
        return;
    }
    thread_local std::vector<std::pair<const QxBoxTreeItem*, std::size_t>> sorted;
    sorted.clear();
    for (std::size_t i = 0; i < n; ++i) {
        sorted.emplace_back(out[first + i], i);
    }
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 1; k < n; ++k) {
        if (sorted[k].first == sorted[k - 1].first) {
            out[first + sorted[k].second] = nullptr;
        }
    }
    out.erase(std::remove(begin, out.end(), nullptr), out.end());
}

struct NearestSearch {
    const double* p;
    void* context;
    QxItemDistance distance;
    double best;
    const QxBoxTreeItem* found;

    void test(const QxBoxTreeNode& node) {
        for (auto it = node.links.rbegin(); it != node.links.rend(); ++it) {
            const double d = distance((*it)->payload, p[0], p[1], p[2], context);
            if (d < best) {
                best = d;
                found = *it;
            }
        }
    }

    // Items already tested at the first leaf may be measured again: a repeat
    // never beats its own distance, so the result is unchanged.
    void search(const QxBoxTreeNode& node) {
        test(node);
        if (!node.children) {
            return;
        }
        for (const auto& child : node.children->slot) {
            if (child && boxDistance(child->box, p) < best) {
                search(*child);
            }
        }
    }
};

} // namespace

QxBoxTreeNode::QxBoxTreeNode(const QxFloatBox& nodeBox, std::pmr::memory_resource* block)
    : box(nodeBox), links(block ? block : &qxSpatialHeap()) {}

QxBoxTreeNode::QxBoxTreeNode(const QxBoxTreeNode& parent, int octant,
                             std::pmr::memory_resource* block)
    : links(block ? block : &qxSpatialHeap()) {
    for (int i = 0; i < 3; ++i) {
        const float centre = (parent.box[i] + parent.box[3 + i]) / 2;
        const bool upper = (octant >> i & 1) != 0;
        box[i] = upper ? parent.box[i] : centre;
        box[3 + i] = upper ? centre : parent.box[3 + i];
    }
}

QxBoxTreeNode::~QxBoxTreeNode() = default;

void* QxBoxTreeNode::operator new(std::size_t size) {
    return QxSpatialHeapObject::operator new(size);
}

void* QxBoxTreeChildren::operator new(std::size_t size) {
    return QxSpatialHeapObject::operator new(size);
}

void* QxBoxTreeItem::operator new(std::size_t size) {
    return QxSpatialHeapObject::operator new(size);
}

void QxBoxTreeNode::operator delete(QxBoxTreeNode* node, std::destroying_delete_t) {
    const bool inBlock = node->inBlock;
    node->~QxBoxTreeNode();
    if (!inBlock) {
        QxSpatialHeapObject::operator delete(node, sizeof(QxBoxTreeNode));
    }
}

void QxBoxTreeChildren::operator delete(QxBoxTreeChildren* children, std::destroying_delete_t) {
    const bool inBlock = children->inBlock;
    children->~QxBoxTreeChildren();
    if (!inBlock) {
        QxSpatialHeapObject::operator delete(children, sizeof(QxBoxTreeChildren));
    }
}

void QxBoxTreeItem::operator delete(QxBoxTreeItem* item, std::destroying_delete_t) {
    const bool inBlock = item->inBlock;
    item->~QxBoxTreeItem();
    if (!inBlock) {
        QxSpatialHeapObject::operator delete(item, sizeof(QxBoxTreeItem));
    }
}

void QxBoxTreeNode::split() {
    if (!children) {
        children = std::make_unique<QxBoxTreeChildren>();
    }
    for (int k = 0; k < 8; ++k) {
        if (!children->slot[k]) {
            children->slot[k] = std::make_unique<QxBoxTreeNode>(*this, k);
        }
    }
}

QxBoxTreeNode* QxBoxTreeNode::child(int k) const {
    return children ? children->slot[k].get() : nullptr;
}

QxBoxTreeCore::QxBoxTreeCore(const QxFloatBox& rootBox)
    : root_(std::make_unique<QxBoxTreeNode>(rootBox)) {}

QxBoxTreeCore::~QxBoxTreeCore() {
    clear();
}

void QxBoxTreeCore::appendItem(QxBoxTreeItem* item) {
    item->prev = last_;
    item->next = nullptr;
    if (last_) {
        last_->next = item;
    } else {
        first_ = item;
    }
    last_ = item;
    ++count_;
}

void QxBoxTreeCore::growRoot(const QxFloatBox& b) {
    // Doubling reaches the float range's end within 2 * 280 rounds on all
    // axes; the bound only guards against bounds that never compare larger.
    for (int round = 0; round < 600; ++round) {
        const QxFloatBox& r = root_->box;
        int direction[3];
        bool grow = false;
        for (int i = 0; i < 3; ++i) {
            direction[i] = b[i] > r[i] ? 1 : (b[3 + i] < r[3 + i] ? -1 : 0);
            grow = grow || direction[i] != 0;
        }
        if (!grow) {
            return;
        }
        QxFloatBox larger = r;
        int old = 0;
        for (int i = 0; i < 3; ++i) {
            // A flat root would never grow; give it a unit extent to start from.
            float extent = r[i] - r[3 + i];
            if (!(extent > 0.0f)) {
                extent = 1.0f;
            }
            if (direction[i] == 1) {
                larger[i] = r[3 + i] + 2 * extent;
            } else {
                larger[3 + i] = r[i] - 2 * extent;
                old |= 1 << i;
            }
        }
        auto grown = std::make_unique<QxBoxTreeNode>(larger);
        grown->split();
        grown->children->slot[old] = std::move(root_);
        root_ = std::move(grown);
    }
}

bool QxBoxTreeCore::insert(const QxFloatBox& box, std::uint64_t payload) {
    for (int i = 0; i < 3; ++i) {
        // The metaball field's index takes finite boxes only: its root is
        // rebuilt over the boxes and its grid indexes them.
        const bool refused = insertion == QxBoxTreeInsertion::Metaball &&
                             (!std::isfinite(box[i]) || !std::isfinite(box[3 + i]));
        if (refused || box[3 + i] - tolerance > box[i]) {
            return false;
        }
    }
    onlyBlocks_ = false;
    growRoot(box);
    auto item = std::make_unique<QxBoxTreeItem>(payload, box);
    if (!insertIntoNode(*root_, item.get(), 0)) {
        return false;
    }
    appendItem(item.release());
    return true;
}

bool QxBoxTreeCore::insertIntoNode(QxBoxTreeNode& node, QxBoxTreeItem* item, int depth) {
    const QxFloatBox& n = node.box;
    const QxFloatBox& b = item->box;
    for (int i = 0; i < 3; ++i) {
        if (n[i] < b[3 + i] || b[i] < n[3 + i] - tolerance) {
            return false;
        }
    }
    float limit = 0.0f;
    if (insertion == QxBoxTreeInsertion::Cache) {
        // 1.5 / ln 8 in single precision.
        limit = 0.7213475f * std::log(static_cast<float>(count_) + 1.0f);
    } else {
        limit = count_ == 0 ? 1.0f : 1.5f * std::log(static_cast<float>(count_)) / std::log(8.0f);
    }
    const bool crowded = insertion == QxBoxTreeInsertion::Metaball
                             ? !node.children && node.links.size() > 3
                             : !node.links.empty() && node.leafCount > 3;
    if (crowded && static_cast<float>(depth) < limit) {
        node.links.push_back(item);
        node.split();
        std::vector<QxBoxTreeItem*> linked(node.links.begin(), node.links.end());
        node.links.clear();
        node.leafCount = 0;
        std::vector<QxBoxTreeItem*> stay;
        for (auto it = linked.rbegin(); it != linked.rend(); ++it) {
            if (covers((*it)->box, n)) {
                stay.push_back(*it);
                continue;
            }
            for (auto& child : node.children->slot) {
                insertIntoNode(*child, *it, depth + 1);
            }
        }
        node.links.assign(stay.rbegin(), stay.rend());
        pruneChildren(node);
        return true;
    }
    if (covers(b, n)) {
        node.links.push_back(item);
        return true;
    }
    if (node.children) {
        for (int k = 0; k < 8; ++k) {
            auto& child = node.children->slot[k];
            const bool fresh = !child;
            if (fresh) {
                child = std::make_unique<QxBoxTreeNode>(node, k);
            }
            insertIntoNode(*child, item, depth + 1);
            if (fresh && child->isEmpty()) {
                child.reset();
            }
        }
        return true;
    }
    node.addLeaf(item);
    return true;
}

bool QxBoxTreeCore::build(const std::array<const std::vector<float>*, 6>& boxes,
                          const std::vector<std::uint64_t>& payloads, const QxFloatBox* givenRoot) {
    const std::size_t n = payloads.size();
    if (n == 0) {
        return false;
    }
    for (const auto* v : boxes) {
        if (v->size() != n) {
            return false;
        }
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    QxFloatBox rootBox{-inf, -inf, -inf, inf, inf, inf};
    for (std::size_t j = 0; j < n; ++j) {
        for (int i = 0; i < 3; ++i) {
            rootBox[i] = std::max(rootBox[i], (*boxes[i])[j]);
            rootBox[3 + i] = std::min(rootBox[3 + i], (*boxes[3 + i])[j]);
        }
    }
    if (givenRoot != nullptr) {
        for (int i = 0; i < 3; ++i) {
            if ((*givenRoot)[i] < rootBox[i] || (*givenRoot)[3 + i] > rootBox[3 + i]) {
                return false;
            }
        }
        rootBox = *givenRoot;
    }
    clear();

    int limit =
        static_cast<int>(std::floor(1.5 * std::log(static_cast<double>(n)) / std::log(8.0)));
    if (limit == 0) {
        limit = 1;
    }

    // The items fill one block, in input order, already linked as the list;
    // the root and its child array come from the same block.
    const auto count = static_cast<std::int64_t>(n);
    blocks_.push_back(makeBlock(n * sizeof(QxBoxTreeItem) + 16 * sizeof(QxBoxTreeNode) + 4096));
    std::pmr::memory_resource& first = *blocks_.back();
    // The node clear() left is kept for the next clear(), which then needs
    // no memory to make a root outside the blocks.
    QxBoxTreeNode* placedRoot = placeInBlock<QxBoxTreeNode>(first, rootBox, &first);
    spare_ = std::move(root_);
    root_.reset(placedRoot);
    auto* items = static_cast<QxBoxTreeItem*>(
        first.allocate(n * sizeof(QxBoxTreeItem), alignof(QxBoxTreeItem)));
    BuildList all(n, &qxSpatialBlockHeap());
    QxParallelFor::each(count, count >= QxParallelWork::kCheapItems, [&](std::int64_t j) {
        const auto u = static_cast<std::size_t>(j);
        QxFloatBox box;
        for (int i = 0; i < 6; ++i) {
            box[i] = (*boxes[i])[u];
        }
        QxBoxTreeItem* item = ::new (items + j) QxBoxTreeItem(payloads[u], box);
        item->inBlock = true;
        item->prev = j > 0 ? items + j - 1 : nullptr;
        item->next = j + 1 < count ? items + j + 1 : nullptr;
        all[u] = {box, item};
    });
    first_ = items;
    last_ = items + (count - 1);
    count_ = static_cast<int>(n);
    onlyBlocks_ = true;

    QxBoxTreeNode& root = *root_;
    if (limit == 1) {
        root.links.reserve(n);
        for (const BuildEntry& entry : all) {
            root.addLeaf(entry.item);
        }
        return true;
    }
    OctantLists octants = makeOctantLists();
    BuildList stay(&qxSpatialBlockHeap());
    if (distribute(root, all, octants, stay)) {
        all.clear();
        all.shrink_to_fit();
        root.children.reset(placeInBlock<QxBoxTreeChildren>(first));
        auto& slots = root.children->slot;
        // One block per octant, holding the octant's node and everything
        // below it, so that the threads never share a resource.
        std::array<std::pmr::memory_resource*, 8> octantBlocks{};
        for (int k = 0; k < 8; ++k) {
            if (!octants[k].empty()) {
                blocks_.push_back(
                    makeBlock(octants[k].size() * 4 * sizeof(QxBoxTreeNode) + 4096));
                octantBlocks[k] = blocks_.back().get();
                slots[k].reset(placeInBlock<QxBoxTreeNode>(*octantBlocks[k], root, k,
                                                           octantBlocks[k]));
            }
        }
        QxParallelFor::each(8, count >= QxParallelWork::kCheapItems, [&](int k) {
            if (!octants[k].empty()) {
                BuildLists lists(limit);
                buildSubtree(*slots[k], octants[k], 2, limit, lists, *octantBlocks[k]);
            }
        });
    }
    appendStaying(root, stay);
    return true;
}

template <typename Match> bool QxBoxTreeCore::removeMatching(Match match) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<const QxBoxTreeItem*> doomed;
    QxFloatBox span{-inf, -inf, -inf, inf, inf, inf};
    bool unordered = false;
    for (const QxBoxTreeItem* item = first_; item; item = item->next) {
        if (match(*item)) {
            doomed.push_back(item);
            for (int i = 0; i < 3; ++i) {
                span[i] = std::max(span[i], item->box[i]);
                span[3 + i] = std::min(span[3 + i], item->box[3 + i]);
                unordered = unordered || std::isnan(item->box[i]) || std::isnan(item->box[3 + i]);
            }
        }
    }
    if (doomed.empty()) {
        return false;
    }
    if (unordered) {
        // A NaN box passes every node test: search the whole tree.
        span = {inf, inf, inf, -inf, -inf, -inf};
    }
    std::sort(doomed.begin(), doomed.end());
    removeLinks(*root_, doomed, span);
    for (QxBoxTreeItem* item = first_; item;) {
        QxBoxTreeItem* next = item->next;
        if (std::binary_search(doomed.begin(), doomed.end(), item)) {
            (item->prev ? item->prev->next : first_) = item->next;
            (item->next ? item->next->prev : last_) = item->prev;
            --count_;
            delete item;
        }
        item = next;
    }
    return true;
}

bool QxBoxTreeCore::removePayload(std::uint64_t payload) {
    return removeMatching([&](const QxBoxTreeItem& item) { return item.payload == payload; });
}

bool QxBoxTreeCore::removeByBox(const QxFloatBox& box) {
    return removeMatching([&](const QxBoxTreeItem& item) {
        for (int i = 0; i < 6; ++i) {
            if (!(std::fabs(static_cast<double>(item.box[i]) - box[i]) < tolerance)) {
                return false;
            }
        }
        return true;
    });
}

void QxBoxTreeCore::clear() noexcept {
    // Asks for no memory: the root is emptied in place, or, when a build put
    // it in a block, replaced by the spare node kept for that.
    const bool rootInBlock = root_->inBlock;
    const QxFloatBox box = root_->box;
    if (onlyBlocks_) {
        // Every node, link and item lives in the blocks and owns nothing else:
        // dropping the blocks frees it all without visiting it.
        if (rootInBlock) {
            root_.release();
        } else {
            emptyRoot(*root_, box);
        }
    } else {
        if (rootInBlock) {
            destroyTreeNodes(std::move(root_),
                             [](QxBoxTreeNode& node) -> auto& { return node.children->slot; });
        } else {
            emptyRoot(*root_, box);
        }
        for (QxBoxTreeItem* item = first_; item;) {
            QxBoxTreeItem* next = item->next;
            delete item;
            item = next;
        }
    }
    first_ = last_ = nullptr;
    count_ = 0;
    onlyBlocks_ = false;
    // Nothing placed in the blocks is left.
    blocks_.clear();
    if (rootInBlock) {
        root_ = std::move(spare_);
        emptyRoot(*root_, box);
    }
}

void QxBoxTreeCore::emptyRoot(QxBoxTreeNode& root, const QxFloatBox& box) noexcept {
    if (root.children) {
        for (auto& child : root.children->slot) {
            destroyTreeNodes(std::move(child),
                             [](QxBoxTreeNode& node) -> auto& { return node.children->slot; });
        }
        root.children.reset();
    }
    // Links from a block are given up without being freed: the block goes.
    std::destroy_at(&root.links);
    std::construct_at(&root.links, &qxSpatialHeap());
    root.box = box;
    root.leafCount = 0;
}

void QxBoxTreeCore::queryBox(std::vector<const QxBoxTreeItem*>& out, const QxFloatBox& box,
                             int mode) const {
    if (mode < 0 || mode > 2) {
        return;
    }
    const std::size_t first = out.size();
    collectInBox(*root_, box, mode, out);
    dropRepeats(out, first);
}

bool QxBoxTreeCore::querySegment(std::vector<const QxBoxTreeItem*>& out,
                                 const std::array<float, 3>& startPoint,
                                 const std::array<float, 3>& endPoint, int mode) const {
    if (mode != 0 && mode != 2) {
        return false;
    }
    double start[3];
    double d[3];
    for (int i = 0; i < 3; ++i) {
        start[i] = startPoint[i];
        d[i] = static_cast<double>(endPoint[i]) - start[i];
    }
    double entry = 0.0;
    double exit = 0.0;
    if (!clipBox(start, d, root_->box, 0.0, entry, exit) || entry > exit + tolerance ||
        exit < -tolerance || entry > 1.00005) {
        return false;
    }

    struct Hit {
        double key;
        const QxBoxTreeItem* item;
    };
    // The lists are reused per thread.
    thread_local std::vector<Hit> hits;
    thread_local std::vector<const QxBoxTreeNode*> work;
    hits.clear();
    work.assign(1, root_.get());
    std::unordered_set<const QxBoxTreeItem*> tested;
    while (!work.empty()) {
        const QxBoxTreeNode& node = *work.back();
        work.pop_back();
        for (auto it = node.links.rbegin(); it != node.links.rend(); ++it) {
            const QxBoxTreeItem* item = *it;
            if (!tested.insert(item).second) {
                continue;
            }
            double te = 0.0;
            double tx = 0.0;
            if (!clipBox(start, d, item->box, 0.0, te, tx) || te - tolerance > tx) {
                continue;
            }
            if (mode == 2) {
                if (tx >= -tolerance && te <= 1.00005) {
                    hits.push_back({te, item});
                }
            } else if (tx > 0.99995 && te < tolerance) {
                double centre = 0.0;
                double diagonal = 0.0;
                for (int i = 0; i < 3; ++i) {
                    const double c = (static_cast<double>(item->box[i]) + item->box[3 + i]) / 2;
                    const double w = static_cast<double>(item->box[i]) - item->box[3 + i];
                    centre += (c - start[i]) * (c - start[i]);
                    diagonal += w * w;
                }
                hits.push_back({centre - std::sqrt(diagonal) / 2, item});
            }
        }
        if (!node.children) {
            continue;
        }
        for (int k = 7; k >= 0; --k) {
            const QxBoxTreeNode* child = node.children->slot[k].get();
            if (!child) {
                continue;
            }
            // The child's box is grown by the tolerance and the parameter bounds
            // match the item test, so that no node holding a hit is skipped.
            double ce = 0.0;
            double cx = 0.0;
            if (clipBox(start, d, child->box, tolerance, ce, cx) && ce - tolerance <= cx &&
                cx >= -tolerance && ce <= 1.00005) {
                work.push_back(child);
            }
        }
    }
    if (hits.empty()) {
        return false;
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.key < b.key; });
    for (const Hit& hit : hits) {
        out.push_back(hit.item);
    }
    return true;
}

bool QxBoxTreeCore::findNearest(double& radius, const QxBoxTreeItem*& found, const double& x,
                                const double& y, const double& z, void* context, double early,
                                QxItemDistance distance) const {
    if (!(radius > 0.0) || !searchEnabled) {
        return false;
    }
    const double p[3] = {x, y, z};
    const double bound = radius * radius;
    if (boxDistance(root_->box, p) > bound) {
        return false;
    }
    // Descend to the leaf nearest the point for a first candidate.
    const QxBoxTreeNode* node = root_.get();
    while (node->children) {
        const QxBoxTreeNode* nearest = nullptr;
        double nearestDistance = 0.0;
        for (const auto& child : node->children->slot) {
            if (!child) {
                continue;
            }
            const double dc = boxDistance(child->box, p);
            if (!nearest || dc < nearestDistance) {
                nearest = child.get();
                nearestDistance = dc;
            }
        }
        if (!nearest || nearestDistance > bound) {
            return false;
        }
        node = nearest;
    }
    NearestSearch search{p, context, distance, bound, nullptr};
    bool done = false;
    for (auto it = node->links.rbegin(); it != node->links.rend() && !done; ++it) {
        const double d = distance((*it)->payload, x, y, z, context);
        if (d < search.best) {
            search.best = d;
            search.found = *it;
            // A negative early distance asks for the true nearest item.
            done = early >= 0.0 && d < early * early;
        }
    }
    if (!done) {
        search.search(*root_);
    }
    if (!search.found) {
        return false;
    }
    found = search.found;
    radius = std::sqrt(search.best);
    return true;
}
