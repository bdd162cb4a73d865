/*
 * Forwards both corner layouts to the one inline template, so that points and coordinate triples
 * go through the same test.
 */
#include "geometry/QxRayTriangle.h"

#include "geometry/QxRayTriangleBody.h"

bool intersectRayTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                          const Qx3DPoint& direction, const Qx3DPoint& origin, double& t, double& u,
                          double& v) {
    return qx_ray_triangle_body::crossing(&a, &b, &c, direction, origin, t, u, v);
}

bool intersectRayTriangle(const double a[3], const double b[3], const double c[3],
                          const Qx3DPoint& direction, const Qx3DPoint& origin, double& t, double& u,
                          double& v) {
    // Array parameters are pointers, so Corner deduces to double; each must reach three readable
    // values.
    return qx_ray_triangle_body::crossing(a, b, c, direction, origin, t, u, v);
}
