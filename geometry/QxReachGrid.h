#pragma once
// Centres that each act on the points within a common reach, registered in
// every cubic cell that reach touches, so that a query point visits only the
// centres that may act on it instead of all of them. A cell lists its centres
// in ascending index order, so a sum over them adds in the order a sum over
// every centre would. Nothing is allocated by a query.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <span>
#include <vector>

class QxReachGrid {
public:
    // Registers centres[k] for every k with use[k] (use may be empty: all).
    // False, leaving the grid empty, when the reach or a used centre cannot be
    // placed in cells (not finite, or too large): the caller then visits
    // every centre itself.
    bool build(const std::vector<Qx3DPoint>& centres, const std::vector<char>& use, double reach);

    // False when p cannot be placed in a cell (not finite, or too large);
    // otherwise `centres` becomes the ascending indices of every centre
    // within the reach of p (and possibly some farther ones).
    bool find(const Qx3DPoint& p, std::span<const int>& centres) const;

    bool empty() const { return slots_.empty(); }

private:
    struct CellKey {
        std::int64_t x = 0, y = 0, z = 0;
        bool operator==(const CellKey&) const = default;
    };
    struct Slot {
        CellKey key;
        int begin = 0;
        int end = -1; // -1: empty slot
    };

    bool cellOf(double v, std::int64_t& out) const;
    std::size_t findSlot(const CellKey& key) const;
    void clear();

    double inverseCellSize_ = 0.0;
    std::vector<Slot> slots_; // open addressing, power-of-two size
    std::vector<int> entries_;
};
