#pragma once
// Exact intersection of a ray with a plane a x + b y + c z + d = 0, the
// companion of intersectRayTriangle (geometry/QxRayTriangle.h). Pure: safe
// from any thread.

#include "geometry/Qx3DPoint.h"

// On true, origin + t * direction lies on the plane with t >= 0 (t = 0 for an
// origin on the plane). False, t unwritten, when |a, b, c . direction| < 5e-7
// (the bound itself counts); false with t written when the plane lies behind
// the origin or t is not a number. Neither the normal nor the direction need
// be unit length.
bool intersectRayPlane(double a, double b, double c, const Qx3DPoint& direction,
                       const Qx3DPoint& origin, double d, double& t);
