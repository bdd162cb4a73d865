#pragma once
// The curves "ポリライン/線分/円弧から曲線を作成" makes, as pure functions on
// kernel shapes: a segment's straight cubic, an arc's exact rational curve,
// and a polyline strand's curve by one of four methods:
//   0 a cubic B-spline with the vertices as control points, knots spaced by
//     chord length;
//   1 the cubic through the vertices;
//   2 the cubic that is exactly the polyline (one Bezier span per edge);
//   3 a curve within a tolerance of the vertices.
// Every control point made here has weight 1.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <memory>
#include <vector>

class QxArc;
class QxNurbsCurve;

// A strand reduced to its vertices in walking order; a closed strand does
// not repeat its first vertex at the end.
struct QxStrandPoints {
    std::vector<Qx3DPoint> points;
    bool closed = false;
};

// The vertices of a strand whose segments are given in chain order: one
// segment gives its start and end; more are read forward when the end of the
// first meets the start of the second (1e-7 per coordinate) and backward
// otherwise, then the end of the last segment read is added unless it meets
// the first vertex, which makes the strand closed.
QxStrandPoints strandPointSequence(const std::vector<Qx3DSegment>& segments);

// Degree 3 through P and Q, control points at thirds, knots 0,0,0,0,1,1,1,1.
std::unique_ptr<QxNurbsCurve> curveFromSegment(const Qx3DPoint& start, const Qx3DPoint& end);
// The arc's exact rational quadratic curve (closed for a full turn); null
// for an arc without a direction or radius.
std::unique_ptr<QxNurbsCurve> curveFromArc(const QxArc& arc);

// The methods of the dialog "曲線を作成".
enum class QxStrandCurveMethod : int {
    controlPoints = 0,
    throughVertices = 1,
    exact = 2,
    withinTolerance = 3,
};

// The strand's curve by `method` (`tolerance` counts for withinTolerance
// only). Null when the method gives no curve (a failed interpolation or fit,
// a closed strand of two vertices within a tolerance).
std::unique_ptr<QxNurbsCurve> curveFromStrand(QxStrandCurveMethod method,
                                              const QxStrandPoints& strand, double tolerance);

// The single methods, exposed for their tests.
std::unique_ptr<QxNurbsCurve> controlPointStrandCurve(const QxStrandPoints& strand);
std::unique_ptr<QxNurbsCurve> exactStrandCurve(const QxStrandPoints& strand);
