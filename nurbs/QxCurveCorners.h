#pragma once
// Corners of curves and surfaces at selected separators, shared by the
// rounding and the chamfer: which separators become corners, the knot
// refinement that isolates them, the control points the curve passes through
// there, the new knot vector with two knots one third into the neighbouring
// intervals, the rebuilt control points with the corner piece and the
// straightened spans beside it, and, on surfaces, the rows beside creased
// rows of the other direction whose corner ends follow the crease row's.
//
// A separator (part point) m of a direction of degree p is the knot entry
// t[p + m]; a knot of multiplicity p occupies p consecutive separators.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"

#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

enum class QxCornerKind {
    round,   // a circular arc of the given radius
    chamfer, // a straight cut at the given distance along both legs
};

// One corner of one control row: the corner point B, the ends T1 and T2 of
// the corner piece on the legs, and the middle weight of the arc (1 for a
// chamfer).
struct QxCornerShape {
    Qx3DPoint corner;
    Qx3DPoint t1;
    Qx3DPoint t2;
    double weight = 1.0;
};

// The selection bits widened to their neighbours (closed: around the seam);
// an open direction never has its last separator as a corner.
std::vector<bool> cornerFlags(const std::vector<bool>& selected, bool closed);

// Number of knots within 5e-5 of u (the knots ascending).
int cornerKnotMultiplicity(const std::vector<double>& knots, double u);

// The control points (index into n) the shape passes through at the corner
// knots, found in order in the refined knot vector.
std::vector<int> cornerControlIndices(const std::vector<double>& knots, int degree, bool closed,
                                      int controlPointCount, const std::vector<double>& cornerKnots);

// The arc of radius r between the legs B→A and B→C; collinear or zero legs
// keep the corner (T1 = T2 = B on opposed legs, else the far points).
QxCornerShape roundCorner(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c, double radius);
// The cut at distance d from B along B→A and B→C; a zero leg cuts at B.
QxCornerShape chamferCorner(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                            double distance);

// Each corner knot (p copies, the first after corner index c) becomes the
// knot one third into the interval before it and the one one third into the
// interval after it, each p times.
std::vector<double> cornerKnotVector(const std::vector<double>& knots, int degree,
                                     const std::vector<int>& corners);

// The control row with every corner point replaced by the corner piece of
// degree p (p + 1 points) and the p - 1 points on both sides of it spread
// along straight runs to the neighbouring separators' points.
std::vector<Qx4DPoint> cornerControlPoints(const std::vector<Qx4DPoint>& points, int degree,
                                           const std::vector<int>& corners,
                                           const std::vector<QxCornerShape>& shapes,
                                           QxCornerKind kind);

// The control rows (indices across the direction) that the surface passes
// through sharply in a direction: the rows at its creased knots and, open,
// its first and last row.
std::vector<int> creasedControlRows(const std::vector<double>& knots, int degree, bool closed,
                                    int controlPointCount);

// The curve with a corner at every selected separator (`selected` is its
// part selection); `size` is the radius or the chamfer distance. Rounded
// curves then lose their collapsed spans.
QxNurbsCurve cornerCurve(const QxNurbsCurve& curve, const std::vector<bool>& selected, double size,
                         QxCornerKind kind);

// The surface with corners along the selected separators of u, then of v on
// that result. Rows next to a creased row of the other direction get the
// crease row's corner ends moved along the corner lines.
QxNurbsSurface cornerSurface(const QxNurbsSurface& surface, const std::vector<bool>& selectedU,
                             const std::vector<bool>& selectedV, double size, QxCornerKind kind);
