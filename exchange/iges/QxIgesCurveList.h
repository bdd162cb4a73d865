#pragma once
// What the IGES curve parsers give: curve pieces (a NURBS curve, a closed
// point polygon or a segment, each marked when it came from a circular arc),
// their NURBS form, the trim pairs of boundaries and the NURBS arcs and
// circles of arcs and surfaces of revolution.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <memory>
#include <optional>
#include <vector>

class Qx3DTMatrix;

// The angles of a circular arc: its start and its sweep (radians, > 0).
struct QxIgesArcAngles {
    double start = 0.0;
    double sweep = 0.0;
};

struct QxIgesCurvePiece {
    enum Kind { nurbs = 0, pointList = 1, segment = 2 };
    Kind kind = nurbs;
    bool fromArc = false;
    QxIgesArcAngles arc; // fromArc: the arc's angles
    std::unique_ptr<QxNurbsCurve> curve; // nurbs
    std::vector<Qx3DPoint> points;       // pointList: a closed polygon through them
    Qx3DPoint start, end;                // segment

    void transform(const Qx3DTMatrix& m);
};

using QxIgesCurveList = std::vector<QxIgesCurvePiece>;

// Every piece as NURBS curves: curves copied, a segment of degree 1 with
// knots 0 0 1 1, a polygon of degree 1 with knots 0 0 1 … n−1 n−1 through its
// points and back to the first.
std::vector<std::unique_ptr<QxNurbsCurve>> curveListToNurbsCurves(const QxIgesCurveList& list);
// The closed polygon through the points as one curve of degree 1.
std::unique_ptr<QxNurbsCurve> polylineToNurbsCurve(const std::vector<Qx3DPoint>& points);

// A boundary piece: the model-space curve and the parameter-space curve, each
// optional.
struct QxIgesTrimPair {
    std::unique_ptr<QxNurbsCurve> curve;
    std::unique_ptr<QxBSplineCurve> parameterCurve;
};
using QxIgesTrimPairs = std::vector<QxIgesTrimPair>;

// The plane curve (x·w, y·w, w) of a curve's homogeneous points; null when the
// curve is empty.
std::unique_ptr<QxBSplineCurve> toIgesParameterCurve(const QxNurbsCurve& curve);

// The homogeneous points (x·w, y·w, w) of a unit circle from angle `start`
// over `sweep` in `segments` quadratic arcs raised to degree 3 (3n + 1
// points), and the knots 0 (four times), Δ … (n − 1)Δ (three times each), nΔ
// (four times) shifted by `knotStart`.
void igesCircleControlPoints(double start, double sweep, int segments,
                             std::vector<Qx3DVector>& points);
// Segments of a sweep: floor(sweep / (π/2)), plus 1 when the remainder
// exceeds `tolerance` (at least 1).
int igesQuarterSegments(double sweep, double tolerance);

// A circular arc about +Z at height z from angle a1 to a2 as a cubic NURBS
// curve whose parameter is the angle from the start.
std::unique_ptr<QxNurbsCurve> arcToNurbsCurve(const Qx3DPoint& centre, double radius, double a1,
                                              double a2);

// Rewrites the parameter-space curves of a surface of revolution whose file
// parameters are (generatrix parameter, angle in SA … TA) so that the second
// coordinate is the parameter of the surface's circular direction. When the
// generatrix is a circular arc (`generatrixArc`, made by arcToNurbsCurve) its
// file parameter is an angle too, and the first coordinate becomes the
// generatrix's parameter in the same way. On a full turn a point on the seam
// goes to the end that the curves' other points lie next to.
void mapRevolutionTrimCurves(std::vector<std::unique_ptr<QxBSplineCurve>>& curves,
                             const std::optional<QxIgesArcAngles>& generatrixArc,
                             double startAngle, double endAngle);
