#pragma once
// Circular arcs from clicked points: the circle through three points, the end
// of an arc given by its centre, start direction and a third point, and the
// shape (arc or polyline) of an arc given by centre, radius, plane frame and
// angles. Points and vectors are world coordinates, angles degrees unless
// named otherwise.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxArc.h"

#include <memory>
#include <vector>

class QxPointListShape;

// The arc through P0, P1 and P2 from P0 towards P2, passing P1.
struct QxArcThroughPoints {
    Qx3DPoint centre;
    // Unit normal (P1 - P0) x (P2 - P1): the arc turns right-handedly about it.
    Qx3DPoint normal;
    // Unit direction from the centre to P0 (angle 0).
    Qx3DPoint startDirection;
    double radius = 0.0;
    // Sweep from P0 to P2: above 180 when P1 lies on the longer way.
    float endAngle = 0.0f;
};

// False when the three points are collinear or two of them coincide (within
// 1e-7 per coordinate of the corner's cross product), or when the bisectors
// do not meet.
bool arcThroughThreePoints(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                           QxArcThroughPoints& arc);

// Centre-and-two-points construction, third point: F is the third point
// minus the centre. The unit normal startDirection x F and the angle from the
// start direction to F (0..180). False when the normal is zero (F on the start
// line or on the centre); the outputs are then untouched.
bool arcEndTowards(const Qx3DPoint& startDirection, const Qx3DPoint& f, Qx3DPoint& normal,
                   float& endAngle);

// Keeps the sweep endAngle - startAngle within one turn: at 360 or more the
// end becomes start + 360, at -360 or less start - 360. Returns the sweep.
double clampArcSweep(float startAngle, float& endAngle);

// The arc's frame: centre, radius, the start direction d (angle 0) and the
// normal n; angle t lies at centre + radius (cos t d + sin t (n x d)).
struct QxArcFrame {
    Qx3DPoint centre;
    double radius = 0.0;
    Qx3DPoint startDirection{1, 0, 0};
    Qx3DPoint normal{0, 0, 1};

    Qx3DPoint pointAt(double radians) const;
};

// The arc shape from startAngle over sweep degrees.
QxArc makeArcShape(const QxArcFrame& frame, double startAngle, double sweep);

// The polyline of the same arc: max(divisionCount, 3 for a full turn, else 2)
// equal steps, one segment per step (zero-length segments are not stored).
std::unique_ptr<QxPointListShape> makeArcPolyline(const QxArcFrame& frame, double startAngle,
                                                  double sweep, int divisionCount);
