/*
 * Checks the numerical helpers behind plane fitting: folding angles, the centroid and normal of a
 * polygon, the circumcentre of a triangle, the eigenvalues of a symmetric matrix, and the fitted
 * plane itself. Tables of small cases with known answers stand beside random input from fixed
 * seeds, where a defining property is tested instead of a stored result. The functions return
 * their success and write their results through reference parameters. Tests therefore fill the
 * outputs with marker values beforehand, to see whether a call wrote them or, after a refusal,
 * left them alone.
 */
#include "geometry/QxPlaneFitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double planeFittingPi = std::numbers::pi;

TEST(NormalizeAngle, FoldsIntoMinusPiToPi) {
    struct Case {
        double a;
        double expected;
    };
    // Both ends of the range are kept as they are: pi stays pi and -pi stays -pi. Several turns
    // are removed at once, as 100 - 32 * pi is about -0.53.
    const Case cases[] = {
        {7, 7 - 2 * planeFittingPi},
        {4, 4 - 2 * planeFittingPi},
        {-4, -4 + 2 * planeFittingPi},
        {planeFittingPi, planeFittingPi},
        {-planeFittingPi, -planeFittingPi},
        {0, 0},
        {2 * planeFittingPi, 0},
        {-2 * planeFittingPi, 0},
        {3 * planeFittingPi / 2, -planeFittingPi / 2},
        {-3 * planeFittingPi / 2, planeFittingPi / 2},
        {100, 100 - 32 * planeFittingPi},
        {1e-300, 1e-300},
    };
    for (const Case& c : cases) {
        const double r = normalizeAngle(c.a);
        EXPECT_NEAR(r, c.expected, 1e-12) << c.a;
        // The bounds are tested without tolerance, because the comparison above would accept a
        // result slightly beyond pi.
        EXPECT_GE(r, -planeFittingPi);
        EXPECT_LE(r, planeFittingPi);
    }
}

TEST(PolygonCentroidAndNormal, SumsConsecutiveCrossProducts) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        Qx3DPoint centre;
        Qx3DPoint normal;
    };
    // The sense of rotation decides the sign of the normal. A single point or collinear points
    // have no normal, yet the call succeeds and gives the zero vector, so a caller must be ready
    // for a normal of length 0.
    const Case cases[] = {
        {"counter-clockwise square",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {0.5, 0.5, 0},
         {0, 0, 1}},
        {"clockwise square",
         {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
         {0.5, 0.5, 0},
         {0, 0, -1}},
        {"triangle in the xz-plane", {{0, 0, 0}, {0, 0, 3}, {3, 0, 0}}, {1, 0, 1}, {0, 1, 0}},
        {"single point", {{2, -3, 4}}, {2, -3, 4}, {0, 0, 0}},
        {"collinear points", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 9 shows that the zero normals are really written and not left over.
        Qx3DPoint centre(9, 9, 9);
        Qx3DPoint normal(9, 9, 9);
        ASSERT_TRUE(getPolygonCentroidAndNormal(c.points, centre, normal));
        EXPECT_TRUE(centre.equals(c.centre, 1e-12));
        EXPECT_TRUE(normal.equals(c.normal, 1e-12))
            << normal.x << ", " << normal.y << ", " << normal.z;
    }

    // The closing pair is left out, so a tiny sum stays unnormalised.
    const std::vector<Qx3DPoint> sliver = {{0, 0, 0}, {1e-7, 0, 0}, {1e-7, 1e-7, 0}};
    Qx3DPoint centre, normal;
    ASSERT_TRUE(getPolygonCentroidAndNormal(sliver, centre, normal));
    // The cross product of the two short sides is only 1e-7 * 1e-7 = 1e-14, whereas a normalised
    // result would have length 1. The sign of z still tells the direction of rotation.
    EXPECT_LT(normal.length(), 1e-12);
    EXPECT_GT(normal.z, 0.0);

    Qx3DPoint untouched(5, 5, 5);
    // One variable can serve as both outputs here, as an empty list must write neither.
    EXPECT_FALSE(getPolygonCentroidAndNormal({}, untouched, untouched));
    EXPECT_EQ(untouched.x, 5.0);
}

TEST(Circumcenter2D, CentreIsEquidistantFromTheCorners) {
    struct Case {
        double xs[3];
        double ys[3];
        bool ok;
        double cx;
        double cy;
    };
    // In the case at 1e6 the right angle has legs 4 and 6, so the centre is the middle of the
    // hypotenuse, offset by (2, 3). Neighbouring doubles there are about 1.2e-10 apart, which
    // leaves little room within the 1e-9 allowed below.
    const Case cases[] = {
        {{0, 2, 0}, {0, 0, 2}, true, 1, 1},
        {{0, 0, 2}, {0, 2, 0}, true, 1, 1}, // clockwise
        {{-1, 1, 0}, {0, 0, 1}, true, 0, 0},
        {{1e6, 1e6 + 4, 1e6}, {-1e6, -1e6, -1e6 + 6}, true, 1e6 + 2, -1e6 + 3},
        {{0, 1, 2}, {0, 1, 2}, false, 0, 0},
        {{0, 0, 0}, {0, 0, 0}, false, 0, 0},
        {{3, 3, 5}, {1, 1, 9}, false, 0, 0},     // two equal corners
        {{0, 1, 2}, {0, 1e-14, 0}, false, 0, 0}, // flat within 1e-13
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.xs[0] << ", " << c.ys[0] << ") (" << c.xs[1] << ", " << c.ys[1]
                     << ") (" << c.xs[2] << ", " << c.ys[2] << ")");
        double cx = -42.0;
        double cy = -42.0;
        EXPECT_EQ(circumcenter2D(c.xs, c.ys, cx, cy), c.ok);
        if (!c.ok) {
            // A refused triangle must leave the caller's centre unchanged.
            EXPECT_EQ(cx, -42.0);
            EXPECT_EQ(cy, -42.0);
            continue;
        }
        EXPECT_NEAR(cx, c.cx, 1e-9);
        EXPECT_NEAR(cy, c.cy, 1e-9);
    }

    std::mt19937 engine(5);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    for (int trial = 0; trial < 50; ++trial) {
        double xs[3], ys[3];
        for (int k = 0; k < 3; ++k) {
            xs[k] = coordinate(engine);
            ys[k] = coordinate(engine);
        }
        double cx, cy;
        ASSERT_TRUE(circumcenter2D(xs, ys, cx, cy));
        const double r0 = std::hypot(xs[0] - cx, ys[0] - cy);
        for (int k = 1; k < 3; ++k) {
            // The allowance grows with the radius, since a nearly flat triangle has a distant
            // centre and correspondingly larger rounding errors.
            EXPECT_NEAR(std::hypot(xs[k] - cx, ys[k] - cy), r0, 1e-8 * (1 + r0));
        }
    }
}

// Draws the diagonal and the upper triangle and mirrors each value, so the matrix is exactly
// symmetric. The same n and seed give the same matrix.
QxMatrix<double> symmetric(int n, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    QxMatrix<double> a(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            a(i, j) = a(j, i) = value(engine);
        }
    }
    return a;
}

TEST(JacobiEigenDecomposition, SatisfiesTheEigenEquation) {
    for (const int n : {1, 2, 3, 6}) {
        SCOPED_TRACE(n);
        const QxMatrix<double> a = symmetric(n, 3u + n);
        std::vector<double> values;
        std::vector<std::vector<double>> vectors;
        // Passed in as the largest number of rotations and returned as the number made, so it has
        // to be set again before each call.
        int limit = 200;
        ASSERT_TRUE(jacobiEigenDecomposition(values, vectors, limit, a, 1e-13));
        // Fewer than 200 means that the iteration ended by itself and was not cut off.
        EXPECT_LT(limit, 200);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(n));
        ASSERT_EQ(vectors.size(), static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(vectors[k].size(), static_cast<std::size_t>(n));
            double norm = 0.0;
            for (int i = 0; i < n; ++i) {
                double av = 0.0;
                for (int j = 0; j < n; ++j) {
                    // The eigenvector for values[k] is the row vectors[k], not a column.
                    av += a(i, j) * vectors[k][j];
                }
                EXPECT_NEAR(av, values[k] * vectors[k][i], 1e-10);
                norm += vectors[k][i] * vectors[k][i];
            }
            // Without this check a zero vector would pass, as it satisfies the eigen equation for
            // any value.
            EXPECT_NEAR(norm, 1.0, 1e-12);
        }
    }
}

TEST(JacobiEigenDecomposition, EqualDiagonalUsesAQuarterTurn) {
    const double values2[] = {2, 1, 1, 2};
    const QxMatrix<double> a(2, 2, values2);
    std::vector<double> values;
    std::vector<std::vector<double>> vectors;
    int limit = 20;
    ASSERT_TRUE(jacobiEigenDecomposition(values, vectors, limit, a, 1e-9));
    // With equal diagonal entries a turn of 45 degrees clears the off-diagonal pair, so a single
    // rotation finishes the 2 by 2 matrix.
    EXPECT_EQ(limit, 1);
    // Diagonal order, unsorted.
    EXPECT_NEAR(values[0], 1.0, 1e-15);
    EXPECT_NEAR(values[1], 3.0, 1e-15);
    // An eigenvector is determined only up to its sign, hence the absolute value; the next check
    // needs just equal components, as in (1, 1) / sqrt(2).
    EXPECT_NEAR(std::fabs(vectors[1][0]), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(vectors[1][0], vectors[1][1], 1e-15);
}

TEST(JacobiEigenDecomposition, StopsAtTheLimitAndRejectsBadShapes) {
    const QxMatrix<double> a = symmetric(5, 77u);
    std::vector<double> values;
    std::vector<std::vector<double>> vectors;
    int limit = 2;
    ASSERT_TRUE(jacobiEigenDecomposition(values, vectors, limit, a, 1e-15));
    // Running out of rotations is no failure: the call returns true with the full limit used, so a
    // caller who needs convergence has to look at limit as well.
    EXPECT_EQ(limit, 2);

    const double diagonal[] = {4, 0, 0, -1};
    limit = 20;
    ASSERT_TRUE(
        jacobiEigenDecomposition(values, vectors, limit, QxMatrix<double>(2, 2, diagonal), 1e-9));
    // A matrix that is already diagonal needs no rotation. Its values come back in diagonal order,
    // and the five left from the previous call are replaced, not appended to.
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(values, (std::vector<double>{4, -1}));
    EXPECT_EQ(vectors[0], (std::vector<double>{1, 0}));

    for (const auto& shape : {std::pair{2, 3}, std::pair{0, 0}}) {
        limit = 20;
        EXPECT_FALSE(jacobiEigenDecomposition(values, vectors, limit,
                                              QxMatrix<double>(shape.first, shape.second), 1e-9));
    }
}

TEST(FitPlaneToPoints, RecoversPlanesAndOrientsTheAxes) {
    struct Case {
        const char* name;
        Qx3DPoint origin;
        Qx3DPoint u; // in-plane spread directions, |u| > |v|
        Qx3DPoint v;
    };
    // In each case u and v are perpendicular and u is at least twice as long, so the direction of
    // widest spread is clear.
    const Case cases[] = {
        {"plane z = 3", {0, 0, 3}, {4, 0, 0}, {0, 2, 0}},
        {"tilted plane", {1, -2, 5}, {3, 3, 0}, {-1, 1, 1}},
        {"far from the origin", {1000, 2000, -500}, {0, 0, 5}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 engine(17);
        std::uniform_real_distribution<double> t(-1.0, 1.0);
        std::vector<Qx3DPoint> points;
        Qx3DPoint sum;
        for (int i = 0; i < 200; ++i) {
            points.push_back(c.origin + t(engine) * c.u + t(engine) * c.v);
            sum += points.back();
        }
        // The centre is compared with the mean of the drawn points, because a random sample does
        // not average exactly to the origin of the plane.
        const Qx3DPoint mean = sum * (1.0 / points.size());
        Qx3DPoint centre, normal, second, third;
        double l1, l2, l3;
        ASSERT_TRUE(fitPlaneToPoints(points, centre, normal, second, third, l1, l2, l3));
        EXPECT_TRUE(centre.equals(mean, 1e-9));
        // The points have no noise across the plane, so the smallest eigenvalue, which belongs to
        // the normal, vanishes.
        EXPECT_NEAR(l1, 0.0, 1e-9);
        EXPECT_LE(l1, l2);
        EXPECT_LE(l2, l3);
        const Qx3DPoint expectedNormal = Qx3DPoint::cross(c.u, c.v).normalized();
        EXPECT_NEAR(std::fabs(Qx3DPoint::dot(normal, expectedNormal)), 1.0, 1e-9);
        EXPECT_NEAR(Qx3DPoint::dot(second, expectedNormal), 0.0, 1e-9);
        EXPECT_NEAR(Qx3DPoint::dot(third, expectedNormal), 0.0, 1e-9);
        // Chance correlation in 200 points tilts the widest axis a little away from u, so this
        // tolerance is much looser than for the normal.
        EXPECT_NEAR(std::fabs(Qx3DPoint::dot(third, c.u.normalized())), 1.0, 0.1);
        for (const Qx3DPoint* axis : {&normal, &second, &third}) {
            EXPECT_NEAR(axis->length(), 1.0, 1e-12);
        }
        // The signs of the axes are tied together: third, second and normal, in this order, form a
        // right-handed system.
        EXPECT_GE(Qx3DPoint::dot(Qx3DPoint::cross(third, second), normal), 0.0);
        // The eigenvalues are the variances along the axes.
        double variance = 0.0;
        for (const Qx3DPoint& p : points) {
            const double d = Qx3DPoint::dot(p - centre, third);
            variance += d * d;
        }
        // The variance divides by the number of points, not by one less.
        EXPECT_NEAR(l3, variance / points.size(), 1e-9 * (1 + l3));
    }
}

TEST(FitPlaneToPoints, SinglePointAndEmptyList) {
    Qx3DPoint centre, normal, second, third;
    double l1 = -1, l2 = -1, l3 = -1;
    ASSERT_TRUE(fitPlaneToPoints({{1, 2, 3}}, centre, normal, second, third, l1, l2, l3));
    EXPECT_TRUE(centre.equals({1, 2, 3}, 0));
    EXPECT_EQ(l1, 0.0);
    EXPECT_EQ(l3, 0.0);
    // One point leaves the direction of the plane open, but the normal must still have unit
    // length.
    EXPECT_NEAR(normal.length(), 1.0, 1e-15);

    Qx3DPoint untouched(7, 7, 7);
    EXPECT_FALSE(fitPlaneToPoints({}, untouched, normal, second, third, l1, l2, l3));
    EXPECT_EQ(untouched.x, 7.0);
}

} // namespace
