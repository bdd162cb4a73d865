#pragma once
// The centre and the turning normal of an ordered chain of points, such as
// the control points along one edge of a surface's control net.

#include "geometry/Qx3DPoint.h"

#include <span>

// False for an empty chain. Otherwise the centre is the average of the
// points and the normal the sum of (P[k] - C) x (P[k + 1] - C) over the
// consecutive pairs (the last point is not paired with the first), scaled to
// unit length when that length is at least 1e-12 and left as the near-zero
// sum otherwise (a single point or a straight chain gives the zero vector).
bool edgeCentreAndNormal(std::span<const Qx3DPoint> points, Qx3DPoint& centre, Qx3DPoint& normal);
