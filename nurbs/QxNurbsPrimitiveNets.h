#pragma once
// The control nets of the NURBS add dialogs, written once: the circle row
// (the nine-point quadratic rational circle raised to degree 3 and closed),
// the rectangle row, the three knot vectors of the closed solids, the
// profiles of the six solids, the tensor product of a row and a profile,
// the placement of a net by the dialog's matrix, and the grid and knots of
// the NURBS plane. Pure functions; the forms build the shapes from them.

#include "geometry/Qx3DTMatrix.h"
#include "geometry/Qx4DPoint.h"

#include <vector>

// One entry of a row in u: Cartesian (x, y) in the solid's own xy plane and
// the weight.
struct QxNurbsRowEntry {
    double x = 0.0;
    double y = 0.0;
    double w = 1.0;
};

// One entry of a profile in v: the scale of the row (the radius for the
// circle row), the height and the weight. A pole row with `unitWeight`
// takes weight 1 at every u index instead of the row's weights.
struct QxNurbsProfileEntry {
    double rho = 0.0;
    double z = 0.0;
    double w = 1.0;
    bool unitWeight = false;
};

// Raises the quadratic rational arcs (P2k, P2k+1, P2k+2) of the homogeneous
// points to degree 3, all four components alike: A = (P2k + 2 P2k+1) / 3,
// B = (2 P2k+1 + P2k+2) / 3, C = P2k+2 for every arc in order. With
// `keepFirst` the first point leads the list (an open row), otherwise it is
// dropped (a closed row whose last point equals it).
std::vector<Qx4DPoint> raiseQuadraticArcs(const std::vector<Qx4DPoint>& quadratic, bool keepFirst);

// The twelve entries of the unit circle, counter-clockwise seen from +z,
// entry 2 at (1, 0); corner weights sqrt(2) * 0.5 before raising.
std::vector<QxNurbsRowEntry> nurbsCircleRow();
// The twelve entries of the rectangle with half sizes a and b, weights 1,
// corners at entries 2, 5, 8 and 11 (entry 2 at (a, -b)).
std::vector<QxNurbsRowEntry> nurbsRectangleRow(double a, double b);

// 0, 0, 0, 0.25 (3), 0.5 (3), 0.75 (3), 1 (3), 1.25 (3), 1.5: twelve points
// closed, range 0.25 to 1.25.
std::vector<double> nurbsClosedCubicKnots();
// 0 (4), 0.5 (3), 1 (4): seven points open.
std::vector<double> nurbsTwoSegmentKnots();
// 0 (4), 0.25 (3), 0.5 (3), 0.75 (4): ten points open.
std::vector<double> nurbsThreeSegmentKnots();

// The profiles of the solids in their own frame (the base or centre as the
// dialogs state it, the axis along z).
std::vector<QxNurbsProfileEntry> nurbsSphereProfile(double r);
// The circle row around (R, 0) in the (rho, z) half-plane with radius t,
// R = (outer + inner) / 2, t = (outer - inner) / 2.
std::vector<QxNurbsProfileEntry> nurbsTorusProfile(double inner, double outer);
std::vector<QxNurbsProfileEntry> nurbsConeProfile(double radius, double height);
std::vector<QxNurbsProfileEntry> nurbsCylinderProfile(double radius, double height);
// Box and pyramid: rho is the scale of the rectangle row.
std::vector<QxNurbsProfileEntry> nurbsBoxProfile(double sizeZ);
std::vector<QxNurbsProfileEntry> nurbsPyramidProfile(double height);

// Point (i, j) = (rho_j x_i, rho_j y_i, z_j), weight w_i w_j (1 on a
// unit-weight pole row), carried by `placement` and stored weighted; the
// list runs row by row, u fastest.
std::vector<Qx4DPoint> placedNurbsNet(const std::vector<QxNurbsRowEntry>& row,
                                      const std::vector<QxNurbsProfileEntry>& profile,
                                      const Qx3DTMatrix& placement);

// A Cartesian point with its weight carried by the matrix and stored weighted.
Qx4DPoint placeWeightedPoint(const Qx3DTMatrix& placement, double x, double y, double z, double w);

// The plane's knot vector for n divisions (n >= 1): p = min(n, 3) zeros,
// k / s for k = 0 ... s with s = max(1, n - 2), p ones.
std::vector<double> nurbsPlaneKnots(unsigned n);
inline int nurbsPlaneDegree(unsigned n) { return n < 3 ? static_cast<int>(n) : 3; }
// The evenly spaced grid between the four placed corners (a: start of both
// directions, b: end of x, c: end of y, d: both ends), weight 1, row by row
// along x: (nx + 1) (ny + 1) points.
std::vector<Qx4DPoint> nurbsPlaneGrid(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                                      const Qx3DPoint& d, unsigned nx, unsigned ny);
