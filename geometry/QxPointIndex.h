#pragma once
// Points in space with a user value each, kept sorted along x, y and z. A
// tolerance query scans only the axis along which the stored points spread
// the most, so it touches a thin slice of the entries. Nothing is merged:
// equal points give separate entries.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxOrderedKey.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

// The user value holds an index or a pointer chosen by the owner.
using QxPointIndexValue = std::intptr_t;

struct QxPointIndexEntry;

class QxPointIndex {
public:
    using Order = std::multimap<double, QxPointIndexEntry*, QxNanLastLess>;

    QxPointIndex() = default;
    QxPointIndex(const QxPointIndex&) = delete;
    QxPointIndex& operator=(const QxPointIndex&) = delete;
    virtual ~QxPointIndex() = default;

    // Adds an entry and widens the box and the extents.
    void insert(double x, double y, double z, QxPointIndexValue value);

    // Removes and deletes the entry; false for none. The box is not shrunk.
    bool erase(const QxPointIndexEntry* entry);

    // The first entry in the scan axis's order whose point lies in the cube of
    // half-width d around p (bounds included), or null.
    const QxPointIndexEntry* findFirstWithin(const Qx3DPoint& p, double d) const;

    // Appends the user value of every entry in the cube, in key order along the
    // scan axis; true when any was appended.
    bool findAllWithin(const Qx3DPoint& p, double d, std::vector<QxPointIndexValue>& out) const;

    // Erases every entry in the cube of half-width d around p whose user value
    // equals `value`; true when any was erased.
    bool removeNear(const Qx3DPoint& p, QxPointIndexValue value, double d);

    // Deletes every entry; the box and the extents stay as they are.
    void clear();

    // Widens the box and the extents to take in another box (max above min
    // for none), as inserting its corners' coordinates would.
    void widenBox(const double max[3], const double min[3]);

    // The entries in insertion order.
    const std::list<QxPointIndexEntry>& getEntries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }

    // The box of every point inserted since construction (erasing shrinks
    // nothing); max above min while nothing was inserted.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const;

private:
    friend bool removeAllWithin(QxPointIndex& index, const Qx3DPoint& p, double tolerance);

    // x when its extent exceeds both others; else y when it exceeds z; else z.
    int scanAxis() const;
    // Calls visit(entry) for every entry in the cube, in scan order, until it
    // returns false.
    template <typename Visit> void scanCube(const Qx3DPoint& p, double d, Visit visit) const;

    std::list<QxPointIndexEntry> entries_;
    Order byAxis_[3];
    double max_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double min_[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    double extent_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
};

struct QxPointIndexEntry {
    Qx3DPoint point;
    QxPointIndexValue value = 0;
    QxPointIndex::Order::iterator inAxis[3];
    std::list<QxPointIndexEntry>::iterator self;
};

// Erases every entry whose point lies in the cube of half-width `tolerance`
// around p (bounds included); true when it removed at least one.
bool removeAllWithin(QxPointIndex& index, const Qx3DPoint& p, double tolerance);
