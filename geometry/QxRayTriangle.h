#pragma once
// Exact intersection of a ray with the plane of a triangle, shared by picking,
// painting, the renderer and the mesh edge cut. Pure: safe from any thread.

#include "geometry/Qx3DPoint.h"

// Cramer's rule on the edge vectors taken from a. On true,
// origin + t * direction = a + u * (b - a) + v * (c - a) with t >= 0; u and v
// are not tested, the caller applies its own inside rule. False, nothing
// written, when the ray runs parallel to the plane (the cosine of its angle
// with the normal below 5e-7, whatever the triangle's size and the
// direction's length) or the triangle is degenerate; false with only t
// written when the plane lies behind the origin.
// Both sides of the triangle are hit. direction need not be unit length.
bool intersectRayTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                          const Qx3DPoint& direction, const Qx3DPoint& origin, double& t, double& u,
                          double& v);
// The same test on corners given as three coordinates each (x, y, z): the
// same arithmetic in the same order, so the same results to the bit, without
// points to build for corners stored as plain numbers.
bool intersectRayTriangle(const double a[3], const double b[3], const double c[3],
                          const Qx3DPoint& direction, const Qx3DPoint& origin, double& t, double& u,
                          double& v);
