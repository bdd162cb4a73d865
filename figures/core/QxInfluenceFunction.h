#pragma once
// How a control-point move spreads to the other vertices of a figure.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxReachGrid.h"

#include <limits>
#include <vector>

// The rule with which a control-point move spreads to other vertices: the
// displacement of a point at `position` when the control point at `origin`
// moves by `offset`. The move tools supply it.
class QxInfluenceFunction {
public:
    virtual ~QxInfluenceFunction() = default;
    virtual Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                                   const Qx3DPoint& origin) const = 0;
    // A distance from the origin beyond which the displacement is exactly
    // zero, measured as (origin - position).squaredLength() against its
    // square, for finite points and offsets below 1e150 in size; infinity
    // when every point may move.
    virtual double reach() const { return std::numeric_limits<double>::infinity(); }
};

// The summed displacement of a point when every origins[k] moves by
// targets[k] at once, adding in the order of k. With a finite reach it visits
// only the origins near the point (a grid over them), which skips exactly the
// terms that are zero, so the sum is the same to the last bit.
class QxInfluenceSum {
public:
    // Keeps references to all three arguments.
    QxInfluenceSum(const QxInfluenceFunction& influence, const std::vector<Qx3DPoint>& targets,
                   const std::vector<Qx3DPoint>& origins);
    Qx3DPoint at(const Qx3DPoint& position) const;

private:
    const QxInfluenceFunction& influence_;
    const std::vector<Qx3DPoint>& targets_;
    const std::vector<Qx3DPoint>& origins_;
    std::size_t pairs_;
    double reachSquared_ = 0.0;
    QxReachGrid grid_;
};

// Moves each of the count points pointAt(0 .. count - 1) by the sum of the
// displacements that dragging origins[k] by targets[k] gives it, then replaces
// offsets and indices with the non-zero moves and the indices of the points
// that moved. targets may be offsets itself: it is replaced only at the end.
// pointAt must name a different point for every index (the points are moved
// in parallel).
template <class PointAt>
void spreadInfluence(int count, PointAt&& pointAt, const std::vector<Qx3DPoint>& targets,
                     const std::vector<Qx3DPoint>& origins, const QxInfluenceFunction& influence,
                     std::vector<Qx3DPoint>& offsets, std::vector<int>& indices) {
    const QxInfluenceSum sum(influence, targets, origins);
    std::vector<Qx3DPoint> totals(count > 0 ? static_cast<std::size_t>(count) : 0u);
    const Qx3DPoint zero(0.0, 0.0, 0.0);
    QxParallelFor::each(count, count >= QxParallelWork::kCheapItems, [&](int h) {
        Qx3DPoint& point = pointAt(h);
        const Qx3DPoint total = sum.at(Qx3DPoint(point.x, point.y, point.z));
        totals[static_cast<std::size_t>(h)] = total;
        if (!(total == zero))
            point += total;
    });
    std::vector<Qx3DPoint> moves;
    std::vector<int> moved;
    for (int h = 0; h < count; ++h) {
        const Qx3DPoint& total = totals[static_cast<std::size_t>(h)];
        if (total == zero)
            continue;
        moves.push_back(total);
        moved.push_back(h);
    }
    offsets = std::move(moves);
    indices = std::move(moved);
}
