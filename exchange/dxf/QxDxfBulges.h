#pragma once
// Bulged polyline segments of DXF: the arc a bulge describes (the tangent of
// a quarter of the included angle; positive: counter-clockwise from the
// start to the end point) and the points that approximate it.

#include "geometry/Qx3DPoint.h"

#include <vector>

struct QxDxfBulgeArc {
    Qx3DPoint centre; // z is 0
    double start = 0.0;
    double end = 0.0;
    double radius = 0.0;
};

// False when |bulge| < 1e-9 or the chord is shorter than 1e-9 (or the bulge
// is no finite number). Only x and y of the points count. A negative bulge
// gives end < start (clockwise).
bool bulgeToArc(const Qx3DPoint& start, const Qx3DPoint& end, double bulge, QxDxfBulgeArc& arc);

// The points from start to end along the arc at steps of at most
// `angleStep` radians (z 0): both end points for |bulge| < 1e-9, none for a
// chord shorter than 1e-9. The sweep of a bulge is below one turn, so the
// count is bounded by the step.
void bulgeToPoints(const Qx3DPoint& start, const Qx3DPoint& end, double bulge, double angleStep,
                   std::vector<Qx3DPoint>& points);
