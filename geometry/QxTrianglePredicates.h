#pragma once
// Small predicates of the triangulation code: segment intersection
// parameters, where a planar point lies relative to a triangle, and an
// area-sum containment test in space.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxVectors.h"

// Parameters of the crossing of the lines through s1-e1 and s2-e2:
// s1 + t (e1 - s1) = s2 + u (e2 - s2). No range test: t and u may lie
// anywhere. False (t, u untouched) when the determinant is at most 1e-9 in
// magnitude (absolute, so very short segments count as parallel too).
bool intersectSegments2D(const Qx2DVector& s1, const Qx2DVector& e1, const Qx2DVector& s2,
                         const Qx2DVector& e2, double& t, double& u);

// Where p lies relative to triangle abc. False when outside (the area sums
// differ by at least 1e-9 of the triangle's doubled area). Otherwise kind is
// 0 strictly inside (index untouched), 1 on an edge or 2 at a corner, within
// 1e-6 (absolute) of an edge line. Edge index 1, 2, 3 names the edge opposite
// a, b, c (bc, ca, ab); corner index 1, 2, 3 names c, a, b.
bool locatePointInTriangle(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                           const Qx2DVector& p, int& kind, int& index);

// True when the three sub-triangle areas about p add up to the triangle's
// area within 0.1 % (strict). A degenerate triangle contains no point.
bool isPointInTriangle3D(const Qx3DTriangle& triangle, const Qx3DPoint& p);
