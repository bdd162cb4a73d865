#pragma once
// The arithmetic of intersectRayTriangleWeights (QxTriangleMeshRayPrimitive.h)
// in one inline body, so that a caller needing only t (the scene's candidate
// tests, millions per frame) runs the same operations, in the same order, up
// to the weights' checks and skips the unit normal; the two can never differ
// in t or in the verdict.

#include "geometry/Qx3DPoint.h"

#include <cmath>

namespace qx_ray_triangle {

struct Vec {
    double x, y, z;
};

inline Vec minus(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// What a hit's completion needs of the test: the weights of V1, V2, V3 and
// the plane's normal as the test worked it out (not of unit length).
struct Crossing {
    double w[3];
    Vec n;
};

// The unit normal along n, as the test with the normal gives it.
inline Qx3DPoint unitNormal(const Vec& n) {
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const double inverse = 1.0 / length;
    return Qx3DPoint(n.x * inverse, n.y * inverse, n.z * inverse);
}

// V1, V2, V3 as corners; with withNormal also w (weights of V1, V2, V3) and
// the unit normal, else those are left alone; on a hit, a crossing given
// gets the weights and the normal's direction (so unitNormal(crossing->n)
// is the normal the test gives).
template <bool withNormal>
inline bool weights(const Vec& v1, const Vec& v2, const Vec& v3, const Qx3DPoint& origin,
                    const Qx3DPoint& direction, double tolerance, double& t, double w[3],
                    Qx3DPoint& normal, Crossing* crossing = nullptr) {
    const Vec& a = v3;
    const Vec& b = v2;
    const Vec& c = v1;
    const Vec e1 = minus(a, b);
    const Vec e2 = minus(c, a);
    const Vec n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const double dn = n.x * direction.x + n.y * direction.y + n.z * direction.z;
    if (std::fabs(dn) < 1e-12) {
        return false;
    }
    const Vec ao{a.x - origin.x, a.y - origin.y, a.z - origin.z};
    t = (n.x * ao.x + n.y * ao.y + n.z * ao.z) / dn;
    if (t < 0.0) {
        return false;
    }
    const Vec q{origin.x + direction.x * t - a.x, origin.y + direction.y * t - a.y,
                origin.z + direction.z * t - a.z};
    const double nx2 = n.x * n.x;
    const double ny2 = n.y * n.y;
    const double nz2 = n.z * n.z;
    // The component of a cross product along the dominant axis of n.
    auto along = [&](const Vec& u, const Vec& v) {
        if (nx2 > ny2 && nx2 > nz2) {
            return (u.y * v.z - u.z * v.y) / n.x;
        }
        if (nz2 >= ny2) {
            return (u.x * v.y - u.y * v.x) / n.z;
        }
        return (u.z * v.x - u.x * v.z) / n.y;
    };
    const double w1 = along(e1, q);
    if (w1 < -tolerance || w1 > 1.0 + tolerance) {
        return false;
    }
    const double w2 = along(e2, q);
    if (w2 < -tolerance || w2 > 1.0 + tolerance) {
        return false;
    }
    const double w3 = 1.0 - w1 - w2;
    if (w3 < -tolerance) {
        return false;
    }
    if (crossing != nullptr) {
        *crossing = {{w1, w2, w3}, n};
    }
    if constexpr (withNormal) {
        w[0] = w1;
        w[1] = w2;
        w[2] = w3;
        normal = unitNormal(n);
    } else {
        (void)w;
        (void)normal;
    }
    return true;
}

} // namespace qx_ray_triangle
