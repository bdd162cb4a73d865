#pragma once
// Direct evaluation of one rational Bezier patch from its Bernstein form, with
// no knot vector: the point and the two first partial derivatives at (u, v)
// in the unit square. The control points are homogeneous (w*X, w*Y, w*Z, w),
// (du + 1) x (dv + 1) of them, point (i, j) at element i + (du + 1) * j.
// Nothing allocates for degrees up to 31; all routines are thread-safe.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"

#include <span>

// values[i] = B(i, n)(t) and derivatives[i] = n * (B(i - 1, n - 1)(t) -
// B(i, n - 1)(t)) for i = 0 ... n. Writes nothing when n is negative or a
// row holds fewer than n + 1 entries.
void bernsteinBasisWithDerivatives(std::span<double> values, std::span<double> derivatives,
                                   double t, int degree);

// Homogeneous derivatives of the patch: A[l][k] is the derivative of order k
// in u and l in v, for k + l <= 1 (A[1][1] and orders above a degree stay
// zero). All zero when the point count does not match the degrees.
void bezierPatchDerivatives(Qx4DPoint (&A)[2][2], std::span<const Qx4DPoint> points, int du, int dv,
                            double u, double v);

// Cartesian point and partial derivatives at (u, v). False, outputs
// untouched, when u or v lies outside [0, 1], a degree is negative, the point
// count is not (du + 1) * (dv + 1), or the weight at (u, v) is zero.
bool evaluateRationalBezierPatch(Qx3DPoint& point, Qx3DPoint& derivativeU, Qx3DPoint& derivativeV,
                                 std::span<const Qx4DPoint> points, int du, int dv, double u,
                                 double v);
