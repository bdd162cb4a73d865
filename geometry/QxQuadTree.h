#pragma once
// Loose planar index of axis-aligned rectangles (single precision), each with a
// payload. A rectangle is referenced from every leaf it overlaps, except that a
// node it covers completely or whose middle it strictly contains keeps it
// instead of that node's subtree. Inserting outside
// the root doubles the root until the rectangle fits; the root never shrinks.
//
// Insertions allocate one item or node at a time; a bulk build places its
// items, nodes and references in large blocks (geometry/QxSpatialHeap.h) that
// are freed when the tree is cleared, rebuilt or destroyed.
//
// Not safe for concurrent use, queries included (a query stamps the items it
// takes); only `build` runs in parallel internally.

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxSpatialHeap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <memory_resource>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

template <typename Payload> class QxQuadTree {
public:
    // Corners in any order.
    QxQuadTree(float x1, float y1, float x2, float y2)
        : root_(std::make_unique<Node>(std::max(x1, x2), std::max(y1, y2), std::min(x1, x2),
                                       std::min(y1, y2))) {}
    QxQuadTree(const QxQuadTree&) = delete;
    QxQuadTree& operator=(const QxQuadTree&) = delete;
    virtual ~QxQuadTree() { clear(); }

    // False, storing nothing, when the rectangle is inverted by more than
    // geometricTolerance on either axis.
    virtual bool insert(float maxX, float maxY, float minX, float minY, const Payload& payload);

    // Replaces the content by the given rectangles; false (tree untouched) for
    // empty or unequal arrays. Every listed rectangle goes down to the depth
    // limit 1.5 * log(n) / log(4) unless a node on the way keeps it; the
    // four root quadrants are built in parallel.
    virtual bool build(const std::vector<float>& maxX, const std::vector<float>& maxY,
                       const std::vector<float>& minX, const std::vector<float>& minY,
                       const std::vector<Payload>& payloads);

    // Removes every item with this payload; the rectangle is not consulted.
    virtual bool removeItem(const Payload& payload, float maxX, float maxY, float minX, float minY);

    // Removes every item whose four coordinates match within geometricTolerance.
    virtual bool removeRect(float maxX, float maxY, float minX, float minY);

    // Removes all items and nodes; the (possibly grown) root rectangle stays.
    // Asks for no memory.
    virtual void clear();

    // Appends the payloads of the items inside (mode 0), containing (mode 1) or
    // overlapping (mode 2) the rectangle, each once. Any other mode appends
    // nothing. Always true.
    virtual bool query(std::vector<Payload>& out, float maxX, float maxY, float minX, float minY,
                       int mode) const;

    // Appends the payloads of the items the segment meets (mode 2, ordered by
    // entry parameter) or that contain it (mode 0, ordered by distance from the
    // start). False for another mode, a segment missing the root or no hit.
    virtual bool querySegment(std::vector<Payload>& out, float x1, float y1, float x2, float y2,
                              int mode) const;

    virtual int getCount() const { return count_; }

    // Replaces `out` by every payload in insertion order.
    virtual void collectAll(std::vector<Payload>& out) const;

    virtual void getBounds(double& maxX, double& maxY, double& minX, double& minY) const {
        maxX = root_->maxX;
        maxY = root_->maxY;
        minX = root_->minX;
        minY = root_->minY;
    }

private:
    // Deleting an item, node or child array placed in a build's block only
    // destroys it; the block is freed with the tree.
    template <typename T> static void destroy(T* object) {
        const bool inBlock = object->inBlock;
        object->~T();
        if (!inBlock) {
            ::operator delete(object);
        }
    }

    struct Item {
        float maxX, maxY, minX, minY;
        Payload payload;
        Item* prev = nullptr; // position in the tree's item list
        Item* next = nullptr;
        bool inBlock = false;
        // The last query that took this item (see queryStamp_).
        mutable std::uint32_t seenBy = 0;

        static void* operator new(std::size_t size) { return ::operator new(size); }
        static void operator delete(Item* item, std::destroying_delete_t) { destroy(item); }
    };

    struct Node;
    // Single slots may be null (empty quadrant).
    struct Children : std::array<std::unique_ptr<Node>, 4> {
        bool inBlock = false;

        static void* operator new(std::size_t size) { return ::operator new(size); }
        static void operator delete(Children* children, std::destroying_delete_t) {
            destroy(children);
        }
    };

    struct Node {
        Node(float ax, float ay, float ix, float iy, std::pmr::memory_resource* block = nullptr)
            : maxX(ax), maxY(ay), minX(ix), minY(iy),
              refs(block ? block : std::pmr::new_delete_resource()) {}
        float maxX, maxY, minX, minY;
        // Null for a leaf.
        std::unique_ptr<Children> children;
        // Oldest first; walked from the back so that the newest comes first.
        std::pmr::vector<Item*> refs;
        // References added as leaf entries (covering items are not counted).
        int counted = 0;
        bool inBlock = false;

        bool isEmpty() const { return !children && refs.empty(); }

        static void* operator new(std::size_t size) { return ::operator new(size); }
        static void operator delete(Node* node, std::destroying_delete_t) { destroy(node); }
    };

    // An item on a build's work lists, with a copy of its rectangle: the lists
    // are read in order, where the items would be visited all over the memory.
    struct Entry {
        float maxX, maxY, minX, minY;
        Item* item;
    };
    // The lists of one build are large and short-lived: they come from the
    // block heap, whose kept blocks spare the next build from faulting in
    // fresh pages.
    using EntryList = std::pmr::vector<Entry>;
    // Four lists, one per quadrant, sharing the outer list's resource.
    using QuadrantLists = std::pmr::vector<EntryList>;
    static QuadrantLists makeQuadrantLists() {
        QuadrantLists lists(&qxSpatialBlockHeap());
        lists.resize(4);
        return lists;
    }

    template <typename T, typename... Args>
    static T* placeInBlock(std::pmr::memory_resource& block, Args&&... args) {
        T* object = ::new (block.allocate(sizeof(T), alignof(T))) T{std::forward<Args>(args)...};
        object->inBlock = true;
        return object;
    }

    static constexpr double tolerance = geometricTolerance;

    template <typename Rect> static bool covers(const Rect& item, const Node& node) {
        return item.minX <= node.minX && item.maxX >= node.maxX && item.minY <= node.minY &&
               item.maxY >= node.maxY;
    }

    // An item that covers the node or strictly contains its middle is kept at
    // the node: below it, it would be referenced from every quadrant, and a
    // long diagonal rectangle from a whole area of leaves.
    template <typename Rect> static bool staysAt(const Rect& item, const Node& node) {
        if (covers(item, node)) {
            return true;
        }
        const float mx = (node.maxX + node.minX) / 2;
        const float my = (node.maxY + node.minY) / 2;
        return item.minX < mx && item.maxX > mx && item.minY < my && item.maxY > my;
    }

    // The rectangle of quadrant k of `node`: bit 0 the half of larger x, bit 1
    // of larger y.
    static std::array<float, 4> quadrant(const Node& node, int k) {
        const float mx = (node.maxX + node.minX) / 2;
        const float my = (node.maxY + node.minY) / 2;
        return {(k & 1) ? node.maxX : mx, (k & 2) ? node.maxY : my, (k & 1) ? mx : node.minX,
                (k & 2) ? my : node.minY};
    }

    static std::unique_ptr<Node> makeQuadrant(const Node& node, int k) {
        const auto q = quadrant(node, k);
        return std::make_unique<Node>(q[0], q[1], q[2], q[3]);
    }

    static void ensureChildren(Node& node) {
        if (!node.children) {
            node.children = std::make_unique<Children>();
        }
        for (int k = 0; k < 4; ++k) {
            if (!(*node.children)[k]) {
                (*node.children)[k] = makeQuadrant(node, k);
            }
        }
    }

    // Deletes empty children; releases the array when no child is left.
    static void pruneChildren(Node& node) {
        if (!node.children) {
            return;
        }
        bool any = false;
        for (auto& child : *node.children) {
            if (child && child->isEmpty()) {
                child.reset();
            }
            any = any || child != nullptr;
        }
        if (!any) {
            node.children.reset();
        }
    }

    float insertionDepthLimit() const {
        if (count_ == 0) {
            return 1.0f;
        }
        return 1.5f * std::log(static_cast<float>(count_)) / std::log(4.0f);
    }

    bool insertIntoNode(Node& node, Item* item, int depth);
    void growRoot(float maxX, float maxY, float minX, float minY);
    // Per-depth lists of one subtree build, kept between siblings so that a
    // build allocates lists only while it first goes down.
    struct BuildLists {
        explicit BuildLists(int limit)
            : quadrants(static_cast<std::size_t>(limit) + 1, &qxSpatialBlockHeap()),
              stay(static_cast<std::size_t>(limit) + 1, &qxSpatialBlockHeap()) {
            for (QuadrantLists& lists : quadrants) {
                lists.resize(4);
            }
        }
        std::pmr::vector<QuadrantLists> quadrants;
        std::pmr::vector<EntryList> stay;
    };
    // Nodes, child arrays and references come from `block`.
    static void buildSubtree(Node& node, const EntryList& list, int depth, int limit,
                             BuildLists& lists, std::pmr::memory_resource& block);
    // Makes `node` a leaf holding the entries.
    static void makeLeaf(Node& node, const EntryList& list);
    // Distributes `list` over the quadrants of `node`; covering items go to `stay`.
    static bool distribute(const Node& node, const EntryList& list,
                           QuadrantLists& quadrants, EntryList& stay);
    void appendItem(Item* item);
    static void emptyRoot(Node& root, const std::array<float, 4>& bounds) noexcept;
    template <typename Match> bool removeMatching(Match match);
    // Unlinks the doomed items (sorted by address) from `node` and below,
    // visiting only nodes that the union `span` of their rectangles reaches.
    static bool removeRefs(Node& node, const std::vector<const Item*>& doomed, const Item& span);
    static void queryNode(const Node& node, float maxX, float maxY, float minX, float minY,
                          int mode, std::uint32_t stamp, std::vector<Payload>& out);

    // Declared before the root so that the nodes placed in them go first.
    std::vector<std::unique_ptr<std::pmr::monotonic_buffer_resource>> blocks_;
    std::unique_ptr<Node> root_;
    // Outside the blocks, while the root is placed in one (after a build).
    std::unique_ptr<Node> spare_;
    Item* first_ = nullptr; // insertion order
    Item* last_ = nullptr;
    int count_ = 0;
    // Numbers the queries: an item reached through several leaves is taken
    // once per query by comparing its seenBy with this, so a query allocates
    // nothing beyond the caller's output.
    mutable std::uint32_t queryStamp_ = 0;
    // Set by a build, cleared by any insertion: no node, reference or item is
    // allocated outside the blocks.
    bool onlyBlocks_ = false;
};

namespace qx_quadtree_detail {

// Parameter interval [t0, t1] in which p + t*d lies within [lo, hi]. An axis
// with |d| <= geometricTolerance is parallel: p must lie within the slab
// widened by the tolerance, and the interval is unbounded.
inline bool clipSlab(double p, double d, double lo, double hi, double& t0, double& t1) {
    if (std::fabs(d) <= geometricTolerance) {
        if (p < lo - geometricTolerance || p > hi + geometricTolerance) {
            return false;
        }
        t0 = -emptyBoxValue;
        t1 = emptyBoxValue;
        return true;
    }
    const double a = (hi - p) / d;
    const double b = (lo - p) / d;
    t0 = std::min(a, b);
    t1 = std::max(a, b);
    return true;
}

// Entry and exit parameters of the segment in the rectangle.
inline bool clipRect(double x1, double y1, double dx, double dy, double maxX, double maxY,
                     double minX, double minY, double& entry, double& exit) {
    double ex0 = 0.0;
    double ex1 = 0.0;
    double ey0 = 0.0;
    double ey1 = 0.0;
    if (!clipSlab(x1, dx, minX, maxX, ex0, ex1) || !clipSlab(y1, dy, minY, maxY, ey0, ey1)) {
        return false;
    }
    entry = std::max(ex0, ey0);
    exit = std::min(ex1, ey1);
    return true;
}

} // namespace qx_quadtree_detail

template <typename Payload>
void QxQuadTree<Payload>::growRoot(float maxX, float maxY, float minX, float minY) {
    while (root_->maxX < maxX || root_->minX > minX || root_->maxY < maxY || root_->minY > minY) {
        Node& r = *root_;
        const int ox = maxX > r.maxX ? 1 : (minX < r.minX ? -1 : 0);
        const int oy = maxY > r.maxY ? 1 : (minY < r.minY ? -1 : 0);
        if (ox == 0 && oy == 0) {
            break;
        }
        // A zero-width root would never grow; give it a unit width to start from.
        float w = r.maxX - r.minX;
        float h = r.maxY - r.minY;
        if (!(w > 0.0f)) {
            w = 1.0f;
        }
        if (!(h > 0.0f)) {
            h = 1.0f;
        }
        float nmaxX = r.maxX;
        float nminX = r.minX;
        float nmaxY = r.maxY;
        float nminY = r.minY;
        if (ox == 1) {
            nmaxX = r.minX + 2 * w;
        } else {
            nminX = r.maxX - 2 * w;
        }
        if (oy == 1) {
            nmaxY = r.minY + 2 * h;
        } else {
            nminY = r.maxY - 2 * h;
        }
        auto grown = std::make_unique<Node>(nmaxX, nmaxY, nminX, nminY);
        const int old = (ox != 1 ? 1 : 0) + (oy != 1 ? 2 : 0);
        grown->children = std::make_unique<Children>();
        for (int k = 0; k < 4; ++k) {
            (*grown->children)[k] = k == old ? std::move(root_) : makeQuadrant(*grown, k);
        }
        root_ = std::move(grown);
    }
}

template <typename Payload>
bool QxQuadTree<Payload>::insert(float maxX, float maxY, float minX, float minY,
                                 const Payload& payload) {
    if (minX - tolerance > maxX || minY - tolerance > maxY) {
        return false;
    }
    onlyBlocks_ = false;
    growRoot(maxX, maxY, minX, minY);
    // The item enters the list only after it is linked, so the depth limit
    // counts the items already stored.
    auto item = std::make_unique<Item>(Item{maxX, maxY, minX, minY, payload});
    if (!insertIntoNode(*root_, item.get(), 0)) {
        return false;
    }
    appendItem(item.release());
    return true;
}

template <typename Payload> void QxQuadTree<Payload>::appendItem(Item* item) {
    item->prev = last_;
    item->next = nullptr;
    (last_ ? last_->next : first_) = item;
    last_ = item;
    ++count_;
}

template <typename Payload>
bool QxQuadTree<Payload>::insertIntoNode(Node& node, Item* item, int depth) {
    if (item->minX > node.maxX || item->maxX < node.minX - tolerance || item->minY > node.maxY ||
        item->maxY < node.minY - tolerance) {
        return false;
    }
    const float limit = insertionDepthLimit();
    if (!node.refs.empty() && node.counted > 3 && limit > static_cast<float>(depth)) {
        node.refs.push_back(item);
        ensureChildren(node);
        const std::vector<Item*> refs(node.refs.begin(), node.refs.end());
        node.refs.clear();
        node.counted = 0;
        std::vector<Item*> stay;
        for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
            Item* r = *it;
            if (staysAt(*r, node)) {
                stay.push_back(r);
                continue;
            }
            for (auto& child : *node.children) {
                insertIntoNode(*child, r, depth + 1);
            }
        }
        node.refs.assign(stay.rbegin(), stay.rend());
        pruneChildren(node);
        return true;
    }
    if (staysAt(*item, node)) {
        node.refs.push_back(item);
        return true;
    }
    if (!node.children) {
        node.refs.push_back(item);
        ++node.counted;
        return true;
    }
    for (int k = 0; k < 4; ++k) {
        auto& child = (*node.children)[k];
        const bool fresh = !child;
        if (fresh) {
            child = makeQuadrant(node, k);
        }
        insertIntoNode(*child, item, depth + 1);
        if (fresh && child->isEmpty()) {
            child.reset();
        }
    }
    return true;
}

template <typename Payload>
bool QxQuadTree<Payload>::distribute(const Node& node, const EntryList& list,
                                     QuadrantLists& quadrants, EntryList& stay) {
    const float mx = (node.maxX + node.minX) / 2;
    const float my = (node.maxY + node.minY) / 2;
    bool any = false;
    for (const Entry& item : list) {
        if (staysAt(item, node)) {
            stay.push_back(item);
            continue;
        }
        const bool lowX = item.minX <= mx;
        const bool highX = item.maxX >= mx;
        const bool lowY = item.minY <= my;
        const bool highY = item.maxY >= my;
        for (int k = 0; k < 4; ++k) {
            const bool inX = (k & 1) ? highX : lowX;
            const bool inY = (k & 2) ? highY : lowY;
            if (inX && inY) {
                quadrants[k].push_back(item);
                any = true;
            }
        }
    }
    return any;
}

template <typename Payload>
void QxQuadTree<Payload>::makeLeaf(Node& node, const EntryList& list) {
    node.refs.reserve(list.size());
    for (const Entry& entry : list) {
        node.refs.push_back(entry.item);
        node.counted += staysAt(entry, node) ? 0 : 1;
    }
}

template <typename Payload>
void QxQuadTree<Payload>::buildSubtree(Node& node, const EntryList& list, int depth, int limit,
                                       BuildLists& lists, std::pmr::memory_resource& block) {
    if (depth >= limit) {
        makeLeaf(node, list);
        node.counted = static_cast<int>(list.size());
        return;
    }
    auto& quadrants = lists.quadrants[static_cast<std::size_t>(depth)];
    auto& stay = lists.stay[static_cast<std::size_t>(depth)];
    for (auto& q : quadrants) {
        q.clear();
    }
    stay.clear();
    if (distribute(node, list, quadrants, stay)) {
        // Only the quadrants that received items are materialised.
        node.children.reset(placeInBlock<Children>(block));
        for (int k = 0; k < 4; ++k) {
            if (!quadrants[k].empty()) {
                auto& child = (*node.children)[k];
                const auto q = quadrant(node, k);
                child.reset(placeInBlock<Node>(block, q[0], q[1], q[2], q[3], &block));
                buildSubtree(*child, quadrants[k], depth + 1, limit, lists, block);
            }
        }
    }
    node.refs.reserve(node.refs.size() + stay.size());
    for (const Entry& entry : stay) {
        node.refs.push_back(entry.item);
    }
}

template <typename Payload>
bool QxQuadTree<Payload>::build(const std::vector<float>& maxX, const std::vector<float>& maxY,
                                const std::vector<float>& minX, const std::vector<float>& minY,
                                const std::vector<Payload>& payloads) {
    const std::size_t n = payloads.size();
    if (n == 0 || maxX.size() != n || maxY.size() != n || minX.size() != n || minY.size() != n) {
        return false;
    }
    clear();
    constexpr float inf = std::numeric_limits<float>::infinity();
    float bmaxX = -inf;
    float bmaxY = -inf;
    float bminX = inf;
    float bminY = inf;
    for (std::size_t i = 0; i < n; ++i) {
        bmaxX = std::max(bmaxX, maxX[i]);
        bmaxY = std::max(bmaxY, maxY[i]);
        bminX = std::min(bminX, minX[i]);
        bminY = std::min(bminY, minY[i]);
    }

    int limit =
        static_cast<int>(std::floor(1.5 * std::log(static_cast<double>(n)) / std::log(4.0)));
    if (limit == 0) {
        limit = 1;
    }

    // The items fill one block, in input order, already linked as the list;
    // the root and its child array come from the same block.
    const auto count = static_cast<std::int64_t>(n);
    blocks_.push_back(std::make_unique<std::pmr::monotonic_buffer_resource>(
        n * sizeof(Item) + 8 * sizeof(Node) + 4096, &qxSpatialBlockHeap()));
    std::pmr::memory_resource& first = *blocks_.back();
    // The node clear() left is kept for the next clear(), which then needs
    // no memory to make a root outside the blocks.
    Node* placedRoot = placeInBlock<Node>(first, bmaxX, bmaxY, bminX, bminY, &first);
    spare_ = std::move(root_);
    root_.reset(placedRoot);
    auto* items = static_cast<Item*>(first.allocate(n * sizeof(Item), alignof(Item)));
    EntryList all(n, &qxSpatialBlockHeap());
    QxParallelFor::each(count, count >= QxParallelWork::kCheapItems, [&](std::int64_t j) {
        const auto i = static_cast<std::size_t>(j);
        Item* item = ::new (items + j) Item{maxX[i], maxY[i], minX[i], minY[i], payloads[i]};
        item->inBlock = true;
        item->prev = j > 0 ? items + j - 1 : nullptr;
        item->next = j + 1 < count ? items + j + 1 : nullptr;
        all[i] = {maxX[i], maxY[i], minX[i], minY[i], item};
    });
    first_ = items;
    last_ = items + (count - 1);
    count_ = static_cast<int>(n);
    onlyBlocks_ = true;

    Node& root = *root_;
    if (limit == 1) {
        makeLeaf(root, all);
        root.counted = static_cast<int>(n);
        return true;
    }
    QuadrantLists quadrants = makeQuadrantLists();
    EntryList stay(&qxSpatialBlockHeap());
    if (distribute(root, all, quadrants, stay)) {
        all.clear();
        all.shrink_to_fit();
        root.children.reset(placeInBlock<Children>(first));
        auto& children = *root.children;
        // One block per quadrant, holding the quadrant's node and everything
        // below it, so that the threads never share a resource.
        std::array<std::pmr::memory_resource*, 4> quadrantBlocks{};
        for (int k = 0; k < 4; ++k) {
            if (!quadrants[k].empty()) {
                blocks_.push_back(std::make_unique<std::pmr::monotonic_buffer_resource>(
                    quadrants[k].size() * sizeof(Node) + 4096, &qxSpatialBlockHeap()));
                quadrantBlocks[k] = blocks_.back().get();
                const auto q = quadrant(root, k);
                children[k].reset(placeInBlock<Node>(*quadrantBlocks[k], q[0], q[1], q[2], q[3],
                                                     quadrantBlocks[k]));
            }
        }
        QxParallelFor::each(4, count >= QxParallelWork::kCheapItems, [&](int k) {
            if (!quadrants[k].empty()) {
                BuildLists lists(limit);
                buildSubtree(*children[k], quadrants[k], 2, limit, lists, *quadrantBlocks[k]);
            }
        });
    }
    root.refs.reserve(stay.size());
    for (const Entry& entry : stay) {
        root.refs.push_back(entry.item);
    }
    return true;
}

template <typename Payload>
bool QxQuadTree<Payload>::removeRefs(Node& node, const std::vector<const Item*>& doomed,
                                     const Item& span) {
    // An item is linked only where node insertion accepted it.
    if (span.minX > node.maxX || span.maxX < node.minX - tolerance || span.minY > node.maxY ||
        span.maxY < node.minY - tolerance) {
        return false;
    }
    bool removed = false;
    auto keep = node.refs.begin();
    for (Item* r : node.refs) {
        if (std::binary_search(doomed.begin(), doomed.end(), r)) {
            removed = true;
            if (!staysAt(*r, node)) {
                --node.counted;
            }
        } else {
            *keep++ = r;
        }
    }
    node.refs.erase(keep, node.refs.end());
    if (node.children) {
        bool below = false;
        for (auto& child : *node.children) {
            if (!child) {
                continue;
            }
            below = removeRefs(*child, doomed, span) || below;
            if (child->isEmpty()) {
                child.reset();
            }
        }
        if (below && std::none_of(node.children->begin(), node.children->end(),
                                  [](const auto& c) { return c != nullptr; })) {
            node.children.reset();
        }
        removed = removed || below;
    }
    return removed;
}

template <typename Payload>
template <typename Match>
bool QxQuadTree<Payload>::removeMatching(Match match) {
    std::vector<const Item*> doomed;
    constexpr float inf = std::numeric_limits<float>::infinity();
    Item span{-inf, -inf, inf, inf, Payload{}};
    for (const Item* item = first_; item; item = item->next) {
        if (match(*item)) {
            doomed.push_back(item);
            span.maxX = std::max(span.maxX, item->maxX);
            span.maxY = std::max(span.maxY, item->maxY);
            span.minX = std::min(span.minX, item->minX);
            span.minY = std::min(span.minY, item->minY);
        }
    }
    if (doomed.empty()) {
        return false;
    }
    if (std::isnan(span.maxX + span.maxY + span.minX + span.minY) ||
        std::any_of(doomed.begin(), doomed.end(), [](const Item* item) {
            return std::isnan(item->maxX + item->maxY + item->minX + item->minY);
        })) {
        // A NaN rectangle passes every node test: search the whole tree.
        span = Item{inf, inf, -inf, -inf, Payload{}};
    }
    std::sort(doomed.begin(), doomed.end());
    removeRefs(*root_, doomed, span);
    for (const Item* item : doomed) {
        Item* doomedItem = const_cast<Item*>(item);
        (item->prev ? item->prev->next : first_) = item->next;
        (item->next ? item->next->prev : last_) = item->prev;
        --count_;
        delete doomedItem;
    }
    return true;
}

template <typename Payload>
bool QxQuadTree<Payload>::removeItem(const Payload& payload, float, float, float, float) {
    return removeMatching([&](const Item& item) { return item.payload == payload; });
}

template <typename Payload>
bool QxQuadTree<Payload>::removeRect(float maxX, float maxY, float minX, float minY) {
    return removeMatching([&](const Item& item) {
        return std::fabs(static_cast<double>(item.maxX) - maxX) < tolerance &&
               std::fabs(static_cast<double>(item.maxY) - maxY) < tolerance &&
               std::fabs(static_cast<double>(item.minX) - minX) < tolerance &&
               std::fabs(static_cast<double>(item.minY) - minY) < tolerance;
    });
}

template <typename Payload> void QxQuadTree<Payload>::clear() {
    // Asks for no memory: the root is emptied in place, or, when a build put
    // it in a block, replaced by the spare node kept for that.
    const bool rootInBlock = root_->inBlock;
    const Node& r = *root_;
    const std::array<float, 4> bounds{r.maxX, r.maxY, r.minX, r.minY};
    if (onlyBlocks_ && rootInBlock) {
        // Every node, reference and item lives in the blocks and owns nothing
        // else: dropping the blocks frees it all without visiting it.
        root_.release();
    } else {
        if (rootInBlock) {
            destroyTreeNodes(std::move(root_), [](Node& node) -> auto& { return *node.children; });
        } else {
            emptyRoot(*root_, bounds);
        }
        if (!onlyBlocks_) {
            for (Item* item = first_; item;) {
                Item* next = item->next;
                delete item;
                item = next;
            }
        }
    }
    first_ = last_ = nullptr;
    count_ = 0;
    onlyBlocks_ = false;
    blocks_.clear();
    if (rootInBlock) {
        root_ = std::move(spare_);
        emptyRoot(*root_, bounds);
    }
}

template <typename Payload>
void QxQuadTree<Payload>::emptyRoot(Node& root, const std::array<float, 4>& bounds) noexcept {
    if (root.children) {
        for (auto& child : *root.children) {
            destroyTreeNodes(std::move(child), [](Node& node) -> auto& { return *node.children; });
        }
        root.children.reset();
    }
    // References from a block are given up without being freed: the block goes.
    std::destroy_at(&root.refs);
    std::construct_at(&root.refs, std::pmr::new_delete_resource());
    root.maxX = bounds[0];
    root.maxY = bounds[1];
    root.minX = bounds[2];
    root.minY = bounds[3];
    root.counted = 0;
}

template <typename Payload>
void QxQuadTree<Payload>::queryNode(const Node& node, float maxX, float maxY, float minX,
                                    float minY, int mode, std::uint32_t stamp,
                                    std::vector<Payload>& out) {
    if (minX > node.maxX || maxX < node.minX || minY > node.maxY || maxY < node.minY) {
        return;
    }
    if (node.children) {
        for (const auto& child : *node.children) {
            if (child) {
                queryNode(*child, maxX, maxY, minX, minY, mode, stamp, out);
            }
        }
    }
    for (auto it = node.refs.rbegin(); it != node.refs.rend(); ++it) {
        const Item& item = **it;
        bool accept = false;
        switch (mode) {
        case 0:
            accept =
                item.maxX <= maxX && item.maxY <= maxY && item.minX >= minX && item.minY >= minY;
            break;
        case 1:
            accept =
                item.maxX >= maxX && item.maxY >= maxY && item.minX <= minX && item.minY <= minY;
            break;
        case 2:
            accept =
                !(item.maxX < minX || item.maxY < minY || item.minX > maxX || item.minY > maxY);
            break;
        default:
            break;
        }
        if (accept && item.seenBy != stamp) {
            item.seenBy = stamp;
            out.push_back(item.payload);
        }
    }
}

template <typename Payload>
bool QxQuadTree<Payload>::query(std::vector<Payload>& out, float maxX, float maxY, float minX,
                                float minY, int mode) const {
    if (mode < 0 || mode > 2) {
        return true;
    }
    if (++queryStamp_ == 0) {
        // The numbers wrapped round: no item may keep an old one.
        for (const Item* item = first_; item; item = item->next) {
            item->seenBy = 0;
        }
        queryStamp_ = 1;
    }
    queryNode(*root_, maxX, maxY, minX, minY, mode, queryStamp_, out);
    return true;
}

template <typename Payload>
bool QxQuadTree<Payload>::querySegment(std::vector<Payload>& out, float x1, float y1, float x2,
                                       float y2, int mode) const {
    using qx_quadtree_detail::clipRect;
    if (mode != 0 && mode != 2) {
        return false;
    }
    const double px = x1;
    const double py = y1;
    const double dx = static_cast<double>(x2) - px;
    const double dy = static_cast<double>(y2) - py;
    double entry = 0.0;
    double exit = 0.0;
    const Node& root = *root_;
    if (!clipRect(px, py, dx, dy, root.maxX, root.maxY, root.minX, root.minY, entry, exit)) {
        return false;
    }
    if (entry - tolerance > exit || (entry < -0.00005 && exit < -0.00005) ||
        (entry > 1.00005 && exit > 1.00005)) {
        return false;
    }

    struct Hit {
        double key;
        const Item* item;
    };
    std::vector<Hit> hits;
    std::unordered_set<const Item*> tested;
    std::vector<const Node*> work{&root};
    while (!work.empty()) {
        const Node& node = *work.back();
        work.pop_back();
        for (auto it = node.refs.rbegin(); it != node.refs.rend(); ++it) {
            const Item& item = **it;
            if (!tested.insert(&item).second) {
                continue;
            }
            double te = 0.0;
            double tx = 0.0;
            if (!clipRect(px, py, dx, dy, item.maxX, item.maxY, item.minX, item.minY, te, tx) ||
                te - tolerance > tx) {
                continue;
            }
            if (mode == 2) {
                if (tx >= -0.00005 && te <= 1.00005) {
                    hits.push_back({te, &item});
                }
            } else if (tx > 0.99995 && te < tolerance) {
                const double hw = (static_cast<double>(item.maxX) - item.minX) / 2;
                const double hh = (static_cast<double>(item.maxY) - item.minY) / 2;
                const double cx = (static_cast<double>(item.maxX) + item.minX) / 2 - px;
                const double cy = (static_cast<double>(item.maxY) + item.minY) / 2 - py;
                hits.push_back({cx * cx + cy * cy - std::sqrt(hw * hw + hh * hh), &item});
            }
        }
        if (!node.children) {
            continue;
        }
        // Children in reverse so that quadrant 0 is taken from the work list first.
        for (int k = 3; k >= 0; --k) {
            const Node* child = (*node.children)[k].get();
            if (!child) {
                continue;
            }
            // The node's minimum sides are widened like those of insertion, and
            // the parameter bounds match the item test, so that no node holding
            // an accepted item is skipped.
            double ce = 0.0;
            double cx = 0.0;
            if (!clipRect(px, py, dx, dy, child->maxX + tolerance, child->maxY + tolerance,
                          child->minX - tolerance, child->minY - tolerance, ce, cx)) {
                continue;
            }
            if (ce - tolerance > cx || cx < -0.00005 || ce > 1.00005) {
                continue;
            }
            work.push_back(child);
        }
    }
    if (hits.empty()) {
        return false;
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.key < b.key; });
    for (const Hit& hit : hits) {
        out.push_back(hit.item->payload);
    }
    return true;
}

template <typename Payload> void QxQuadTree<Payload>::collectAll(std::vector<Payload>& out) const {
    out.clear();
    out.reserve(static_cast<std::size_t>(count_));
    for (const Item* item = first_; item; item = item->next) {
        out.push_back(item->payload);
    }
}
