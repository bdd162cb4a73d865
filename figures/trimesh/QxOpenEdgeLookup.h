#pragma once
// The open-edge index of a triangle mesh: edges keyed by the sum of their end
// positions. The mesh's own adding and removing go through a point grid; a
// caller that asks for the QxPointIndex (mesh operations that edit it
// directly) gets one holding the same entries, and that index serves every
// later lookup until the mesh empties the lookup again. Either way a lookup
// names the same edge.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxPointGrid.h"
#include "geometry/QxPointIndex.h"

#include <cstddef>

class QxOpenEdgeLookup {
public:
    // A found entry; empty when nothing lies in the cube.
    struct Hit {
        QxPointIndexValue value = 0;
        QxPointGrid::Id id = QxPointGrid::none;
        const QxPointIndexEntry* entry = nullptr;
        explicit operator bool() const { return id != QxPointGrid::none || entry != nullptr; }
    };

    void insert(const Qx3DPoint& key, QxPointIndexValue value);
    // The first entry in the cube of half-width d, as QxPointIndex orders them.
    Hit findFirstWithin(const Qx3DPoint& key, double d) const;
    // Removes a hit of the last lookup (nothing else changed since).
    void erase(const Hit& hit);
    // Erases the entries in the cube whose value equals `value`.
    bool removeNear(const Qx3DPoint& key, QxPointIndexValue value, double d);
    // Removes every entry; the grid serves the lookups again.
    void clear();
    void reserve(std::size_t entries);
    // The box of every key entered since construction (clear keeps it): its
    // widest axis orders the keys within a lookup's cube.
    void getKeyBox(double* max, double* min) const;
    // Widens that box, as entering and erasing keys inside it would have.
    void widenKeyBox(const double* max, const double* min);

    // The point index holding the entries, from now on the one in use.
    QxPointIndex& index();
    const QxPointIndex& index() const;

private:
    void moveToIndex() const;

    // Both change when a const caller first asks for the index.
    mutable QxPointGrid grid_;
    mutable QxPointIndex index_;
    mutable bool inIndex_ = false;
};
