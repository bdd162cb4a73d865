#pragma once
// Octree index of axis-aligned single-precision boxes with a payload each:
// box, segment and nearest-item queries.
//
// The tree is loose: an item is linked from every leaf it overlaps, and from a
// node it covers instead of that node's subtree. Inserting outside the root
// doubles the root until the box fits; the root never shrinks. All storage
// comes from the spatial heap (geometry/QxSpatialHeap.h): one object at a time
// for insertions, in large blocks for a bulk build. The blocks of a build go
// back to the heap when the tree is cleared, rebuilt or destroyed.
//
// Changes must not run concurrently with anything else on the same tree;
// `findNearest` only reads and may run in several threads at once.
//
// Boxes are six floats: maximum x, y, z, then minimum x, y, z.

#include "geometry/QxAbstractItem.h"
#include "geometry/QxSpatialHeap.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <vector>

using QxFloatBox = std::array<float, 6>;

// When a leaf splits on insertion. Loose: a node with more than 3 leaf items
// splits, children or not. Metaball (the element index of the metaball field):
// only a childless node holding more than 3 items, covering items included.
// Both split only while 1.5 * log(n) / log(8) exceeds the node's depth, n
// being the number of items filed before. Cache (the render's irradiance-cache
// octree): as Loose, but while 1.5 / ln 8 * ln(n + 1) exceeds the depth,
// computed in single precision, so that the second item may already split.
enum class QxBoxTreeInsertion { Loose, Metaball, Cache };

// One stored box; linked from one or more nodes.
class QxBoxTreeItem : public QxSpatialHeapObject {
public:
    QxBoxTreeItem(std::uint64_t payloadWord, const QxFloatBox& itemBox)
        : box(itemBox), payload(payloadWord) {}
    // Frees only items that were allocated one at a time; a build's items live
    // in its blocks.
    static void* operator new(std::size_t size);
    static void operator delete(QxBoxTreeItem* item, std::destroying_delete_t);

    QxFloatBox box;
    std::uint64_t payload;         // the payload's bits (see QxBoxTree)
    QxBoxTreeItem* prev = nullptr; // position in the tree's item list
    QxBoxTreeItem* next = nullptr;
    bool inBlock = false; // placed in a build's block
};

struct QxBoxTreeChildren;

class QxBoxTreeNode : public QxSpatialHeapObject {
public:
    explicit QxBoxTreeNode(const QxFloatBox& nodeBox, std::pmr::memory_resource* block = nullptr);
    // Empty node over octant k of the parent's box: bit 0 upper x, bit 1 upper
    // y, bit 2 upper z; the halves meet at the parent's centre. With a block
    // resource the node's links come from it too (a build's nodes).
    QxBoxTreeNode(const QxBoxTreeNode& parent, int octant,
                  std::pmr::memory_resource* block = nullptr);
    QxBoxTreeNode(const QxBoxTreeNode&) = delete;
    QxBoxTreeNode& operator=(const QxBoxTreeNode&) = delete;
    ~QxBoxTreeNode();
    // Frees only nodes that were allocated one at a time.
    static void* operator new(std::size_t size);
    static void operator delete(QxBoxTreeNode* node, std::destroying_delete_t);

    // Creates the missing children, each an empty octant.
    void split();
    // Links the item as a leaf item.
    void addLeaf(QxBoxTreeItem* item) {
        links.push_back(item);
        ++leafCount;
    }
    QxBoxTreeNode* child(int k) const;
    bool isEmpty() const { return !children && links.empty(); }

    QxFloatBox box;
    std::unique_ptr<QxBoxTreeChildren> children; // null until split
    // Linked items, oldest first; walks go from the back (newest first).
    std::pmr::vector<QxBoxTreeItem*> links;
    // Items added as leaf items; items kept because they cover the node are not counted.
    int leafCount = 0;
    bool inBlock = false; // placed in a build's block
};

struct QxBoxTreeChildren : public QxSpatialHeapObject {
    static void* operator new(std::size_t size);
    static void operator delete(QxBoxTreeChildren* children, std::destroying_delete_t);

    std::array<std::unique_ptr<QxBoxTreeNode>, 8> slot;
    bool inBlock = false; // placed in a build's block
};

// Squared distance of the payload whose bits are given.
using QxItemDistance = double (*)(std::uint64_t payload, const double& x, const double& y,
                                  const double& z, void* context);

// The payload-independent tree; QxBoxTree gives it its payload type.
class QxBoxTreeCore {
public:
    explicit QxBoxTreeCore(const QxFloatBox& rootBox);
    QxBoxTreeCore(const QxBoxTreeCore&) = delete;
    QxBoxTreeCore& operator=(const QxBoxTreeCore&) = delete;
    ~QxBoxTreeCore();

    bool insert(const QxFloatBox& box, std::uint64_t payload);
    // The root spans the items' boxes, or `rootBox` when given (which must
    // hold them all).
    bool build(const std::array<const std::vector<float>*, 6>& boxes,
               const std::vector<std::uint64_t>& payloads, const QxFloatBox* rootBox = nullptr);
    bool removePayload(std::uint64_t payload);
    bool removeByBox(const QxFloatBox& box);
    // Frees every node, link and item without asking for memory; the root
    // box stays.
    void clear() noexcept;
    void queryBox(std::vector<const QxBoxTreeItem*>& out, const QxFloatBox& box, int mode) const;
    bool querySegment(std::vector<const QxBoxTreeItem*>& out, const std::array<float, 3>& start,
                      const std::array<float, 3>& end, int mode) const;
    bool findNearest(double& radius, const QxBoxTreeItem*& found, const double& x, const double& y,
                     const double& z, void* context, double early, QxItemDistance distance) const;

    int getCount() const { return count_; }
    const QxBoxTreeItem* firstItem() const { return first_; }
    const QxBoxTreeNode& root() const { return *root_; }

    bool searchEnabled = false;
    QxBoxTreeInsertion insertion = QxBoxTreeInsertion::Loose;

private:
    void growRoot(const QxFloatBox& box);
    bool insertIntoNode(QxBoxTreeNode& node, QxBoxTreeItem* item, int depth);
    void appendItem(QxBoxTreeItem* item);
    static void emptyRoot(QxBoxTreeNode& root, const QxFloatBox& box) noexcept;
    template <typename Match> bool removeMatching(Match match);

    // Declared before the root so that the nodes placed in them go first.
    std::vector<std::unique_ptr<std::pmr::monotonic_buffer_resource>> blocks_;
    std::unique_ptr<QxBoxTreeNode> root_;
    // Outside the blocks, while the root is placed in one (after a build).
    std::unique_ptr<QxBoxTreeNode> spare_;
    QxBoxTreeItem* first_ = nullptr;
    QxBoxTreeItem* last_ = nullptr;
    int count_ = 0;
    // Set by a build, cleared by any insertion: no node, link or item is
    // allocated outside the blocks.
    bool onlyBlocks_ = false;
};

// The box index as callers see it. Payloads are small trivially copyable
// values (integers or pointers).
template <typename Payload> class QxSpatialIndex : public QxSpatialHeapObject {
public:
    virtual ~QxSpatialIndex() = default;

    // False, adding nothing, when the box is inverted by more than 5e-5 on an axis.
    virtual bool insert(const QxFloatBox& box, const Payload& payload) = 0;
    // Replaces the content; false (unchanged) for empty or unequal vectors.
    virtual bool build(const std::vector<float>& maxX, const std::vector<float>& maxY,
                       const std::vector<float>& maxZ, const std::vector<float>& minX,
                       const std::vector<float>& minY, const std::vector<float>& minZ,
                       const std::vector<Payload>& payloads) = 0;
    // Removes every item holding the payload; the box is not consulted.
    virtual bool removePayload(const Payload& payload, const QxFloatBox& box) = 0;
    // Removes every item whose six values are within 5e-5 of the box.
    virtual bool removeByBox(const QxFloatBox& box) = 0;
    // Removes all items and nodes; the new empty root keeps the root box.
    virtual void clear() = 0;
    // Appends, each once, the payloads of the items inside (0), covering (1)
    // or overlapping (2) the box. Always true.
    virtual bool queryBox(std::vector<Payload>& out, const QxFloatBox& box, int mode) const = 0;
    // Mode 2: items the segment meets, by entry parameter; mode 0: items that
    // contain the segment. False (nothing appended) for another mode, a
    // segment missing the root, or no hit.
    virtual bool querySegment(std::vector<Payload>& out, float x1, float y1, float z1, float x2,
                              float y2, float z2, int mode) const = 0;
    virtual int getCount() const = 0;
    // Replaces `out` by every payload in insertion order.
    virtual void getAll(std::vector<Payload>& out) const = 0;
    // The root box as doubles.
    virtual void getBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                           double& minZ) const = 0;

    // Replaces `out` by the payloads, each once, of the items whose boxes
    // contain the point (bounds included): children before a node's own items,
    // newest first. The count; 0 leaves `out` empty. Reusing `out` keeps a
    // warm thread's query free of allocations.
    int queryPoint(std::vector<Payload>& out, float x, float y, float z) const {
        out.clear();
        queryBox(out, QxFloatBox{x, y, z, x, y, z}, 2);
        return static_cast<int>(out.size());
    }
    // The payloads, each once, of the items whose boxes contain the point
    // (bounds included); empty when there is none.
    std::vector<Payload> collectAtPoint(float x, float y, float z) const {
        std::vector<Payload> out;
        queryBox(out, QxFloatBox{x, y, z, x, y, z}, 2);
        return out;
    }
    // The payloads, each once, of the items whose boxes meet the box (bounds
    // included); empty when there is none.
    std::vector<Payload> findInBox(const QxFloatBox& box) const {
        std::vector<Payload> out;
        queryBox(out, box, 2);
        return out;
    }

protected:
    QxSpatialIndex() = default;
};

template <typename Payload> class QxBoxTree final : public QxSpatialIndex<Payload> {
    static_assert(std::is_trivially_copyable_v<Payload> && sizeof(Payload) <= 8,
                  "box-tree payloads are integers or pointers");
    // findNearest measures payloads that point to QxAbstractItem objects.
    static constexpr bool measurable =
        std::is_pointer_v<Payload> &&
        std::is_base_of_v<QxAbstractItem, std::remove_cv_t<std::remove_pointer_t<Payload>>>;

public:
    // The root box spanned by two corners in any order.
    QxBoxTree(float ax, float ay, float az, float bx, float by, float bz)
        : core_(QxFloatBox{ax > bx ? ax : bx, ay > by ? ay : by, az > bz ? az : bz,
                           ax > bx ? bx : ax, ay > by ? by : ay, az > bz ? bz : az}) {}

    bool insert(const QxFloatBox& box, const Payload& payload) override {
        return core_.insert(box, toWord(payload));
    }
    bool build(const std::vector<float>& maxX, const std::vector<float>& maxY,
               const std::vector<float>& maxZ, const std::vector<float>& minX,
               const std::vector<float>& minY, const std::vector<float>& minZ,
               const std::vector<Payload>& payloads) override {
        std::vector<std::uint64_t> words;
        words.reserve(payloads.size());
        for (const Payload& p : payloads) {
            words.push_back(toWord(p));
        }
        return core_.build({&maxX, &maxY, &maxZ, &minX, &minY, &minZ}, words);
    }
    // As build, over the given root box instead of the items' span; false
    // when an item lies outside it.
    bool buildWithin(const QxFloatBox& rootBox, const std::vector<float>& maxX,
                     const std::vector<float>& maxY, const std::vector<float>& maxZ,
                     const std::vector<float>& minX, const std::vector<float>& minY,
                     const std::vector<float>& minZ, const std::vector<Payload>& payloads) {
        std::vector<std::uint64_t> words;
        words.reserve(payloads.size());
        for (const Payload& p : payloads) {
            words.push_back(toWord(p));
        }
        return core_.build({&maxX, &maxY, &maxZ, &minX, &minY, &minZ}, words, &rootBox);
    }
    bool removePayload(const Payload& payload, const QxFloatBox&) override {
        return core_.removePayload(toWord(payload));
    }
    bool removeByBox(const QxFloatBox& box) override { return core_.removeByBox(box); }
    void clear() override { core_.clear(); }
    bool queryBox(std::vector<Payload>& out, const QxFloatBox& box, int mode) const override {
        // Reused per thread: a query allocates nothing once warm.
        thread_local std::vector<const QxBoxTreeItem*> items;
        items.clear();
        core_.queryBox(items, box, mode);
        append(out, items);
        return true;
    }
    bool querySegment(std::vector<Payload>& out, float x1, float y1, float z1, float x2, float y2,
                      float z2, int mode) const override {
        thread_local std::vector<const QxBoxTreeItem*> items;
        items.clear();
        if (!core_.querySegment(items, {x1, y1, z1}, {x2, y2, z2}, mode)) {
            return false;
        }
        append(out, items);
        return true;
    }
    int getCount() const override { return core_.getCount(); }
    void getAll(std::vector<Payload>& out) const override {
        out.clear();
        out.reserve(static_cast<std::size_t>(core_.getCount()));
        for (const QxBoxTreeItem* item = core_.firstItem(); item; item = item->next) {
            out.push_back(fromWord(item->payload));
        }
    }
    void getBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                   double& minZ) const override {
        const QxFloatBox& b = core_.root().box;
        maxX = b[0];
        maxY = b[1];
        maxZ = b[2];
        minX = b[3];
        minY = b[4];
        minZ = b[5];
    }

    // Double-precision entries for owners that search afterwards: both clear
    // the search flag, which the owner sets again when it has finished.
    bool insertItem(const std::array<double, 6>& box, const Payload& payload) {
        core_.searchEnabled = false;
        return insert(toFloatBox(box), payload);
    }
    bool removeItem(const std::array<double, 6>& box, const Payload& payload) {
        core_.searchEnabled = false;
        return removePayload(payload, toFloatBox(box));
    }
    void setSearchEnabled(bool enabled) { core_.searchEnabled = enabled; }
    // Applies to later insertions only.
    void setInsertionRule(QxBoxTreeInsertion rule) { core_.insertion = rule; }
    QxBoxTreeInsertion getInsertionRule() const { return core_.insertion; }
    // The node structure, read-only (for checks of the insertion rules).
    const QxBoxTreeNode& getRootNode() const { return core_.root(); }
    bool isSearchEnabled() const { return core_.searchEnabled; }

    // The item nearest to (x, y, z) closer than `radius`, measured by the
    // payload's squaredDistance with `context`. On success `radius` becomes
    // that distance. False (radius unchanged) for radius <= 0, searching not
    // enabled, or nothing within the radius. The search stops early at a
    // first candidate nearer than `early`; a negative `early` never stops it.
    bool findNearest(double& radius, Payload& found, const double& x, const double& y,
                     const double& z, void* context, double early) const requires measurable {
        const QxBoxTreeItem* item = nullptr;
        if (!core_.findNearest(radius, item, x, y, z, context, early, &distanceOf)) {
            return false;
        }
        found = fromWord(item->payload);
        return true;
    }

private:
    static std::uint64_t toWord(const Payload& p) {
        std::uint64_t w = 0;
        std::memcpy(&w, &p, sizeof(Payload));
        return w;
    }
    static Payload fromWord(std::uint64_t w) {
        Payload p;
        std::memcpy(&p, &w, sizeof(Payload));
        return p;
    }
    static QxFloatBox toFloatBox(const std::array<double, 6>& b) {
        return {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
                static_cast<float>(b[3]), static_cast<float>(b[4]), static_cast<float>(b[5])};
    }
    static void append(std::vector<Payload>& out, const std::vector<const QxBoxTreeItem*>& items) {
        for (const QxBoxTreeItem* item : items) {
            out.push_back(fromWord(item->payload));
        }
    }
    static double distanceOf(std::uint64_t w, const double& x, const double& y, const double& z,
                             void* context) {
        if constexpr (measurable) {
            return fromWord(w)->squaredDistance(x, y, z, context);
        } else {
            return 0.0;
        }
    }

    QxBoxTreeCore core_;
};
