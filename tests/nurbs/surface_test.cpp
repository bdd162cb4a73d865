/*
 * Exercises how a NURBS surface is validated, evaluated and edited in place. Grids are flat arrays
 * in which u runs fastest, so point (i, j) sits at j * nu + i, and the expected indices in these
 * tests rest on that. Inconsistent constructor data raises no exception but leaves an empty
 * surface whose evaluations return false; tests that depend on acceptance therefore assert the
 * degree first. Directions are numbered 1 for u and 2 for v.
 */
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSeamShift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A bumpy open bicubic patch over [0, 3] x [0, 3] with unit weights.
std::vector<Qx4DPoint> gridPoints(int nu, int nv, double weight = 1.0) {
    std::vector<Qx4DPoint> g;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double z = std::sin(i * 1.1 + j * 0.7);
            // Coordinates are stored multiplied by the weight, so another weight keeps the shape:
            // with weight 2, i = 3 is stored as x = 6 and still means 3.
            g.emplace_back(i * weight, j * weight, z * weight, weight);
        }
    }
    return g;
}

// A single cubic span for four points, which passes through the first and the last of them. The
// vector is symmetric, so reversing a direction leaves it unchanged.
const std::vector<double> kBezier = {0, 0, 0, 0, 1, 1, 1, 1};

// Knots 0, 1, 2 and so on for closed cubic directions, which take count + 7 of them: 4 points need
// 11 and get the range [3, 7].
std::vector<double> surfaceRange(int count) {
    std::vector<double> k;
    for (int i = 0; i < count; ++i) {
        k.push_back(i);
    }
    return k;
}

void surfaceExpectNear(const Qx3DPoint& a, const Qx3DPoint& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(QxNurbsSurface, BicubicCornersAreGridPoints) {
    const auto g = gridPoints(4, 4);
    const QxNurbsSurface s(kBezier, kBezier, 4, 4, g, 3, 3, false, false);
    Qx3DPoint p;
    ASSERT_TRUE(s.getPosition3D(0, 0, p));
    surfaceExpectNear(p, g[0].to3DPoint());
    ASSERT_TRUE(s.getPosition3D(1, 0, p));
    surfaceExpectNear(p, g[3].to3DPoint());
    ASSERT_TRUE(s.getPosition3D(1, 1, p));
    surfaceExpectNear(p, g[15].to3DPoint());
}

TEST(QxNurbsSurface, InconsistentDataIsRejectedInEveryDirection) {
    struct Case {
        const char* what;
        int gridSize;
        std::vector<double> knotsU;
        bool closedU;
    };
    // A 4 x 4 grid needs 16 points. An open cubic direction with 4 points needs exactly 4 + 3 + 1
    // = 8 knots, so 9 are refused, and a closed one needs 11, so 7 are too few.
    const Case cases[] = {
        {"15-point grid, open", 15, kBezier, false},
        {"15-point grid, closed u", 15, kBezier, true},
        {"closed u with too few knots", 16, {0, 1, 2, 3, 4, 5, 6}, true},
        {"open u with extra knots", 16, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        auto g = gridPoints(4, 4);
        g.resize(static_cast<std::size_t>(c.gridSize));
        const QxNurbsSurface s(c.knotsU, kBezier, 4, 4, g, 3, 3, c.closedU, false);
        EXPECT_EQ(s.getDegree(1), 0) << c.what;
        EXPECT_TRUE(s.getControlPoints().empty()) << c.what;
        EXPECT_TRUE(s.getKnotVector(1).empty()) << c.what;
        // The counts survive a rejection while degree, knots and points are dropped, so a nonzero
        // count does not prove that there is data.
        EXPECT_EQ(s.getControlPointCount(1), 4) << c.what;
        Qx3DPoint p, n;
        EXPECT_FALSE(s.getPosition3D(0.5, 0.5, p)) << c.what;
        EXPECT_FALSE(s.getPositionAndNormal(0.5, 0.5, p, n)) << c.what;
    }
    // A closed direction with enough knots is accepted.
    const QxNurbsSurface closed(surfaceRange(11), kBezier, 4, 4, gridPoints(4, 4), 3, 3, true, false);
    EXPECT_EQ(closed.getDegree(1), 3);
}

TEST(QxNurbsSurface, ParametersAreClampedWhenOpenAndWrappedWhenClosed) {
    // u open on [0, 1], v closed on [3, 9] (6 points, 13 knots).
    const auto g = gridPoints(4, 6);
    const QxNurbsSurface s(kBezier, surfaceRange(13), 4, 6, g, 3, 3, false, true);
    struct Case {
        double u, v, expectU, expectV;
    };
    // The period in v is 9 - 3 = 6, so 10 becomes 4 and 1 becomes 7. In u, 1.7 is held at 1 and -2
    // at 0.
    for (const Case& c : {Case{1.7, 5.0, 1.0, 5.0}, Case{0.5, 10.0, 0.5, 4.0},
                          Case{0.5, 1.0, 0.5, 7.0}, Case{-2.0, 6.0, 0.0, 6.0}}) {
        double u = c.u, v = c.v;
        s.wrapParameters(u, v);
        EXPECT_DOUBLE_EQ(u, c.expectU);
        EXPECT_DOUBLE_EQ(v, c.expectV);
        Qx3DPoint a, b;
        ASSERT_TRUE(s.getPosition3D(c.u, c.v, a));
        ASSERT_TRUE(s.getPosition3D(c.expectU, c.expectV, b));
        surfaceExpectNear(a, b);
    }
}

TEST(QxNurbsSurface, DerivativesMatchDifferencesAndVanishBeyondTheDegree) {
    auto g = gridPoints(4, 2);
    // Scaling x, y and z along with w leaves point (1, 1) where it was but makes the surface
    // rational, so the derivatives need the quotient rule.
    g[5].x *= 2;
    g[5].y *= 2;
    g[5].z *= 2;
    g[5].w = 2; // one rational point
    const QxNurbsSurface s(kBezier, {0, 0, 1, 1}, 4, 2, g, 3, 1, false, false);
    const double u = 0.3, v = 0.6, h = 1e-6;
    // Order 2 fills 3 x 3 entries, with the v order choosing the row and the u order the column:
    // d[1] is the first derivative in u and d[3] the one in v.
    Qx3DPoint d[9];
    ASSERT_TRUE(s.getDerivatives3D(d, u, v, 2));
    Qx3DPoint pu0, pu1, pv0, pv1;
    s.getPosition3D(u - h, v, pu0);
    s.getPosition3D(u + h, v, pu1);
    s.getPosition3D(u, v - h, pv0);
    s.getPosition3D(u, v + h, pv1);
    // Central differences with h = 1e-6 carry rounding noise of about 1e-10, which the wider
    // tolerance of 1e-5 absorbs.
    surfaceExpectNear(d[1], (pu1 - pu0) * (1 / (2 * h)), 1e-5);
    surfaceExpectNear(d[3], (pv1 - pv0) * (1 / (2 * h)), 1e-5);
    Qx3DPoint p;
    s.getPosition3D(u, v, p);
    surfaceExpectNear(d[0], p);

    Qx4DPoint hd[9];
    // The order stands before the parameters here but after them in getDerivatives3D. Mixing the
    // two up still compiles, because int and double convert implicitly.
    ASSERT_TRUE(s.getHomogeneousDerivatives(hd, 2, u, v));
    // The last row holds the second derivatives in v, zero because v has degree 1. This is true of
    // the homogeneous form only; after division by w they need not vanish.
    for (int k = 0; k <= 2; ++k) {
        EXPECT_EQ(hd[2 * 3 + k].x, 0.0);
        EXPECT_EQ(hd[2 * 3 + k].w, 0.0);
    }

    Qx3DPoint su, sv;
    ASSERT_TRUE(s.getFirstDerivatives3D(u, v, su, sv));
    surfaceExpectNear(su, d[1]);
    surfaceExpectNear(sv, d[3]);
}

TEST(QxNurbsSurface, FlatPatchNormalPointsUp) {
    std::vector<Qx4DPoint> g;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            g.emplace_back(i, j, 0, 1);
        }
    }
    const QxNurbsSurface s({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, g, 1, 1, false, false);
    Qx3DPoint p, n;
    ASSERT_TRUE(s.getPositionAndNormal(0.25, 0.75, p, n));
    surfaceExpectNear(p, Qx3DPoint(0.25, 0.75, 0));
    // The derivatives are the x and y unit vectors, so their cross product is already of length 1.
    // Its sign fixes the order as u times v.
    surfaceExpectNear(n, Qx3DPoint(0, 0, 1));
}

TEST(QxNurbsSurface, ReverseDirectionKeepsTheShape) {
    const auto g = gridPoints(4, 2);
    QxNurbsSurface s(kBezier, {0, 0, 1, 1}, 4, 2, g, 3, 1, false, false);
    s.reverseDirection(1);
    EXPECT_EQ(s.getKnotVector(1), kBezier);
    Qx4DPoint q;
    ASSERT_TRUE(s.getControlPoint(0, 1, q));
    // Index (0, 1) now holds what was at i = 3 in row 1, that is 1 * 4 + 3 = 7.
    EXPECT_TRUE(q == g[7]);
    Qx3DPoint a, b;
    s.getPosition3D(0.2, 0.4, a);
    // Reversal maps u to 1 - u, so 0.2 on the reversed surface matches 0.8 on a fresh one.
    QxNurbsSurface(kBezier, {0, 0, 1, 1}, 4, 2, g, 3, 1, false, false).getPosition3D(0.8, 0.4, b);
    surfaceExpectNear(a, b);
    s.reverseDirection(1);
    EXPECT_TRUE(s.getControlPoints()[0] == g[0]);

    // Closed direction of degree 3: c = 4 gives old order 0, 3, 2, 1 and
    // c = 6 gives 4, 3, 2, 1, 0, 5.
    struct Case {
        int count;
        std::vector<int> order;
    };
    // Both orders equal (4 - k) modulo the count. For 6 points, k = 0 takes old point 4, and k = 5
    // gives -1, which wraps to 5.
    for (const Case& c : {Case{4, {0, 3, 2, 1}}, Case{6, {4, 3, 2, 1, 0, 5}}}) {
        const auto closedGrid = gridPoints(c.count, 2);
        std::vector<double> knots = surfaceRange(c.count + 7);
        QxNurbsSurface closed(knots, {0, 0, 1, 1}, c.count, 2, closedGrid, 3, 1, true, false);
        ASSERT_EQ(closed.getDegree(1), 3);
        closed.reverseDirection(1);
        for (int k = 0; k < c.count; ++k) {
            EXPECT_TRUE(closed.getControlPoints()[k] == closedGrid[c.order[k]])
                << "count " << c.count << " index " << k;
        }
        EXPECT_EQ(closed.getKnotVector(1).size(), knots.size());
        EXPECT_EQ(closed.getKnotVector(1)[0], 0.0);
    }
}

TEST(QxNurbsSurface, SeamShiftRotatesEveryLine) {
    const auto g = gridPoints(4, 3);
    QxNurbsSurface s(surfaceRange(11), {0, 0, 0, 1, 1, 1}, 4, 3, g, 3, 2, true, false);
    ASSERT_EQ(s.getDegree(1), 3);
    // With 1 as second argument the last point of each row moves to the front: old index 3 becomes
    // 0 and old 0 becomes 1. The later call with 0 turns the rows back.
    ASSERT_TRUE(shiftClosedSurfaceSeam(1, 1, s));
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(s.getControlPoints()[4 * j] == g[4 * j + 3]);
        EXPECT_TRUE(s.getControlPoints()[4 * j + 1] == g[4 * j]);
    }
    ASSERT_TRUE(shiftClosedSurfaceSeam(1, 0, s));
    EXPECT_EQ(s.getKnotVector(1), surfaceRange(11));
    EXPECT_EQ(s.getKnotVector(2), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    for (std::size_t i = 0; i < g.size(); ++i) {
        EXPECT_EQ(s.getControlPoints()[i].z, g[i].z);
    }
    // A refusal has two causes here: an open direction has no seam to move, and 2 is not accepted
    // as the second argument.
    EXPECT_FALSE(shiftClosedSurfaceSeam(2, 1, s)); // v is open
    EXPECT_FALSE(shiftClosedSurfaceSeam(1, 2, s));
}

TEST(QxNurbsSurface, BoxOfControlPointsAndTransform) {
    QxNurbsSurface s(kBezier, kBezier, 4, 4, gridPoints(4, 4, 2.0), 3, 3, false, false);
    double b[6];
    s.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The upper x bound comes first and a lower bound follows at index 3. The box uses points
    // divided by their weight: 6 / 2 = 3.
    EXPECT_DOUBLE_EQ(b[0], 3.0);
    EXPECT_DOUBLE_EQ(b[3], 0.0);
    Qx3DTMatrix m;
    makeTranslationMatrix(m, 10, 0, 0);
    // Only the box is moved here, 3 + 10 = 13, and the surface stays put. Had it moved too, the
    // transform below would give p.x = 40 instead of 20.
    s.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    EXPECT_DOUBLE_EQ(b[0], 13.0);
    ASSERT_TRUE(s.transform(m));
    Qx4DPoint p;
    ASSERT_TRUE(s.getControlPoint(0, 0, p));
    EXPECT_DOUBLE_EQ(p.x, 20.0); // (0 + 10) * weight 2
    EXPECT_DOUBLE_EQ(p.w, 2.0);

    const QxNurbsSurface empty;
    Qx3DPoint q, n;
    EXPECT_FALSE(empty.getPosition3D(0, 0, q));
    EXPECT_FALSE(empty.getPositionAndNormal(0, 0, q, n));
    // Unlike the evaluations, which leave their outputs alone, the box of an empty surface is
    // written: b[0] held 13 until now.
    empty.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(b[0], 0.0);
}

// A default surface and a rejected one (which keeps its counts but no data)
// answer every evaluation and accessor with false and leave the outputs as
// they were; the sanitizers catch any read of the empty arrays.
TEST(QxNurbsSurface, EmptySurfacesRefuseEveryEvaluation) {
    auto shortGrid = gridPoints(4, 4);
    shortGrid.pop_back();
    struct Case {
        const char* what;
        QxNurbsSurface surface;
    };
    const Case cases[] = {
        {"default-constructed", QxNurbsSurface()},
        {"rejected 15-point grid",
         QxNurbsSurface(kBezier, kBezier, 4, 4, shortGrid, 3, 3, false, false)},
        {"rejected closed u",
         QxNurbsSurface(kBezier, surfaceRange(10), 4, 4, shortGrid, 3, 3, true, true)},
    };
    // These values can be told apart from zeros and from plausible results, so a write to an
    // output shows up in the comparisons.
    const Qx3DPoint mark(7, 8, 9);
    const Qx4DPoint mark4(7, 8, 9, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QxNurbsSurface s = c.surface;
        ASSERT_TRUE(s.isEmpty());
        Qx3DPoint p = mark, n = mark;
        Qx4DPoint h = mark4, hv = mark4;
        // Order 1 needs 2 x 2 entries, so four are enough.
        Qx3DPoint d[4] = {mark, mark, mark, mark};
        Qx4DPoint hd[4] = {mark4, mark4, mark4, mark4};
        double a = 5, b = 6;
        EXPECT_FALSE(s.getPosition(0.5, 0.5, h));
        EXPECT_FALSE(s.getPosition3D(0.5, 0.5, p));
        EXPECT_FALSE(s.getPositionAndNormal(0.5, 0.5, p, n));
        EXPECT_FALSE(s.getHomogeneousDerivatives(hd, 1, 0.5, 0.5));
        EXPECT_FALSE(s.getDerivatives3D(d, 0.5, 0.5, 1));
        EXPECT_FALSE(s.getFirstDerivatives(0.5, 0.5, h, hv));
        EXPECT_FALSE(s.getFirstDerivatives3D(0.5, 0.5, p, n));
        EXPECT_FALSE(s.getParameterRange(a, b, 1));
        EXPECT_FALSE(s.getParameterRange(a, b, 2));
        EXPECT_FALSE(s.getControlPoint(0, 0, h));
        EXPECT_FALSE(s.getControlPoint3D(0, 0, p));
        EXPECT_FALSE(s.setControlPoint(0, 0, mark4));
        // Index (3, 3) lies within the 4 x 4 counts that a rejected surface keeps, so a check
        // against the counts alone would let this write past an empty array.
        EXPECT_FALSE(s.setControlPoint3D(3, 3, mark));
        EXPECT_EQ(s.getKnotMultiplicity(0.0, 1), 0);
        EXPECT_TRUE(p == mark && n == mark);
        EXPECT_TRUE(h == mark4 && hv == mark4);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(d[k] == mark && hd[k] == mark4) << k;
        }
        EXPECT_EQ(a, 5.0);
        EXPECT_EQ(b, 6.0);
        // With no range to clamp or wrap to, both values must come back unchanged.
        double u = 1.7, v = -3.0;
        s.wrapParameters(u, v);
        EXPECT_EQ(u, 1.7);
        EXPECT_EQ(v, -3.0);
        // Reversal returns nothing, so its success is judged by the surface still being empty at
        // the end. Looping over the kept counts would read missing points.
        s.reverseDirection(1);
        s.reverseDirection(2);
        EXPECT_FALSE(s.swapDirections());
        EXPECT_FALSE(shiftClosedSurfaceSeam(1, 1, s));
        EXPECT_FALSE(shiftClosedSurfaceSeam(2, 0, s));
        EXPECT_TRUE(s.isEmpty());
    }
}

} // namespace
