// intersectRayTriangle works each edge and offset out afresh at each use
// (geometry/QxRayTriangleBody.h); these tests hold it to the vector form it
// stands for, written out here in long double, to the bit: a sum regrouped
// or an operand swapped in the body changes some t, u or v below.

#include "geometry/QxRayTriangle.h"
#include "tests/support/hard_triangles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

struct LongVec {
    long double x, y, z;
};

LongVec longVec(const Qx3DPoint& p) {
    return {p.x, p.y, p.z};
}
LongVec minus(const LongVec& a, const LongVec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
LongVec cross(const LongVec& a, const LongVec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
long double dot(const LongVec& a, const LongVec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct Outcome {
    bool hit = false;
    double tuv[3] = {-99.0, -99.0, -99.0};
};

// e1 = a - b, e2 = a - c, n = e1 x e2, det = d . n, parallel below a
// cosine of 5e-7, g = a - origin, t = n . g / det, u = d . (g x e2) / det,
// v = d . (e1 x g) / det.
Outcome vectorForm(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                   const Qx3DPoint& direction, const Qx3DPoint& origin) {
    Outcome r;
    const LongVec va = longVec(a), d = longVec(direction);
    const LongVec e1 = minus(va, longVec(b)), e2 = minus(va, longVec(c));
    const LongVec n = cross(e1, e2);
    const long double det = dot(d, n);
    const long double cosine = static_cast<long double>(5e-7);
    const long double scale = dot(d, d) * dot(n, n) * cosine * cosine;
    if (!(det * det > scale && det != 0.0L))
        return r;
    const LongVec g = minus(va, longVec(origin));
    const long double distance = dot(n, g) / det;
    r.tuv[0] = static_cast<double>(distance);
    if (!(distance >= 0.0L))
        return r;
    r.tuv[1] = static_cast<double>(dot(d, cross(g, e2)) / det);
    r.tuv[2] = static_cast<double>(dot(d, cross(e1, g)) / det);
    r.hit = true;
    return r;
}

bool sameOutcome(const Outcome& x, const Outcome& y) {
    for (int k = 0; k < 3; ++k)
        if (std::bit_cast<std::uint64_t>(x.tuv[k]) != std::bit_cast<std::uint64_t>(y.tuv[k]))
            return false;
    return x.hit == y.hit;
}

// Triangles of every size, far from the origin and thin; rays aimed at
// corners, edges and inside, nearly along the plane at the parallel limit,
// from behind: both forms of intersectRayTriangle against the vector form.
TEST(RayTriangleVectorForm, BothFormsAreTheVectorFormToTheBit) {
    std::mt19937 random(3217u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.0, 1.0);
    const double scales[] = {1.0, 1e-3, 0.3, 1e-30, 1e30, 2.0};
    const double offsets[] = {0.0, 0.0, 1e6, 0.0, 0.0, 1e3};
    int hits = 0, behind = 0, parallel = 0;
    for (int n = 0; n < 40000; ++n) {
        const double s = scales[n % 6];
        const auto [at, a, b] = hardTriangle(random, n, s, offsets[n % 6]);
        const Qx3DPoint e1 = at - a, e2 = at - b;
        const Qx3DPoint normal = Qx3DPoint::cross(e1, e2).normalized();
        const double w1 = n % 3 == 0 ? std::round(share(random)) : unit(random);
        const double w2 = n % 3 == 0 ? 1.0 - w1 : unit(random);
        const Qx3DPoint target = at + (a - at) * w1 + (b - at) * w2;
        Qx3DPoint direction = hardDirection(random, normal, n % 8 == 7);
        direction = direction * ((e1.length() + e2.length()) * (0.5 + share(random)));
        const Qx3DPoint origin = target - direction * (n % 9 == 0 ? -0.5 : 0.9);

        const Outcome want = vectorForm(at, a, b, direction, origin);
        Outcome points, coordinates;
        points.hit = intersectRayTriangle(at, a, b, direction, origin, points.tuv[0], points.tuv[1],
                                          points.tuv[2]);
        const double corners[9] = {at.x, at.y, at.z, a.x, a.y, a.z, b.x, b.y, b.z};
        coordinates.hit =
            intersectRayTriangle(corners, corners + 3, corners + 6, direction, origin,
                                 coordinates.tuv[0], coordinates.tuv[1], coordinates.tuv[2]);
        ASSERT_TRUE(sameOutcome(points, want)) << "ray " << n;
        ASSERT_TRUE(sameOutcome(coordinates, want)) << "ray " << n;
        hits += want.hit ? 1 : 0;
        behind += !want.hit && want.tuv[0] != -99.0 ? 1 : 0;
        parallel += want.tuv[0] == -99.0 ? 1 : 0;
    }
    // Every outcome was exercised.
    EXPECT_GT(hits, 20000);
    EXPECT_GT(behind, 2000);
    EXPECT_GT(parallel, 1000);
}

} // namespace
