#pragma once
// Growing the six-double boxes (geometry/QxMaxMinBox.h) of curves and
// surfaces from their Cartesian points.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxMaxMinBox.h"

// The Cartesian point of a weighted control point; the weight is not tested.
inline Qx3DPoint cartesianPoint(const Qx4DPoint& p) {
    const double inverse = 1.0 / p.w;
    return {p.x * inverse, p.y * inverse, p.z * inverse};
}
