#pragma once
// Exact planar orientation and in-circle signs on double coordinates, with
// adaptive precision: a floating evaluation with a proven error bound decides
// almost every call; only when its result lies within that bound are the
// rounding errors of the differences and products carried along as
// floating-point expansions (sums of non-overlapping doubles, added and
// multiplied without loss) until the sign is certain. The answer is always the
// sign of the exact determinant of the input doubles, so a triangulation built
// on these tests never contradicts itself.
//
// Exact while no intermediate product overflows or underflows: coordinates of
// magnitude between about 1e-75 and 1e75 (or zero) for the in-circle test,
// 1e-145 and 1e145 for the orientation.

#include "geometry/QxVectors.h"

// Sign of the orientation determinant: 1 when a, b, c run counter-clockwise
// (x right, y up), -1 clockwise, 0 when collinear.
int orientationSign(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c);

// Sign of the in-circle determinant: for a, b, c counter-clockwise, 1 when d
// lies strictly inside their circumcircle, -1 outside, 0 on it. The sign flips
// when a, b, c run clockwise.
int inCircleSign(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                 const Qx2DVector& d);
