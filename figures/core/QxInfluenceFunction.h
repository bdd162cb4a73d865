#pragma once
// How a control-point move spreads to the other vertices of a figure.

#include "geometry/Qx3DPoint.h"

#include <vector>

// The rule with which a control-point move spreads to other vertices: the
// displacement of a point at `position` when the control point at `origin`
// moves by `offset`. The move tools supply it.
class QxInfluenceFunction {
public:
    virtual ~QxInfluenceFunction() = default;
    virtual Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                                   const Qx3DPoint& origin) const = 0;
};

// Moves each of the count points pointAt(0 .. count - 1) by the sum of the
// displacements that dragging origins[k] by targets[k] gives it, then replaces
// offsets and indices with the non-zero moves and the indices of the points
// that moved. targets may be offsets itself: it is replaced only at the end.
template <class PointAt>
void spreadInfluence(int count, PointAt&& pointAt, const std::vector<Qx3DPoint>& targets,
                     const std::vector<Qx3DPoint>& origins, const QxInfluenceFunction& influence,
                     std::vector<Qx3DPoint>& offsets, std::vector<int>& indices) {
    std::vector<Qx3DPoint> moves;
    std::vector<int> moved;
    const Qx3DPoint zero(0.0, 0.0, 0.0);
    for (int h = 0; h < count; ++h) {
        Qx3DPoint& point = pointAt(h);
        const Qx3DPoint position(point.x, point.y, point.z);
        Qx3DPoint total(0.0, 0.0, 0.0);
        for (std::size_t k = 0; k < targets.size(); ++k)
            total += influence.displacement(position, targets[k], origins[k]);
        if (total == zero)
            continue;
        point += total;
        moves.push_back(total);
        moved.push_back(h);
    }
    offsets = std::move(moves);
    indices = std::move(moved);
}
