#pragma once
// qx_picking::faceTest on corners stored flat (x, y, z of each), as the
// picking hierarchy keeps them: the same operations in the same order, so it
// accepts exactly the faces faceTest accepts and gives the same point. The
// triangle's normal serves both the plane crossing and the area sum (faceTest
// computes it twice), and no point or triangle object is made: at a leaf this
// test was most of the cost of a pick. Qt-free.

#include <emmintrin.h>

#include <cmath>

namespace qx_pick_face_test {

// A ray as faceTest reads it: its start and its direction, end - start.
struct Ray {
    double start[3];
    double direction[3];
};

// a x b: a and b the corners less the tested point; its length is twice the
// area of the point and the two corners, as areaSum has it.
struct Cross {
    double v[3];

    Cross(const double a[3], const double b[3])
        : v{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]} {}
    double squaredLength() const { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }
};

// Whether the lengths of u and v add up to far more than the square root of
// squaredTotal: (u + v)^2 beyond squaredTotal (1 + 1e-5). Then |u| + |v|
// exceed it by a relative 4e-6 in any rounding, and so does the area sum:
// the point lies outside, as the sum's relative 1e-9 would find, without the
// square roots. Above 1e-200 no product below underflows.
inline bool clearlyBeyond(const Cross& u, const Cross& v, double limit) {
    const double x = u.v[0] + v.v[0];
    const double y = u.v[1] + v.v[1];
    const double z = u.v[2] + v.v[2];
    return x * x + y * y + z * z > limit;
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
    const Cross ab(a, b);
    const Cross bc(b, q);
    const Cross ca(q, a);
    const double squaredTotal = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // A point well outside an edge: the other two areas alone exceed the
    // whole (the usual rejection, a neighbour's face in the same box).
    if (squaredTotal > 1e-200) {
        const double limit = squaredTotal * (1.0 + 1e-5);
        if (clearlyBeyond(bc, ca, limit) || clearlyBeyond(ca, ab, limit) ||
            clearlyBeyond(ab, bc, limit)) {
            return false;
        }
    }
    // The four square roots in two pairs: each lane is rounded as std::sqrt
    // rounds, and two roots cost about one.
    double roots[4];
    _mm_storeu_pd(roots, _mm_sqrt_pd(_mm_set_pd(bc.squaredLength(), ab.squaredLength())));
    _mm_storeu_pd(roots + 2, _mm_sqrt_pd(_mm_set_pd(squaredTotal, ca.squaredLength())));
    const double total = roots[3];
    const double sum = roots[0] + roots[1] + roots[2];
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
