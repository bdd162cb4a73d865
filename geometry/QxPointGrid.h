#pragma once
// Points with a user value each, hashed into cubic cells, for owners that add,
// look up and remove many points near each other (the open edges of a mesh
// being assembled). Queries give exactly what QxPointIndex gives for the same
// insertions and removals: the first entry in the cube along the axis of
// greatest spread of every point ever inserted, equal keys in insertion
// order. Entries live in one block and cells in one open-addressing table, so
// nothing is allocated per entry once the block has grown.
//
// A point that cannot be placed in a cell (not finite, or too far out) sits
// on a side list that every query scans; so does every entry when a query's
// cube spans too many cells.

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
    // Removes a live entry.
    void erase(Id id);
    // The entry QxPointIndex::findFirstWithin would name, or none.
    Id findFirstWithin(const Qx3DPoint& p, double d) const;
    // Erases every entry in the cube whose value equals `value`; true when any
    // was erased.
    bool removeNear(const Qx3DPoint& p, QxPointIndexValue value, double d);
    // Removes every entry; the extents stay, as in QxPointIndex.
    void clear();
    // Room for `entries` more entries, each in a cell of its own, without
    // growing the block or the cell table.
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
    struct Cell {
        CellKey key;
        Id head = none; // none for an empty slot
    };

    bool cellOf(const Qx3DPoint& p, CellKey& out) const;
    std::size_t slotOf(const CellKey& key) const;
    // The slot holding the cell, or the empty slot where it would go.
    std::size_t findSlot(const CellKey& key) const;
    void removeSlot(std::size_t slot);
    void growTable();
    void resizeTable(std::size_t slots);
    int scanAxis() const;
    // Whether a lies before b in the scan order along `axis`.
    bool before(Id a, Id b, int axis) const;
    template <typename Visit> void scanCube(const Qx3DPoint& p, double d, Visit visit) const;

    double inverseCellSize_;
    std::vector<Entry> entries_;
    std::vector<Cell> cells_; // power-of-two size
    std::size_t usedCells_ = 0;
    Id freeHead_ = none;
    Id sideHead_ = none; // entries in no cell
    std::size_t live_ = 0;
    std::uint64_t nextOrder_ = 1;
    double max_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double min_[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    double extent_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
};
