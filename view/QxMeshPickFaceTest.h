#pragma once
// qx_picking::faceTest on corners stored flat (x, y, z of each), as the
// picking hierarchy keeps them: the same operations in the same order, so it
// accepts exactly the faces faceTest accepts and gives the same point. The
// triangle's normal serves both the plane crossing and the area sum (faceTest
// computes it twice), and no point or triangle object is made: at a leaf this
// test was most of the cost of a pick. Qt-free.

#include <cmath>

namespace qx_pick_face_test {

// A ray as faceTest reads it: its start and its direction, end - start.
struct Ray {
    double start[3];
    double direction[3];
};

// |a x b|: twice the area of the tested point and two corners, a and b the
// corners less the point, as areaSum has it.
inline double crossLength(const double a[3], const double b[3]) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    return std::sqrt(x * x + y * y + z * z);
}

// Whether the ray's line meets the triangle c in front of its start (the
// plane crossing lies in the triangle within the area sum's relative 1e-9),
// with the crossing in point.
inline bool faceTest(const double* c, const Ray& ray, double point[3]) {
    const double* s = ray.start;
    const double* d = ray.direction;
    // lineTrianglePlaneIntersection: the normal (v1 - v0) x (v2 - v0).
    const double e1[3] = {c[3] - c[0], c[4] - c[1], c[5] - c[2]};
    const double e2[3] = {c[6] - c[0], c[7] - c[1], c[8] - c[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double l = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
    if (std::fabs(l) < 1e-9) {
        return false;
    }
    const double t = (n[0] * (c[0] - s[0]) + n[1] * (c[1] - s[1]) + n[2] * (c[2] - s[2])) / l;
    // Its range test: a NaN parameter has no crossing.
    if (!(t >= -HUGE_VAL && t <= HUGE_VAL)) {
        return false;
    }
    const double p[3] = {s[0] + d[0] * t, s[1] + d[1] * t, s[2] + d[2] * t};
    // isPointInTriangle: the corners' partial areas against the whole.
    const double a[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
    const double b[3] = {c[3] - p[0], c[4] - p[1], c[5] - p[2]};
    const double q[3] = {c[6] - p[0], c[7] - p[1], c[8] - p[2]};
    const double total = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double sum = crossLength(a, b) + crossLength(b, q) + crossLength(q, a);
    if (!(std::fabs(sum - total) <= 1e-9 * total)) {
        return false;
    }
    if ((p[0] - s[0]) * d[0] + (p[1] - s[1]) * d[1] + (p[2] - s[2]) * d[2] < 0.0) {
        return false;
    }
    point[0] = p[0];
    point[1] = p[1];
    point[2] = p[2];
    return true;
}

} // namespace qx_pick_face_test
