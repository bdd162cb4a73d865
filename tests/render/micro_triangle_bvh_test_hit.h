#pragma once

#include "geometry/Qx3DPoint.h"
#include "geometry/QxRayTriangle.h"
#include "render/accel/QxTriangleBvh.h"

// Whether the ray meets the hierarchy triangle, by the exact inside rule: no
// tolerance, so that a hit near an edge is not made up by the test itself.
inline bool bvhTestHit(const QxTriangleBvh::Triangle& triangle, const Qx3DPoint& origin,
                       const Qx3DPoint& direction, double& t) {
    const float* c = triangle.corners;
    const Qx3DPoint a(c[0], c[1], c[2]), b(c[3], c[4], c[5]), d(c[6], c[7], c[8]);
    double u = 0.0, v = 0.0;
    return intersectRayTriangle(a, b, d, direction, origin, t, u, v) && u >= 0.0 && v >= 0.0 &&
           u + v <= 1.0;
}
