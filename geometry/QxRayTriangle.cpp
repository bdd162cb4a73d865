#include "geometry/QxRayTriangle.h"

namespace {

// Long double keeps the determinants of long thin triangles accurate.
struct Vec {
    long double x, y, z;
};

Vec toVec(const Qx3DPoint& p) {
    return {p.x, p.y, p.z};
}
Vec sub(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
long double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The double constant itself, so that a determinant of exactly 5e-7 counts.
constexpr long double parallelThreshold = static_cast<long double>(5e-7);

} // namespace

bool intersectRayTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                          const Qx3DPoint& direction, const Qx3DPoint& origin, double& t, double& u,
                          double& v) {
    const Vec va = toVec(a);
    const Vec d = toVec(direction);
    const Vec e1 = sub(va, toVec(b));
    const Vec e2 = sub(va, toVec(c));
    const Vec n = cross(e1, e2);
    const long double det = dot(d, n);
    // Written as a negated range test so that a NaN determinant misses too.
    if (!(det <= -parallelThreshold || det >= parallelThreshold)) {
        return false;
    }
    const Vec g = sub(va, toVec(origin));
    const long double distance = dot(n, g) / det;
    t = static_cast<double>(distance);
    if (!(distance >= 0.0L)) {
        return false;
    }
    u = static_cast<double>(dot(d, cross(g, e2)) / det);
    v = static_cast<double>(dot(d, cross(e1, g)) / det);
    return true;
}
