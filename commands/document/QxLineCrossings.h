#pragma once
// Where line items meet one another: straight segments, curves and arcs,
// paired through a box index so that only items whose boxes (grown by the
// geometric tolerance) overlap are intersected. Each pair that meets is
// computed once; what is found is recorded on both items.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <memory>
#include <vector>

class QxArc;
class QxNurbsCurve;

struct QxLineCrossingItem {
    enum class Kind { straight, curve, arc };

    // A segment, or one segment of a polyline.
    static QxLineCrossingItem straightItem(int owner, int segmentIndex, const Qx3DSegment& segment);
    // The curve must outlive the search.
    static QxLineCrossingItem curveItem(int owner, const QxNurbsCurve& curve);
    // The arc must outlive the search; its exact curve is made here (an arc
    // whose curve cannot be made meets nothing).
    static QxLineCrossingItem arcItem(int owner, const QxArc& arc);

    Kind kind = Kind::straight;
    // Items of one owner (the segments of one polyline) are never paired.
    int owner = -1;
    int segmentIndex = 0;
    Qx3DSegment segment;
    const QxNurbsCurve* curve = nullptr; // a curve item's curve, an arc item's exact curve
    const QxArc* arc = nullptr;
    std::shared_ptr<const QxNurbsCurve> arcCurve;

    // Found crossings: points on straight items, curve parameters on curve
    // items, angles along the sweep (arcAngleAlongSweep) on arc items.
    std::vector<Qx3DPoint> points;
    std::vector<double> parameters;
    // Items met while this one was being processed.
    std::vector<int> met;
};

// Fills the points and parameters of every item: for each item A in order,
// every item B whose stored box meets A's grown box is intersected with it
// unless it is A, has A's owner or has already met A.
void findLineCrossings(std::vector<QxLineCrossingItem>& items);
