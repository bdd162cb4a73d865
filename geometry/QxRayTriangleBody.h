#pragma once
// The body of intersectRayTriangle (QxRayTriangle.h), for a caller that
// tests many candidates and wants it inline: the same operations in the same
// order, so the same results to the bit.

#include "geometry/Qx3DPoint.h"

namespace qx_ray_triangle_body {

// Long double keeps the determinants of long thin triangles accurate.
struct Vec {
    long double x, y, z;
};

inline Vec toVec(const Qx3DPoint& p) {
    return {p.x, p.y, p.z};
}
inline Vec toVec(const double* p) {
    return {p[0], p[1], p[2]};
}
inline Vec sub(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline long double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The ray counts as parallel to the plane when the cosine of its angle with
// the plane's normal is below this; the test does not depend on the size of
// the triangle or on the length of the direction.
constexpr long double parallelCosine = static_cast<long double>(5e-7);

// The test's first half: the edges, the determinant and the distance along
// the direction; false when the ray is parallel to the plane (or the
// triangle degenerate). The weights follow from what it leaves in Plane.
struct Plane {
    Vec d, e1, e2, g;
    long double det;
};
template <class Corner>
inline bool crossingDistance(const Corner& a, const Corner& b, const Corner& c,
                             const Qx3DPoint& direction, const Qx3DPoint& origin, Plane& p,
                             long double& distance) {
    const Vec va = toVec(a);
    p.d = toVec(direction);
    p.e1 = sub(va, toVec(b));
    p.e2 = sub(va, toVec(c));
    const Vec n = cross(p.e1, p.e2);
    p.det = dot(p.d, n);
    // |det| = |D| |N| cos; squared to keep the roots out. Written as a
    // negated test so that a NaN determinant misses too, and a degenerate
    // triangle (N = 0) never passes.
    const long double scale = dot(p.d, p.d) * dot(n, n) * parallelCosine * parallelCosine;
    if (!(p.det * p.det > scale && p.det != 0.0L)) {
        return false;
    }
    p.g = sub(va, toVec(origin));
    distance = dot(n, p.g) / p.det;
    return true;
}
inline double firstWeight(const Plane& p) {
    return static_cast<double>(dot(p.d, cross(p.g, p.e2)) / p.det);
}
inline double secondWeight(const Plane& p) {
    return static_cast<double>(dot(p.d, cross(p.e1, p.g)) / p.det);
}

// The test; Corner is a point or a pointer to three coordinates.
template <class Corner>
inline bool crossing(const Corner& a, const Corner& b, const Corner& c, const Qx3DPoint& direction,
                     const Qx3DPoint& origin, double& t, double& u, double& v) {
    Plane p;
    long double distance = 0.0L;
    if (!crossingDistance(a, b, c, direction, origin, p, distance)) {
        return false;
    }
    t = static_cast<double>(distance);
    if (!(distance >= 0.0L)) {
        return false;
    }
    u = firstWeight(p);
    v = secondWeight(p);
    return true;
}

} // namespace qx_ray_triangle_body
