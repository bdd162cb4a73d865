/*
 * Checks Bernstein basis rows and the evaluation of rational Bezier patches from weighted control
 * points. The basis is held against its closed form and against difference quotients. Patch points
 * and first derivatives are then compared with a bilinear formula and with a NURBS surface built
 * from the same grid, which has a single knot span and so describes the same patch. The last tests
 * cover corners, degree zero and refused input, where the outputs must keep their old values.
 */
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxRationalBezierPatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A tolerance of 0 turns this into an exact comparison, which the refusal test uses to show that
// outputs were not written.
void rationalBezierPatchExpectNear(const Qx3DPoint& a, const Qx3DPoint& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A warped biquadratic-by-cubic patch with uneven weights, stored weighted.
std::vector<Qx4DPoint> rationalPatch(int du, int dv) {
    // Control points are laid out with i, the u index, running fastest: point (i, j) is at i + j *
    // (du + 1). The evaluator and the surface both get this order.
    std::vector<Qx4DPoint> points;
    for (int j = 0; j <= dv; ++j) {
        for (int i = 0; i <= du; ++i) {
            // The weights cycle through 0.5, 0.75 and 1: (1, 0) gets 0.75, (2, 0) gets 1 and (1,
            // 1) gets 0.5 again. They are all positive, so the denominator cannot vanish inside
            // the patch.
            const double w = 0.5 + 0.25 * ((i + 2 * j) % 3);
            const double z = std::sin(1.3 * i + 0.4 * j);
            points.emplace_back(i * w, (j + 0.2 * i) * w, z * w, w);
        }
    }
    return points;
}

std::vector<double> rationalBezierPatchClampedKnots(int degree) {
    // Degree 2 gives {0, 0, 0, 1, 1, 1}. The resize keeps the zeros and fills only the added half
    // with ones. With no inner knot the B-spline basis on 0 to 1 is the Bernstein basis.
    std::vector<double> k(static_cast<std::size_t>(degree) + 1, 0.0);
    k.resize(2 * static_cast<std::size_t>(degree) + 2, 1.0);
    return k;
}

TEST(RationalBezierPatch, BernsteinRowsSumToOneAndDifferentiateConsistently) {
    for (int n = 0; n <= 7; ++n) {
        for (double t : {0.0, 0.3, 0.5, 0.91, 1.0}) {
            // An entry left unwritten keeps -1 and fails the comparison below, since Bernstein
            // values are never negative on 0 to 1.
            std::vector<double> b(n + 1, -1.0);
            std::vector<double> d(n + 1, -1.0);
            bernsteinBasisWithDerivatives(b, d, t, n);
            double sum = 0.0;
            double derivativeSum = 0.0;
            for (int i = 0; i <= n; ++i) {
                // The gamma function gives the factorials of the binomial coefficient, and pow(0,
                // 0) is 1, so the formula also holds at both ends. For n = 3, i = 1, t = 0.3 it is
                // 3 * 0.3 * 0.49 = 0.441.
                const double exact = std::tgamma(n + 1.0) /
                                     (std::tgamma(i + 1.0) * std::tgamma(n - i + 1.0)) *
                                     std::pow(t, i) * std::pow(1 - t, n - i);
                EXPECT_NEAR(b[i], exact, 1e-13) << "n " << n << " i " << i << " t " << t;
                sum += b[i];
                derivativeSum += d[i];
            }
            EXPECT_NEAR(sum, 1.0, 1e-14);
            // The values sum to the constant 1, so their derivatives must cancel.
            EXPECT_NEAR(derivativeSum, 0.0, 1e-12);
            // The ends are left out because t - h or t + h would leave the interval.
            if (t > 0.0 && t < 1.0) {
                const double h = 1e-6;
                std::vector<double> b1(n + 1), b2(n + 1), unused(n + 1);
                bernsteinBasisWithDerivatives(b1, unused, t + h, n);
                bernsteinBasisWithDerivatives(b2, unused, t - h, n);
                for (int i = 0; i <= n; ++i) {
                    // The tolerance is wide because the central difference carries its own
                    // truncation error and rounding divided by h.
                    EXPECT_NEAR(d[i], (b1[i] - b2[i]) / (2 * h), 1e-7) << "n " << n << " i " << i;
                }
            }
        }
    }
}

TEST(RationalBezierPatch, BernsteinRowsTooShortAreLeftUntouched) {
    std::vector<double> b(3, 7.0);
    std::vector<double> d(4, 7.0);
    // Degree 3 needs four entries. Only b is too short, yet d must stay unwritten as well.
    bernsteinBasisWithDerivatives(b, d, 0.5, 3);
    // A negative degree has no row at all. One vector can serve as both outputs here, since
    // nothing may be written.
    bernsteinBasisWithDerivatives(d, d, 0.5, -1);
    EXPECT_EQ(b, std::vector<double>(3, 7.0));
    EXPECT_EQ(d, std::vector<double>(4, 7.0));
}

TEST(RationalBezierPatch, BilinearPatchInterpolatesItsCorners) {
    const Qx3DPoint c00(0, 0, 0), c10(2, 0, 1), c01(0, 3, 2), c11(2, 3, -1);
    const std::vector<Qx4DPoint> points = {{c00.x, c00.y, c00.z, 1},
                                           {c10.x, c10.y, c10.z, 1},
                                           {c01.x, c01.y, c01.z, 1},
                                           {c11.x, c11.y, c11.z, 1}};
    // Equal weights give the same patch.
    std::vector<Qx4DPoint> weighted;
    for (const Qx4DPoint& p : points) {
        // A common factor on the weighted coordinates and the weight cancels in the division, so
        // positions and derivatives stay the same.
        weighted.push_back(p * 2.5);
    }
    struct Case {
        double u;
        double v;
    };
    for (const Case c :
         {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0.25, 0.75}, Case{0.6, 0.1}}) {
        const Qx3DPoint expected = c00 * ((1 - c.u) * (1 - c.v)) + c10 * (c.u * (1 - c.v)) +
                                   c01 * ((1 - c.u) * c.v) + c11 * (c.u * c.v);
        // The u derivative blends the two edges that run along u and does not depend on u. At v =
        // 0.75 it is (2, 0, 1) * 0.25 + (2, 0, -3) * 0.75 = (2, 0, -2).
        const Qx3DPoint expectedSu = (c10 - c00) * (1 - c.v) + (c11 - c01) * c.v;
        const Qx3DPoint expectedSv = (c01 - c00) * (1 - c.u) + (c11 - c10) * c.u;
        // as_const gives both pointers the same type, which the braced list needs for its element
        // type to be deduced.
        for (const std::vector<Qx4DPoint>* grid : {&points, &std::as_const(weighted)}) {
            Qx3DPoint p, su, sv;
            ASSERT_TRUE(evaluateRationalBezierPatch(p, su, sv, *grid, 1, 1, c.u, c.v));
            rationalBezierPatchExpectNear(p, expected);
            rationalBezierPatchExpectNear(su, expectedSu);
            rationalBezierPatchExpectNear(sv, expectedSv);
        }
    }
}

TEST(RationalBezierPatch, MatchesTheNurbsSurfaceWithBezierKnots) {
    struct Case {
        int du;
        int dv;
    };
    // Unequal degrees, larger once in v and once in u, make a mix-up of the two directions show.
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 2}}) {
        const std::vector<Qx4DPoint> points = rationalPatch(c.du, c.dv);
        const QxNurbsSurface surface(rationalBezierPatchClampedKnots(c.du), rationalBezierPatchClampedKnots(c.dv), c.du + 1, c.dv + 1,
                                     points, c.du, c.dv, false, false);
        // The constructor returns nothing to test, so the degree is checked before the surface
        // serves as reference.
        ASSERT_EQ(surface.getDegree(1), c.du);
        for (double u : {0.0, 0.2, 0.55, 1.0}) {
            for (double v : {0.0, 0.35, 0.8, 1.0}) {
                Qx3DPoint p, su, sv;
                ASSERT_TRUE(evaluateRationalBezierPatch(p, su, sv, points, c.du, c.dv, u, v));
                Qx3DPoint q, qu, qv;
                ASSERT_TRUE(surface.getPosition3D(u, v, q));
                ASSERT_TRUE(surface.getFirstDerivatives3D(u, v, qu, qv));
                SCOPED_TRACE(testing::Message() << c.du << "x" << c.dv << " at " << u << ", " << v);
                rationalBezierPatchExpectNear(p, q, 1e-11);
                rationalBezierPatchExpectNear(su, qu, 1e-10);
                rationalBezierPatchExpectNear(sv, qv, 1e-10);
            }
        }
    }
}

TEST(RationalBezierPatch, CornerIsFirstControlPointAndDegreeZeroHasNoSlope) {
    const std::vector<Qx4DPoint> points = rationalPatch(3, 2);
    Qx3DPoint p, su, sv;
    ASSERT_TRUE(evaluateRationalBezierPatch(p, su, sv, points, 3, 2, 0, 0));
    // At (0, 0) only the first basis product is nonzero, so its weight cancels and the control
    // point itself remains.
    rationalBezierPatchExpectNear(p, points[0].to3DPoint());

    // A curve swept nowhere: degree 0 in v.
    const std::vector<Qx4DPoint> row = {{0, 0, 0, 1}, {2, 2, 0, 2}, {3, 0, 0, 1}};
    ASSERT_TRUE(evaluateRationalBezierPatch(p, su, sv, row, 2, 0, 0.4, 0.7));
    rationalBezierPatchExpectNear(sv, Qx3DPoint());
    EXPECT_GT(su.length(), 0.1);
}

TEST(RationalBezierPatch, RefusesBadInputAndLeavesOutputsUntouched) {
    const std::vector<Qx4DPoint> bilinear = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    const std::vector<Qx4DPoint> zeroWeight = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        const std::vector<Qx4DPoint>* points;
        int du;
        int dv;
        double u;
        double v;
    };
    // The range is 0 to 1 with no tolerance, and NaN counts as outside. Degrees 2 and 1 would need
    // 3 * 2 = 6 points where four are given. The zero weights leave nothing to divide by.
    const Case cases[] = {
        {"u just above 1", &bilinear, 1, 1, 1.0000001, 0.5},
        {"v below 0", &bilinear, 1, 1, 0.5, -1e-12},
        {"NaN parameter", &bilinear, 1, 1, nan, 0.5},
        {"count does not match the degrees", &bilinear, 2, 1, 0.5, 0.5},
        {"negative degree", &bilinear, -1, -1, 0.5, 0.5},
        {"zero weight at the point", &zeroWeight, 1, 1, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        // The sevens differ from anything the patch could yield, so a partial write before the
        // refusal would show.
        Qx3DPoint p(7, 7, 7), su(7, 7, 7), sv(7, 7, 7);
        EXPECT_FALSE(evaluateRationalBezierPatch(p, su, sv, *c.points, c.du, c.dv, c.u, c.v))
            << c.name;
        rationalBezierPatchExpectNear(p, {7, 7, 7}, 0);
        rationalBezierPatchExpectNear(su, {7, 7, 7}, 0);
        rationalBezierPatchExpectNear(sv, {7, 7, 7}, 0);
    }
    Qx3DPoint p, su, sv;
    // The end value 1 itself is accepted, which marks the boundary against the 1.0000001 refused
    // above.
    EXPECT_TRUE(evaluateRationalBezierPatch(p, su, sv, bilinear, 1, 1, 1.0, 1.0));
    rationalBezierPatchExpectNear(p, {1, 1, 0});
}

} // namespace
