/*
 * Checks cubic interpolation of point lists, from the building blocks (centripetal parameters,
 * tridiagonal and cyclic matrices, factorisation, solves) up to the calls that return a finished
 * spatial or planar curve. Expected values come from closed-form cases, from evaluating the curve
 * at the parameter that belongs to an input point, or from putting a solution back into its linear
 * system. Open and closed point sets have separate parameterised suites because their control
 * point counts, knot counts and parameter ranges differ. Several refusal cases start from a
 * recognisable output value and verify that it survives the failed call.
 */
#include "geometry/QxBSplineBasis.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The tolerance applies to each coordinate separately, so two points may lie up to sqrt(3) * tol
// apart and still match.
void expectPointNear(const Qx3DPoint& a, const Qx3DPoint& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

std::vector<Qx4DPoint> homogeneous(const std::vector<Qx3DPoint>& points) {
    std::vector<Qx4DPoint> out;
    for (const Qx3DPoint& p : points) {
        out.emplace_back(p.x, p.y, p.z, 1.0);
    }
    return out;
}

// A curve that a failed call must leave exactly as it was.
QxNurbsCurve sentinelCurve() {
    // Degree 1 with two control points needs 2 + 1 + 1 = 4 knots. A fitted curve has degree 3, so
    // an overwrite shows up in the degree alone.
    return QxNurbsCurve({0, 0, 1, 1}, 1, {{5, 5, 5, 1}, {6, 6, 6, 1}}, false);
}

// A failed ASSERT leaves only this helper, not the calling test, so the caller carries on with its
// next statement. The count is asserted before element 0 is read, which keeps that access in
// range.
void expectSentinel(const QxNurbsCurve& curve) {
    ASSERT_EQ(curve.getDegree(), 1);
    EXPECT_EQ(curve.getKnotVector(), (std::vector<double>{0, 0, 1, 1}));
    ASSERT_EQ(curve.getControlPointCount(), 2u);
    EXPECT_EQ(curve.getControlPoints()[0].x, 5.0);
}

// The inner control points lie at one and two thirds of the chord: from x = 0 to x = 3 they fall
// on x = 1 and x = 2. Their expected weight is 0.9999999 and not 1, so the Cartesian positions
// match the thirds while the stored homogeneous coordinates are scaled by that weight.
TEST(QxCurveInterpolation, TwoPointsGiveTheStraightCubicWithSevenDigitThirds) {
    QxNurbsCurve curve;
    ASSERT_TRUE(interpolatePointsWithCurve({{0, 0, 0}, {3, 0, 0}}, curve, false));
    EXPECT_EQ(curve.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(curve.getControlPointCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        Qx3DPoint c;
        ASSERT_TRUE(curve.getControlPoint3D(i, c));
        expectPointNear(c, {double(i), 0, 0}, 1e-12, "point " + std::to_string(i));
    }
    EXPECT_DOUBLE_EQ(curve.getControlPoints()[1].w, 0.9999999);
    EXPECT_DOUBLE_EQ(curve.getControlPoints()[2].w, 0.9999999);

    QxBSplineCurve planar;
    ASSERT_TRUE(interpolatePlanarPoints({{0, 0}, {3, 0}}, planar));
    ASSERT_EQ(planar.getControlPointCount(), 4u);
    // A planar control point keeps its weight in z. Entry 2 sits at Cartesian x = 2, so its stored
    // x is 2 times the weight.
    EXPECT_DOUBLE_EQ(planar.getControlPoints()[1].z, 0.9999999);
    EXPECT_DOUBLE_EQ(planar.getControlPoints()[2].x, 2.0 * 0.9999999);
}

// Three points are fitted by one cubic without interior knots, whose parameter runs from 0 to the
// straight distance between the first and last point, here |(2, 0, 0)| = 2. Four or more points
// get centripetal knots instead.
TEST(QxCurveInterpolation, ThreePointsGiveOneBezierSegmentOverTheChord) {
    QxNurbsCurve curve;
    ASSERT_TRUE(interpolatePointsWithCurve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, curve, false));
    EXPECT_EQ(curve.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 2, 2, 2, 2}));
    const std::vector<Qx3DPoint> expected{
        {0, 0, 0}, {2.0 / 3, 4.0 / 3, 0}, {4.0 / 3, 4.0 / 3, 0}, {2, 0, 0}};
    ASSERT_EQ(curve.getControlPointCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        Qx3DPoint c;
        ASSERT_TRUE(curve.getControlPoint3D(i, c));
        expectPointNear(c, expected[i], 1e-12, "point " + std::to_string(i));
        EXPECT_DOUBLE_EQ(curve.getControlPoints()[i].w, 1.0);
    }
    Qx3DPoint middle;
    ASSERT_TRUE(curve.getPosition3D(1.0, middle));
    expectPointNear(middle, {1, 1, 0}, 1e-12, "middle");

    // Uneven chords: the middle point lies at s * L, s = d1 / (d1 + d2).
    ASSERT_TRUE(interpolatePointsWithCurve({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, curve, false));
    // L is the distance from the first to the last point, sqrt(1 + 9), and not the chord sum 1 + 3
    // = 4. With d1 = 1 and d2 = 3, s is 0.25.
    const double length = std::sqrt(10.0);
    Qx3DPoint at;
    ASSERT_TRUE(curve.getPosition3D(0.25 * length, at));
    expectPointNear(at, {1, 0, 0}, 1e-12, "uneven middle");
}

struct OpenCase {
    std::string name;
    std::vector<Qx3DPoint> points;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenInterpolationTest : public ::testing::TestWithParam<OpenCase> {};

// The clamped cubic has two control points more than there are input points, and controls + degree
// + 1 gives m + 6 knots. Four points therefore need 6 controls and 10 knots.
TEST_P(OpenInterpolationTest, PassesThroughEveryPointAtItsCentripetalParameter) {
    const std::vector<Qx3DPoint>& points = GetParam().points;
    const std::size_t m = points.size();
    QxNurbsCurve curve;
    ASSERT_TRUE(interpolatePointsWithCurve(points, curve, false));
    EXPECT_EQ(curve.getDegree(), 3);
    EXPECT_FALSE(curve.isClosed());
    ASSERT_EQ(curve.getControlPointCount(), m + 2);
    ASSERT_EQ(curve.getKnotCount(), m + 6);

    double t = 0.0;
    const std::vector<double>& knots = curve.getKnotVector();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(knots[k], 0.0);
    }
    // Rebuilds the parameters independently as the running sum of the square roots of the chords.
    // Knot 3 + i belongs to point i, since the first three knots only repeat the start value.
    for (std::size_t i = 0; i < m; ++i) {
        if (i > 0) {
            t += std::sqrt((points[i] - points[i - 1]).length());
        }
        EXPECT_NEAR(knots[3 + i], t, 1e-12);
        Qx3DPoint at;
        ASSERT_TRUE(curve.getPosition3D(t, at));
        expectPointNear(at, points[i], 1e-9, "point " + std::to_string(i));
        EXPECT_NEAR(curve.getControlPoints()[i].w, 1.0, 1e-12);
    }
    // C2 across every interior knot.
    for (std::size_t i = 4; i + 4 < knots.size(); ++i) {
        // Interior knots have indices 4 to m + 1, which for four points leaves knots 4 and 5. The
        // second derivative of a cubic is linear within a span, so samples 1e-7 to either side of
        // a knot differ slightly even on a C2 curve; the tolerance allows for that and grows with
        // the size of the derivative.
        Qx3DPoint left, right;
        ASSERT_TRUE(curve.getDerivative3D(left, knots[i] - 1e-7, 2));
        ASSERT_TRUE(curve.getDerivative3D(right, knots[i] + 1e-7, 2));
        expectPointNear(left, right, 1e-4 * (1.0 + left.length()), "C2 at knot");
    }
}

std::vector<Qx3DPoint> helix(int n) {
    std::vector<Qx3DPoint> p;
    for (int i = 0; i < n; ++i) {
        p.emplace_back(std::cos(0.7 * i), std::sin(0.7 * i), 0.3 * i);
    }
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    PointSets, OpenInterpolationTest,
    ::testing::Values(OpenCase{"FourPoints", {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}},
                      OpenCase{"Helix", helix(12)},
                      OpenCase{"UnevenSpacing",
                               {{0, 0, 0}, {0.01, 0, 0}, {5, 1, 0}, {5.2, 1.1, 0}, {9, -3, 2}}},
                      OpenCase{"Collinear", {{0, 0, 0}, {1, 0, 0}, {2.5, 0, 0}, {4, 0, 0}}}),
    [](const auto& info) { return info.param.name; });

struct ClosedCase {
    std::string name;
    std::vector<Qx3DPoint> points;
};

void PrintTo(const ClosedCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedInterpolationTest : public ::testing::TestWithParam<ClosedCase> {};

// The two extra control points of the open curve are absent here: m points give exactly m
// controls. The knot count is m + 7, three more than the clamped relation controls + degree + 1
// would give.
TEST_P(ClosedInterpolationTest, IsPeriodicAndPassesThroughEveryPoint) {
    const std::vector<Qx3DPoint>& points = GetParam().points;
    const std::size_t m = points.size();
    QxNurbsCurve curve;
    ASSERT_TRUE(interpolatePointsWithCurve(points, curve, true));
    EXPECT_TRUE(curve.isClosed());
    ASSERT_EQ(curve.getControlPointCount(), m);
    ASSERT_EQ(curve.getKnotCount(), m + 7);

    std::vector<double> t{0.0};
    // Builds m + 1 parameters. At i = m the index i % m wraps to point 0, so the last step
    // measures the closing chord and t[m] is the period. The unit square gives 0, 1, 2, 3, 4.
    for (std::size_t i = 1; i <= m; ++i) {
        t.push_back(t.back() + std::sqrt((points[i % m] - points[i - 1]).length()));
    }
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(curve.getParameterRange(a, b));
    // The valid range starts at the second point's parameter and spans one period: [1, 5] for the
    // unit square. Point 0 is therefore looked up at t[m], as t[0] = 0 lies before the range.
    EXPECT_NEAR(a, t[1], 1e-12);
    EXPECT_NEAR(b, t[m] + t[1], 1e-12);
    for (std::size_t i = 1; i <= m; ++i) {
        Qx3DPoint at;
        ASSERT_TRUE(curve.getPosition3D(t[i], at));
        expectPointNear(at, points[i % m], 1e-9, "point " + std::to_string(i % m));
    }
    // The two ends of the range meet with equal first and second derivatives.
    for (int order = 0; order <= 2; ++order) {
        // Order 0 is the position itself. The inset of 1e-12 keeps both evaluations inside the
        // range.
        Qx3DPoint start, end;
        ASSERT_TRUE(curve.getDerivative3D(start, a + 1e-12, order));
        ASSERT_TRUE(curve.getDerivative3D(end, b - 1e-12, order));
        expectPointNear(start, end, 1e-6, "order " + std::to_string(order));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PointSets, ClosedInterpolationTest,
    ::testing::Values(ClosedCase{"Square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
                      ClosedCase{"Triangle", {{0, 0, 0}, {2, 0, 0}, {1, 1.5, 0.5}}},
                      ClosedCase{"Irregular",
                                 {{0, 0, 0},
                                  {3, 0.2, 0},
                                  {3.1, 2, 1},
                                  {1, 2.5, 0},
                                  {-1, 1, -1},
                                  {-0.5, 0.3, 0},
                                  {-0.2, 0.1, 0.1}}}),
    [](const auto& info) { return info.param.name; });

// Each case starts from a fresh sentinel, so a change made by one call cannot affect the next. Two
// points with the closed flag are refused here, whereas interpolateWithParameters accepts them.
TEST(QxCurveInterpolation, DegenerateInputIsRefusedAndTheCurveUntouched) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        bool closed;
    };
    const std::vector<Case> cases{
        {"empty", {}, false},
        {"one point", {{1, 2, 3}}, false},
        {"all equal", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, false},
        {"all equal closed", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, true},
        {"two points closed", {{0, 0, 0}, {1, 0, 0}}, true},
        {"three with a repeat", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, false},
        {"repeated start point", {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, false},
        {"repeated closed point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true},
    };
    for (const Case& c : cases) {
        QxNurbsCurve curve = sentinelCurve();
        EXPECT_FALSE(interpolatePointsWithCurve(c.points, curve, c.closed)) << c.name;
        expectSentinel(curve);
    }
    // The planar call is judged by the degree: a fitted curve would be cubic, so 1 shows that
    // neither refused call replaced the curve.
    QxBSplineCurve planar({0, 0, 1, 1}, {{5, 5, 1}, {6, 6, 1}}, 1, false);
    EXPECT_FALSE(interpolatePlanarPoints({{1, 1}, {1, 1}, {1, 1}}, planar));
    EXPECT_FALSE(interpolatePlanarPoints({}, planar));
    EXPECT_EQ(planar.getDegree(), 1);
}

TEST(QxCurveInterpolation, ARepeatedInteriorPointMakingAZeroPivotIsRefused) {
    // The repeated point gives a zero interval; find where the elimination
    // meets a zero pivot and check that the failure is reported instead of a
    // curve of non-finite control points.
    const std::vector<Qx3DPoint> points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 1, 0},
                                        {3, 0, 0}, {4, 1, 0}, {5, 0, 0}};
    std::vector<double> t;
    centripetalParameters(homogeneous(points), t, false);
    std::vector<double> a, b, c, pivots, multipliers;
    // The argument order differs from the cyclic version: here `a` comes before the parameters,
    // with `b` and `c` after them. Both the matrix and the factorisation are expected to return
    // true on this input, so their results do not reveal the zero pivot and the numbers themselves
    // have to be inspected.
    ASSERT_TRUE(cubicInterpolationMatrix(a, t, b, c));
    ASSERT_TRUE(factorTridiagonal(pivots, multipliers, a, b, c));
    bool degenerate = false;
    for (double l : pivots) {
        degenerate = degenerate || !std::isfinite(l) || std::fabs(l) < 1e-12;
    }
    for (double v : a) {
        degenerate = degenerate || !std::isfinite(v);
    }
    for (double v : c) {
        degenerate = degenerate || !std::isfinite(v);
    }
    // Confirms that the chosen points really reach the degenerate case; otherwise the refusals
    // below could have another cause.
    ASSERT_TRUE(degenerate);

    QxNurbsCurve curve = sentinelCurve();
    EXPECT_FALSE(interpolatePointsWithCurve(points, curve, false));
    expectSentinel(curve);

    std::vector<Qx4DPoint> out{{9, 9, 9, 1}};
    EXPECT_FALSE(interpolateWithParameters(out, t, homogeneous(points), false));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 9.0);
}

// In row i, the entries a, b and c are the values at t[i] of the three cubic basis functions that
// are non-zero there. The first and last rows are identity rows, 1 on the diagonal and 0 beside
// it, which fix their unknown directly.
TEST(QxCurveInterpolation, MatrixRowsAreTheCubicBasisAtTheParameters) {
    const std::vector<double> t{0.0, 0.5, 2.0, 2.25, 4.0, 7.0};
    std::vector<double> a, b, c;
    ASSERT_TRUE(cubicInterpolationMatrix(a, t, b, c));
    ASSERT_EQ(a.size(), t.size());
    EXPECT_EQ(b.front(), 1.0);
    EXPECT_EQ(b.back(), 1.0);
    EXPECT_EQ(a.front(), 0.0);
    EXPECT_EQ(c.front(), 0.0);
    EXPECT_EQ(a.back(), 0.0);
    EXPECT_EQ(c.back(), 0.0);
    // Repeating the end values three more times gives the clamped knots, 6 + 6 = 12 of them, with
    // t[i] at knot index i + 3. For i = 2 the parameter 2.0 opens span 5 and `first` is 2, so the
    // row must equal n[0], n[1], n[2]; n[3] only starts to rise there and is practically zero.
    std::vector<double> knots(3, t.front());
    knots.insert(knots.end(), t.begin(), t.end());
    knots.insert(knots.end(), 3, t.back());
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        // Just right of ti the span starts at ti; the basis is continuous.
        const double at = t[i] + 1e-13;
        const int span = findKnotSpan(knots, at, 3);
        double n[4];
        basisFunctions(n, at, span, knots, 3);
        // Functions non-zero at ti are those of points i, i + 1, i + 2
        // (x(i-1), x(i), x(i+1) in the system's numbering).
        const int first = span - 3;
        auto value = [&](int point) {
            const int j = point - first;
            return j >= 0 && j <= 3 ? n[j] : 0.0;
        };
        EXPECT_NEAR(a[i], value(int(i)), 1e-9) << i;
        EXPECT_NEAR(b[i], value(int(i) + 1), 1e-9) << i;
        EXPECT_NEAR(c[i], value(int(i) + 2), 1e-9) << i;
    }
    // Two parameters are too few for the open matrix. Three parameters, meaning two intervals, are
    // too few for the cyclic one, which has one row per interval.
    EXPECT_FALSE(cubicInterpolationMatrix(a, {0.0, 1.0}, b, c));
    EXPECT_FALSE(cyclicCubicInterpolationMatrix({0.0, 1.0, 2.0}, a, b, c));

    // Cyclic rows sum to one (partition of unity) for any intervals.
    ASSERT_TRUE(cyclicCubicInterpolationMatrix({0.0, 1.0, 1.5, 4.0, 4.2}, a, b, c));
    ASSERT_EQ(a.size(), 4u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i] + b[i] + c[i], 1.0, 1e-12) << i;
    }
}

// Chord lengths 4 and 9 have roots 2 and 3, so the running sum is 0, 2, 5. The function both
// returns the parameters and fills the vector passed in; the cases check one or the other.
TEST(QxCurveInterpolation, CentripetalParametersUseSquareRootsOfChords) {
    const std::vector<Qx4DPoint> points{{0, 0, 0, 1}, {4, 0, 0, 1}, {4, 0, 9, 1}};
    std::vector<double> t;
    EXPECT_EQ(centripetalParameters(points, t, false), (std::vector<double>{0, 2, 5}));
    // The closing interval back to the first point: |(4, 0, 9)| = sqrt(97).
    centripetalParameters(points, t, true);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_DOUBLE_EQ(t[3], 5.0 + std::sqrt(std::sqrt(97.0)));
    // Weighted points are measured in Cartesian form.
    centripetalParameters({{0, 0, 0, 2}, {8, 0, 0, 2}}, t, false);
    // (8, 0, 0, 2) divides to x = 4, a chord of 4 and a step of 2. Measuring the homogeneous
    // values would give sqrt(8).
    EXPECT_EQ(t, (std::vector<double>{0, 2}));
    std::vector<double> planar{7.0};
    EXPECT_EQ(centripetalParametersPlanar({{1, 1, 1}}, planar), (std::vector<double>{0}));
}

// The diagonals handed to factorTridiagonal must be equally long and not empty. endControlPoints
// refuses three points even with matching parameters, and also four points with three parameters.
// The solves refuse arrays whose lengths do not fit the point count.
TEST(QxCurveInterpolation, ArgumentMismatchesAreRefused) {
    std::vector<double> l, m;
    EXPECT_FALSE(factorTridiagonal(l, m, {1, 2}, {1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(factorTridiagonal(l, m, {}, {}, {}));
    Qx4DPoint s, e;
    EXPECT_FALSE(endControlPoints({0, 1, 2}, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}, s, e));
    EXPECT_FALSE(endControlPoints({0, 1, 2},
                                  {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}, s, e));
    std::vector<Qx4DPoint> out;
    EXPECT_FALSE(solveControlPoints(out, s, e, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}, {1, 1},
                                    {0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(solveCyclicControlPoints(out, {{0, 0, 0, 1}, {1, 0, 0, 1}}, {0, 0, 0}, {1, 1, 1},
                                          {0, 0, 0}));
}

TEST(QxCurveInterpolation, WithParametersFollowsTheCallersParameters) {
    const std::vector<Qx4DPoint> q{
        {0, 0, 0, 1}, {1, 2, 0, 1}, {3, 2, 1, 1}, {4, 0, 0, 1}, {6, 1, 0, 1}};
    struct Case {
        const char* name;
        std::size_t count;
        std::vector<double> t;
    };
    const std::vector<Case> cases{
        {"three uneven", 3, {1.0, 1.2, 4.0}},
        {"five uniform", 5, {0, 1, 2, 3, 4}},
        {"five uneven", 5, {-2, 0, 0.5, 3, 10}},
    };
    for (const Case& c : cases) {
        const std::vector<Qx4DPoint> points(q.begin(), q.begin() + c.count);
        std::vector<Qx4DPoint> controls;
        ASSERT_TRUE(interpolateWithParameters(controls, c.t, points, false)) << c.name;
        ASSERT_EQ(controls.size(), c.count + 2) << c.name;
        // interpolateWithParameters returns control points only, so the matching clamped knots are
        // assembled here. The first case becomes 1, 1, 1, 1, 1.2, 4, 4, 4, 4: nine knots for five
        // control points of degree 3.
        std::vector<double> knots(3, c.t.front());
        knots.insert(knots.end(), c.t.begin(), c.t.end());
        knots.insert(knots.end(), 3, c.t.back());
        const QxNurbsCurve curve(knots, 3, controls, false);
        ASSERT_EQ(curve.getDegree(), 3) << c.name;
        for (std::size_t i = 0; i < c.count; ++i) {
            Qx3DPoint at;
            ASSERT_TRUE(curve.getPosition3D(c.t[i], at));
            expectPointNear(at, points[i].to3DPoint(), 1e-9, c.name);
        }
    }

    // Two points: exact thirds, whatever the closed flag.
    for (bool closed : {false, true}) {
        // With the closed flag two points need three parameters, yet the result is the same four
        // controls. Between (0, 0) and (3, 6) the inner ones lie at (1, 2) and (2, 4), here with
        // weight 1, unlike the 0.9999999 of the curve call.
        std::vector<Qx4DPoint> controls;
        const std::vector<double> t =
            closed ? std::vector<double>{0, 1, 2} : std::vector<double>{0, 1};
        ASSERT_TRUE(interpolateWithParameters(controls, t, {{0, 0, 0, 1}, {3, 6, 0, 1}}, closed));
        ASSERT_EQ(controls.size(), 4u);
        EXPECT_DOUBLE_EQ(controls[1].x, 1.0);
        EXPECT_DOUBLE_EQ(controls[2].y, 4.0);
        EXPECT_DOUBLE_EQ(controls[1].w, 1.0);
    }

    // Closed: the same control points as the core gives for its own parameters.
    std::vector<Qx4DPoint> fromCore;
    std::vector<double> knots;
    ASSERT_TRUE(interpolateControlPoints(fromCore, knots, q, true));
    std::vector<double> t;
    centripetalParameters(q, t, true);
    std::vector<Qx4DPoint> controls;
    ASSERT_TRUE(interpolateWithParameters(controls, t, q, true));
    ASSERT_EQ(controls.size(), fromCore.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_NEAR(controls[i].x, fromCore[i].x, 1e-12);
        EXPECT_NEAR(controls[i].z, fromCore[i].z, 1e-12);
    }

    // Wrong counts and a zero first interval leave the output untouched.
    const std::vector<Qx4DPoint> three(q.begin(), q.begin() + 3);
    struct Bad {
        const char* name;
        std::vector<double> t;
        std::vector<Qx4DPoint> points;
        bool closed;
    };
    // Open input takes as many parameters as points and closed input one more, the last closing
    // the loop. The final case has the right count, three for three, and is refused because t[0]
    // equals t[1].
    const std::vector<Bad> bad{
        {"one point", {0}, {q[0]}, false},
        {"open with M + 1 parameters", {0, 1, 2, 3}, three, false},
        {"closed with M parameters", {0, 1, 2}, three, true},
        {"zero first interval", {0, 0, 2}, three, false},
    };
    for (const Bad& c : bad) {
        std::vector<Qx4DPoint> out{{9, 9, 9, 1}};
        EXPECT_FALSE(interpolateWithParameters(out, c.t, c.points, c.closed)) << c.name;
        ASSERT_EQ(out.size(), 1u) << c.name;
    }
}

TEST(QxCurveInterpolation, PlanarCurveMatchesTheSpatialOneInItsPlane) {
    const std::vector<Qx2DVector> planar{{0, 0}, {1, 2}, {3, 2.5}, {4, 0}, {6, -1}, {7, 1}};
    std::vector<Qx3DPoint> spatial;
    for (const Qx2DVector& p : planar) {
        spatial.emplace_back(p.x, p.y, 0.0);
    }
    QxBSplineCurve curve;
    QxNurbsCurve reference;
    ASSERT_TRUE(interpolatePlanarPoints(planar, curve));
    ASSERT_TRUE(interpolatePointsWithCurve(spatial, reference, false));
    EXPECT_EQ(curve.getKnotVector(), reference.getKnotVector());
    ASSERT_EQ(curve.getControlPointCount(), reference.getControlPointCount());
    for (std::size_t i = 0; i < curve.getControlPointCount(); ++i) {
        EXPECT_NEAR(curve.getControlPoints()[i].x, reference.getControlPoints()[i].x, 1e-12);
        EXPECT_NEAR(curve.getControlPoints()[i].y, reference.getControlPoints()[i].y, 1e-12);
        // The planar weight sits in z and the spatial one in w, hence the crossed comparison.
        EXPECT_NEAR(curve.getControlPoints()[i].z, reference.getControlPoints()[i].w, 1e-12);
    }
}

} // namespace

// The closed interpolation solves its cyclic system in linear time; its control
// points must satisfy every row of the system as the dense elimination did,
// whatever the spacing of the parameters (uniform, random, and intervals that
// differ by three orders of magnitude).
TEST(QxCurveInterpolation, CyclicSolveSatisfiesEveryRowForAnySpacing) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const double spread : {0.0, 1.0, 3.0}) {
        for (const std::size_t count : {3u, 4u, 17u, 400u}) {
            std::vector<double> t{0.0};
            for (std::size_t i = 0; i < count; ++i) {
                // The exponent spreads the intervals between 10^-spread and 1: all equal to 1 for
                // spread 0, down to 0.1 for 1 and down to 0.001 for 3. They stay positive, which
                // keeps the parameters increasing.
                t.push_back(t.back() + std::pow(10.0, -spread * unit(random)));
            }
            std::vector<double> a, b, c;
            ASSERT_TRUE(cyclicCubicInterpolationMatrix(t, a, b, c));
            std::vector<Qx4DPoint> points;
            for (std::size_t i = 0; i < count; ++i) {
                points.push_back({100 * unit(random), -50 * unit(random), unit(random), 1.0});
            }
            std::vector<Qx4DPoint> x;
            ASSERT_TRUE(solveCyclicControlPoints(x, points, a, b, c)) << spread << " " << count;
            ASSERT_EQ(x.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                // Row i combines the previous, own and next unknown, with the neighbours wrapping
                // around. Adding count before subtracting 1 keeps the unsigned index from wrapping
                // below zero: for i = 0 and count = 4 it gives 3.
                const Qx4DPoint row = x[(i + count - 1) % count] * a[i] + x[i] * b[i] +
                                      x[(i + 1) % count] * c[i];
                EXPECT_NEAR(row.x, points[i].x, 1e-9) << spread << " " << count << " " << i;
                EXPECT_NEAR(row.y, points[i].y, 1e-9) << spread << " " << count << " " << i;
                EXPECT_NEAR(row.z, points[i].z, 1e-9) << spread << " " << count << " " << i;
                EXPECT_NEAR(row.w, 1.0, 1e-12) << spread << " " << count << " " << i;
            }
        }
    }
}

// A system whose first diagonal entry is zero has no banded factorisation;
// the pivoting solve still answers it.
TEST(QxCurveInterpolation, CyclicSolveWithAZeroLeadingPivotStillSolves) {
    // Row 0 reads 2 * x[2] + 0 * x[0] + 1 * x[1] = 1, so elimination without a row exchange would
    // divide by zero. The system itself is regular: the x values 8/7, 1/7 and 3/7 satisfy all
    // three rows.
    const std::vector<double> a{2, 1, 1}, b{0, 3, 4}, c{1, 1, 1};
    const std::vector<Qx4DPoint> points{{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}};
    std::vector<Qx4DPoint> x;
    ASSERT_TRUE(solveCyclicControlPoints(x, points, a, b, c));
    for (std::size_t i = 0; i < 3; ++i) {
        const Qx4DPoint row = x[(i + 2) % 3] * a[i] + x[i] * b[i] + x[(i + 1) % 3] * c[i];
        EXPECT_NEAR(row.x, points[i].x, 1e-12) << i;
    }
}
