#pragma once
// Closes an outline like a lid: the triangles the polygon filling finds
// inside the closed chains of a point list, as loose triangles a caller adds
// to any mesh in the orientation it needs (corners swapped for the other
// side).

#include "geometry/Qx3DTriangle.h"

#include <vector>

class QxPointList;

// Appends one triangle per filled face, corners in the filling's order, and
// returns true; false, appending nothing, when the filling refuses the
// outline (an open chain, collinear vertices). The outline is only read.
bool triangulateOutline(const QxPointList& outline, std::vector<Qx3DTriangle>& triangles);
