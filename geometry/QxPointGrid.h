#pragma once
// Points with a user value each, hashed into cubic cells, for owners that add,
// look up and remove many points near each other (the open edges of a mesh
// being assembled). Queries give exactly what QxPointIndex gives for the same
// insertions and removals: the first entry in the cube along the axis of
// greatest spread of every point ever inserted, equal keys in insertion
// order. Entries live in one block and hang in chains from one table of
// buckets, so nothing is allocated per entry once the block has grown.
//
// A point that cannot be placed in a cell (not finite, or too far out) sits
// on a side list that every query scans; so does every entry when a query's
// cube spans too many cells. A lookup remembers what it found (see erase), so
// not even lookups may run on one grid from two threads at once.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex.h"

#include <cstdint>
#include <vector>

class QxPointGrid {
public:
    using Id = std::int32_t;
    static constexpr Id none = -1;

    // Cells of `cellSize` on a side; queries are quickest with a cube
    // half-width well below it.
    explicit QxPointGrid(double cellSize = 1.0 / 1024.0);

    // Adds an entry and widens the extents; the id stays valid until the
    // entry is erased.
    Id insert(const Qx3DPoint& p, QxPointIndexValue value);
    // Removes a live entry; quickest for the one the last lookup found.
    void erase(Id id);
    // The entry QxPointIndex::findFirstWithin would name, or none.
    Id findFirstWithin(const Qx3DPoint& p, double d) const;
    // Erases every entry in the cube whose value equals `value`; true when any
    // was erased.
    bool removeNear(const Qx3DPoint& p, QxPointIndexValue value, double d);
    // Removes every entry; the extents stay, as in QxPointIndex.
    void clear();
    // Room for `entries` more entries without growing the block or the
    // bucket table.
    void reserve(std::size_t entries);

    std::size_t size() const { return live_; }
    const Qx3DPoint& point(Id id) const { return entries_[static_cast<std::size_t>(id)].point; }
    QxPointIndexValue value(Id id) const { return entries_[static_cast<std::size_t>(id)].value; }

    // Inserts the live entries into `index` in insertion order and widens its
    // extents to these, so that it answers as this grid did.
    void copyTo(QxPointIndex& index) const;
    // Widens the extents to an index's (before taking over from it).
    void widenTo(const QxPointIndex& index);
    // Widens the extents to take in the box (max above min per axis).
    void widen(const double* max, const double* min);
    // The box of every point inserted or widened to (the extents' source).
    void getBox(double* max, double* min) const;

private:
    struct Entry {
        Qx3DPoint point;
        QxPointIndexValue value = 0;
        std::uint64_t order = 0; // insertion counter; 0 for a free entry
        Id previous = none;
        Id next = none;
    };
    struct CellKey {
        std::int64_t x = 0, y = 0, z = 0;
        bool operator==(const CellKey&) const = default;
    };
    // No bucket: the side list, or no lookup kept.
    static constexpr std::size_t noBucket = ~std::size_t{0};

    bool cellOf(const Qx3DPoint& p, CellKey& out) const;
    std::size_t bucketOf(const CellKey& key) const;
    // The bucket holding a live entry (noBucket on the side list).
    std::size_t bucketOfEntry(Id id) const;
    void link(Id id, Id* head);
    void widenAxis(int axis, double c);
    void resizeBuckets(std::size_t buckets);
    int scanAxis() const;
    // Whether a lies before b in the scan order along `axis`.
    bool before(Id a, Id b, int axis) const;
    template <typename Visit> void scanCube(const Qx3DPoint& p, double d, Visit visit) const;

    double inverseCellSize_;
    std::vector<Entry> entries_;
    // Chains of the entries whose cells hash alike (a bucket may hold several
    // cells; a lookup's cube test sorts them out): at 4 bytes a bucket, the
    // table of a mesh's open edges stays in the first-level cache.
    std::vector<Id> buckets_; // power-of-two size
    Id freeHead_ = none;
    Id sideHead_ = none; // entries in no cell
    std::size_t live_ = 0;
    std::uint64_t nextOrder_ = 1;
    // The entry the last lookup found and its bucket, so that erasing it
    // right after (as a mesh does with a matched edge) skips finding the
    // bucket again; any change to the grid forgets it.
    mutable Id foundId_ = none;
    mutable std::size_t foundBucket_ = noBucket;
    double max_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double min_[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    double extent_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
};
