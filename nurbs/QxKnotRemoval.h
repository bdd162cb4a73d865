#pragma once
// Forced knot removal from curves (every requested removal is carried out,
// without a tolerance test: when the knot is not removable the curve changes
// near it), the error bound a single removal would cause, and one B-spline
// basis function. The curve fitting reduces its curves with them.

#include "geometry/Qx4DPoint.h"
#include "geometry/QxVectors.h"

#include <span>
#include <vector>

class QxBSplineCurve;
class QxNurbsCurve;

// Lowers the multiplicity of the interior knot u (within 1e-9) by up to
// `count`. On return count holds the number of removals made. False, with the
// curve unchanged, when u is no interior knot or no removal is asked for; count
// is then the clamped request when u was found to be a knot. A closed curve
// (which needs at least count + 2p + 1 knots) stays closed with a periodic
// knot vector of count + 2p + 1 knots from 0.
bool removeKnot(QxNurbsCurve& curve, double u, int& count);
bool removeBSplineKnot(QxBSplineCurve& curve, double u, int& count);

// The same removal on bare curve data in place (weighted points of a space
// curve, or (x*w, y*w, w) of a planar one), for callers that remove many
// knots before they need a curve object again. Same results and failures as
// above; on failure the data are unchanged.
bool removeKnotFromData(std::vector<double>& knots, std::vector<Qx4DPoint>& points, int degree,
                        bool closed, double u, int& count);
bool removeKnotFromData(std::vector<double>& knots, std::vector<Qx3DVector>& points, int degree,
                        bool closed, double u, int& count);

// How far the curve would move (Cartesian distance) if knot index r were
// removed once; control-point indices wrap modulo the point count, so closed
// curves are measured across their seam. False (error set to +infinity) for
// an empty curve or an index whose removal window does not fit the knot
// vector (r <= p or r >= knot count - p - 1).
bool bsplineKnotRemovalError(int r, const QxBSplineCurve& curve, double& error);
bool curveKnotRemovalError(int r, const QxNurbsCurve& curve, double& error);
// The same on bare curve data (as for removeKnotFromData); false as well for
// a degree below 1 or no points.
bool knotRemovalError(int r, const std::vector<double>& knots,
                      const std::vector<Qx3DVector>& points, int degree, double& error);
bool knotRemovalError(int r, const std::vector<double>& knots, const std::vector<Qx4DPoint>& points,
                      int degree, double& error);

// N(i, p)(u) over the knot vector. At the clamped ends the first and the last
// function give 0, not 1. 0 as well for an index outside the knot vector.
double oneBasisFunction(std::span<const double> knots, int degree, int i, double u);
