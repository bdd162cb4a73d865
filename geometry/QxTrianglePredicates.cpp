/*
 * Stateless tests built on cross products. The planar and the spatial point test both compare the
 * areas of the three sub-triangles about the point with the whole triangle's area, all doubled, so
 * the factor cancels.
 */
#include "geometry/QxTrianglePredicates.h"

#include <cmath>

namespace {

// |(p - o) x (q - o)|, the doubled area of triangle o p q.
double doubledArea(const Qx2DVector& o, const Qx2DVector& p, const Qx2DVector& q) {
    return std::fabs((p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x));
}

double distance(const Qx2DVector& a, const Qx2DVector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool intersectSegments2D(const Qx2DVector& s1, const Qx2DVector& e1, const Qx2DVector& s2,
                         const Qx2DVector& e2, double& t, double& u) {
    const double d1x = e1.x - s1.x;
    const double d1y = e1.y - s1.y;
    const double d2x = e2.x - s2.x;
    const double d2y = e2.y - s2.y;
    const double det = d2x * d1y - d2y * d1x;
    // Negated so that a NaN determinant also returns false before t and u are written.
    if (!(std::fabs(det) > 1e-9)) {
        return false;
    }
    const double e = s2.x - s1.x;
    const double f = s2.y - s1.y;
    // Crossing the line equation with d2 eliminates u and gives t; crossing it with d1 gives u.
    t = (d2x * f - d2y * e) / det;
    u = (d1x * f - d1y * e) / det;
    return true;
}

bool locatePointInTriangle(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                           const Qx2DVector& p, int& kind, int& index) {
    const double areaA = doubledArea(p, b, c);
    const double areaB = doubledArea(p, c, a);
    const double areaC = doubledArea(p, a, b);
    const double total = doubledArea(b, c, a);
    // A zero-area triangle returns false here, as 0 < 0 fails.
    if (!(std::fabs(total - areaA - areaB - areaC) < total * 1e-9)) {
        return false;
    }
    // Doubled area is edge length times distance from its line, so this bounds the distance. With
    // a (0,0), b (4,0), c (0,4), p (2,0), the areas are 8, 8, 0: kind 1, index 3.
    const bool onBC = areaA < 1e-6 * distance(c, b);
    const bool onCA = areaB < 1e-6 * distance(a, c);
    const bool onAB = areaC < 1e-6 * distance(b, a);
    // Corners go first, since two edge flags hold there.
    if (onBC && onCA) {
        kind = 2;
        index = 1;
    } else if (onBC && onAB) {
        kind = 2;
        index = 3;
    } else if (onCA && onAB) {
        kind = 2;
        index = 2;
    } else if (onBC) {
        kind = 1;
        index = 1;
    } else if (onCA) {
        kind = 1;
        index = 2;
    } else if (onAB) {
        kind = 1;
        index = 3;
    } else {
        kind = 0;
    }
    return true;
}

bool isPointInTriangle3D(const Qx3DTriangle& triangle, const Qx3DPoint& p) {
    const Qx3DPoint& a = triangle.getVertex0();
    const Qx3DPoint& b = triangle.getVertex1();
    const Qx3DPoint& c = triangle.getVertex2();
    // Leaving the triangle's plane also enlarges the sum, so distant points above it fail.
    const double sum = Qx3DPoint::cross(a - p, b - p).length() +
                       Qx3DPoint::cross(b - p, c - p).length() +
                       Qx3DPoint::cross(c - p, a - p).length();
    const double total = Qx3DPoint::cross(b - a, c - a).length();
    return std::fabs(total - sum) < 0.001 * total;
}
