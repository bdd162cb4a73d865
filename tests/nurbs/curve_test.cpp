/*
 * Tests planar and spatial NURBS curves: construction, evaluation, derivatives, knots and bounding
 * boxes, then the functions that move a closed curve's seam, convert between curve types and
 * rescale the parameter range. Expected values come from small curves worked out by hand, from
 * finite differences, or from a second way to the same result, such as evaluating many parameters
 * at once and one by one. Both curve types store homogeneous points. Outputs are often filled
 * beforehand, to show whether a call clears, resets or keeps them.
 */
#include "geometry/Qx3DSegment.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveConversions.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxParameterRange.h"
#include "nurbs/QxSeamShift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Despite the name, z rises by 0.5 per point, so the points do not lie in a plane of constant z.
// The weights are 1, so the stored coordinates are the positions, and the same n gives the same
// points each time.
std::vector<Qx4DPoint> planarPoints(int n) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(std::cos(i), std::sin(i * 1.3) + i, 0.5 * i, 1.0);
    }
    return points;
}

// Uniform knots one apart. range(13) fits the closed cubics of six points used below, as 6 + 2 * 3
// + 1 = 13.
std::vector<double> range(int count, double start = 0.0) {
    std::vector<double> k;
    for (int i = 0; i < count; ++i) {
        k.push_back(start + i);
    }
    return k;
}

void expectNear(const Qx3DPoint& a, const Qx3DPoint& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(QxBSplineCurve, ConstructorValidatesCountsWhileInitDoesNotRequireMorePointsThanDegree) {
    const std::vector<Qx3DVector> four = {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}};
    // An open curve needs points + degree + 1 knots, here 4 + 3 + 1 = 8.
    const QxBSplineCurve accepted({0, 0, 0, 0, 1, 1, 1, 1}, four, 3, false);
    EXPECT_EQ(accepted.getDegree(), 3);

    // One knot short: the constructor reports nothing, it leaves an empty curve of degree 0.
    // Callers have to look at the curve to notice a rejection.
    const QxBSplineCurve shortKnots({0, 0, 0, 1, 1, 1, 1}, four, 3, false);
    EXPECT_EQ(shortKnots.getDegree(), 0);
    EXPECT_TRUE(shortKnots.getKnotVector().empty());
    EXPECT_TRUE(shortKnots.getControlPoints().empty());
    Qx2DVector p;
    EXPECT_FALSE(shortKnots.getPosition2D(0.5, p));
    // Filled beforehand to show that a failed sample() still empties its output.
    std::vector<Qx2DVector> samples{{1, 1}};
    EXPECT_FALSE(shortKnots.sample(samples, 4));
    EXPECT_TRUE(samples.empty());

    // Nine knots are the right count for four points of degree 4, so what the constructor rejects
    // is that the points do not outnumber the degree. init takes the same data and returns true.
    const std::vector<double> nine = {0, 0, 0, 0, 0, 1, 1, 1, 1};
    const QxBSplineCurve degreeFour(nine, four, 4, false);
    EXPECT_EQ(degreeFour.getDegree(), 0);
    QxBSplineCurve viaInit;
    EXPECT_TRUE(viaInit.init(4, four, nine, false));
    EXPECT_EQ(viaInit.getDegree(), 4);
}

TEST(QxBSplineCurve, EvaluatesClampedRationalPointsAndSamples) {
    // Control point (2, 4, 2) is the planar point (1, 2).
    const std::vector<Qx3DVector> pts = {{0, 0, 1}, {2, 4, 2}, {3, 0, 1}};
    const QxBSplineCurve c({0, 0, 0, 1, 1, 1}, pts, 2, false);
    Qx2DVector cp;
    ASSERT_TRUE(c.getControlPoint2D(1, cp));
    EXPECT_EQ(cp, Qx2DVector(1, 2));

    Qx2DVector before, start;
    // A parameter before the range is moved to its start, so -3 gives exactly the point at 0.
    ASSERT_TRUE(c.getPosition2D(-3.0, before));
    ASSERT_TRUE(c.getPosition2D(0.0, start));
    EXPECT_EQ(before, start);

    std::vector<Qx2DVector> s;
    ASSERT_TRUE(c.sample(s, 4));
    // Four steps give five points, both ends included, so s[2] is at 0.5 and s[4] at the end.
    ASSERT_EQ(s.size(), 5u);
    Qx2DVector mid;
    ASSERT_TRUE(c.getPosition2D(0.5, mid));
    EXPECT_EQ(s[2], mid);
    EXPECT_EQ(s[4], Qx2DVector(3, 0));

    // First derivative of the end of a quadratic Bezier with weights: compare
    // with a central difference.
    Qx2DVector d;
    ASSERT_TRUE(c.getDerivative2D(d, 0.3, 1));
    Qx2DVector a, b;
    c.getPosition2D(0.3 - 1e-6, a);
    c.getPosition2D(0.3 + 1e-6, b);
    // The difference spans 2e-6 in t. The tolerance 1e-5 leaves room for rounding, which the
    // division by this small step enlarges.
    EXPECT_NEAR(d.x, (b.x - a.x) / 2e-6, 1e-5);
    EXPECT_NEAR(d.y, (b.y - a.y) / 2e-6, 1e-5);
    // Orders above the degree, here 3 on a quadratic, are refused instead of giving zero.
    EXPECT_FALSE(c.getDerivative2D(d, 0.3, 3));
}

TEST(QxBSplineCurve, KnotMultiplicityAndEmptyXRange) {
    // The points may all be equal since only the knots matter here; six are needed because 10
    // knots = 6 + 3 + 1.
    const std::vector<Qx3DVector> pts(6, Qx3DVector(1, 1, 1));
    const QxBSplineCurve c({0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, pts, 3, false);
    EXPECT_EQ(c.getKnotMultiplicity(0.5), 2);
    EXPECT_EQ(c.getKnotMultiplicity(0.25), 0);
    // Four knots equal 0 and four equal 1, yet the expected counts are 3 and 1, the same as for
    // QxNurbsCurve.
    EXPECT_EQ(c.getKnotMultiplicity(0.0), 3);
    EXPECT_EQ(c.getKnotMultiplicity(1.0), 1);

    const QxBSplineCurve empty;
    double maxX = 5, minX = 5;
    // The maximum comes first in the argument list. An empty curve overwrites both values with 0.
    empty.getXRange(maxX, minX);
    EXPECT_EQ(maxX, 0.0);
    EXPECT_EQ(minX, 0.0);
}

TEST(QxNurbsCurve, OpenCubicRangeAndEnds) {
    const auto pts = planarPoints(4);
    const QxNurbsCurve c({0, 0, 0, 0, 1, 1, 1, 1}, 3, pts, false);
    double a, b;
    ASSERT_TRUE(c.getParameterRange(a, b));
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);
    Qx3DPoint p;
    ASSERT_TRUE(c.getPosition3D(0.0, p));
    // With degree + 1 equal knots at each end the curve starts and ends on its first and last
    // control points.
    expectNear(p, pts[0].to3DPoint());
    ASSERT_TRUE(c.getPosition3D(1.0, p));
    expectNear(p, pts[3].to3DPoint());

    const QxNurbsCurve rejected({0, 0, 0, 0, 0, 1, 1, 1, 1}, 4, pts, false);
    EXPECT_EQ(rejected.getDegree(), 0);
    // Filled with 1 to show that a rejected, empty curve sets all six box values to 0.
    double box[6] = {1, 1, 1, 1, 1, 1};
    rejected.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    for (double v : box) {
        EXPECT_EQ(v, 0.0);
    }
    QxNurbsCurve viaInit;
    // As in the planar class, init accepts four points of degree 4. Its argument order differs:
    // knots come before points here, points before knots there.
    EXPECT_TRUE(viaInit.init(4, {0, 0, 0, 0, 0, 1, 1, 1, 1}, pts, false, false));
}

TEST(QxNurbsCurve, ClosedCubicWrapsControlPointsAndNormalisesItsSeam) {
    const auto pts = planarPoints(6);
    const QxNurbsCurve c(range(13), 3, pts, true);
    double a, b;
    ASSERT_TRUE(c.getParameterRange(a, b));
    // The range of a closed curve runs from knot p to knot n + p, here from knot 3 to knot 9. The
    // knots outside it only serve the basis functions that cross the seam.
    EXPECT_EQ(a, 3.0);
    EXPECT_EQ(b, 9.0);

    // At t = 8.5 only points 5, 0, 1 and 2 contribute.
    Qx3DPoint p0;
    // 8.5 lies between knots 8 and 9, where control points 5 to 8 act; taken modulo 6 these are 5,
    // 0, 1 and 2.
    ASSERT_TRUE(c.getPosition3D(8.5, p0));
    for (int moved : {3, 4}) {
        auto changed = pts;
        // Far away from the curve, so the slightest influence at 8.5 would show.
        changed[moved] = Qx4DPoint(100, 100, 100, 1);
        const QxNurbsCurve d(range(13), 3, changed, true);
        Qx3DPoint p;
        ASSERT_TRUE(d.getPosition3D(8.5, p));
        expectNear(p, p0);
    }
    for (int used : {5, 0, 1, 2}) {
        auto changed = pts;
        changed[used] = Qx4DPoint(100, 100, 100, 1);
        const QxNurbsCurve d(range(13), 3, changed, true);
        Qx3DPoint p;
        ASSERT_TRUE(d.getPosition3D(8.5, p));
        EXPECT_FALSE(p == p0) << "point " << used;
    }

    // First four knots equal: the seam is shifted backward p - 1 = 2 times.
    std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const QxNurbsCurve s(knots, 3, pts, true);
    ASSERT_EQ(s.getControlPointCount(), 6u);
    // Two steps back bring the last two points to the front: the order starts 4, 5, 0. The new
    // first knots repeat the two unit spacings from the end of the period, giving -2 and -1.
    EXPECT_TRUE(s.getControlPoints()[0] == pts[4]);
    EXPECT_TRUE(s.getControlPoints()[1] == pts[5]);
    EXPECT_TRUE(s.getControlPoints()[2] == pts[0]);
    EXPECT_EQ(s.getKnotVector()[0], -2.0);
    EXPECT_EQ(s.getKnotVector()[1], -1.0);
}

TEST(QxNurbsCurve, KnotAndControlPointAccessors) {
    auto pts = planarPoints(5);
    // So close to zero that getControlPoint3D refuses to divide by it and returns false for this
    // point.
    pts[2].w = 1e-5;
    QxNurbsCurve c({0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 3, pts, false);
    // A knot may move only between its neighbours: 0.7 fits between 0 and 1, while 1.2 would pass
    // the next knot. Knot 0 has no lower neighbour, so -1 is accepted. Index 9 is one past the
    // last of the nine knots.
    EXPECT_TRUE(c.setKnot(4, 0.7));
    EXPECT_FALSE(c.setKnot(4, 1.2));
    EXPECT_TRUE(c.setKnot(0, -1.0));
    EXPECT_FALSE(c.setKnot(9, 0.0));
    Qx3DPoint p;
    EXPECT_FALSE(c.getControlPoint3D(2, p));
    EXPECT_FALSE(c.getControlPoint3D(5, p));
    // The number of points must stay five, or it would no longer match the knots.
    EXPECT_FALSE(c.setControlPoints(planarPoints(4)));

    // setControlPoint3D keeps the weight.
    ASSERT_TRUE(c.setControlPoint3D(1, Qx3DPoint(1, 2, 3)));
    Qx4DPoint h;
    ASSERT_TRUE(c.getControlPoint(h, 1));
    EXPECT_EQ(h.w, 1.0);
}

TEST(QxNurbsCurve, BoxUsesWeightedMidpointsAndTransformKeepsWeights) {
    // Middle point (4, 4, 0) with weight 3: the weighted midpoints are (3, 3, 0)
    // and (5, 3, 0), so the box reaches y = 3, not the control point's 4 (and
    // not the plain midpoints' 2).
    QxNurbsCurve line({0, 0, 0, 1, 1, 1}, 2,
                      {Qx4DPoint(0, 0, 0, 1), Qx4DPoint(12, 12, 0, 3), Qx4DPoint(8, 0, 0, 1)},
                      false);
    double box[6];
    // The three maxima come first, then the three minima, so box[1] is the largest y and box[4]
    // the smallest.
    line.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_EQ(box[0], 8.0);
    EXPECT_EQ(box[1], 3.0);
    EXPECT_EQ(box[3], 0.0);
    EXPECT_EQ(box[4], 0.0);
    Qx3DTMatrix flip;
    setIdentityMatrix(flip);
    // Mirrors y, so the old extent 0 to 3 becomes -3 to 0 and the largest y is now 0.
    flip(1, 1) = -1.0;
    line.getTransformedBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5], flip);
    EXPECT_EQ(box[1], 0.0);
    EXPECT_EQ(box[4], -3.0);

    Qx3DTMatrix move;
    makeTranslationMatrix(move, 1, 2, 3);
    ASSERT_TRUE(line.transform(move));
    Qx3DPoint middle;
    ASSERT_TRUE(line.getControlPoint3D(1, middle));
    // The middle control point is at (12, 12, 0) / 3 = (4, 4, 0) and moves by (1, 2, 3). Adding
    // the translation to the stored coordinates without multiplying by the weight would give a
    // smaller shift.
    expectNear(middle, Qx3DPoint(5, 6, 3));
    EXPECT_EQ(line.getControlPoints()[1].w, 3.0);
}

TEST(QxNurbsCurve, RationalDerivativesMatchDifferences) {
    // Uneven weights make the curve truly rational, so derivatives of the homogeneous coordinates
    // alone would not match the differences.
    std::vector<Qx4DPoint> pts = {Qx4DPoint(0, 0, 0, 1), Qx4DPoint(2, 2, 0, 2),
                                  Qx4DPoint(3, 0, 1, 1), Qx4DPoint(8, 2, 2, 2)};
    const QxNurbsCurve c({0, 0, 0, 0, 1, 1, 1, 1}, 3, pts, false);
    const double t = 0.37;
    const double h = 1e-5;
    Qx3DPoint d1, d2, pm, p0, pp;
    ASSERT_TRUE(c.getDerivative3D(d1, t, 1));
    ASSERT_TRUE(c.getDerivative3D(d2, t, 2));
    c.getPosition3D(t - h, pm);
    c.getPosition3D(t, p0);
    c.getPosition3D(t + h, pp);
    expectNear(d1, (pp - pm) * (1 / (2 * h)), 1e-5);
    // The second difference is divided by h * h = 1e-10, which enlarges rounding errors greatly;
    // hence 1e-2 here against 1e-5 for the first derivative.
    expectNear(d2, (pp - 2.0 * p0 + pm) * (1 / (h * h)), 1e-2);
    Qx3DPoint zeroth;
    // Order 0 is allowed and gives the position itself.
    ASSERT_TRUE(c.getDerivative3D(zeroth, t, 0));
    expectNear(zeroth, p0);
    EXPECT_FALSE(c.getDerivative3D(d1, t, 4));
}

TEST(QxNurbsCurve, EmptyCurvesRefuseEveryEvaluation) {
    const QxNurbsCurve empty;
    Qx4DPoint h;
    Qx3DPoint p;
    double a, b;
    EXPECT_FALSE(empty.getParameterRange(a, b));
    EXPECT_FALSE(empty.getPosition(0.0, h));
    EXPECT_FALSE(empty.getPosition3D(0.0, p));
    // Order 0 is refused too, as an empty curve has no position to return.
    EXPECT_FALSE(empty.getDerivative(h, 0.0, 0));
    EXPECT_FALSE(empty.getDerivative3D(p, 0.0, 0));
    const QxBSplineCurve planar;
    Qx2DVector q;
    EXPECT_FALSE(planar.getPosition2D(0.0, q));
    EXPECT_FALSE(planar.getDerivative2D(q, 0.0, 0));
}

// Points at many parameters equal getPosition3D's one by one, bit for bit,
// and fail where it fails: runs inside one span, parameters on single and
// repeated knots, at and beyond the ends, near-zero weights, a closed curve,
// degrees 1 to 16 (the highest beyond the lanes), and an empty curve.
TEST(QxNurbsCurve, PointsAtManyParametersEqualSingleEvaluationsExactly) {
    // The weights cycle through 1, 1.3 and 1.6. zeroWeightAt picks one point to get the weight
    // 1e-12; -1 matches no index and leaves all weights ordinary.
    const auto weighted = [](int n, double zeroWeightAt) {
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < n; ++i) {
            const double w = i == zeroWeightAt ? 1e-12 : 1.0 + 0.3 * (i % 3);
            points.emplace_back(std::cos(i) * w, (std::sin(i * 1.3) + i) * w, 0.5 * i * w, w);
        }
        return points;
    };
    // Repeats the first and last value degree + 1 times and copies those between as they are,
    // repeats included. The number of points must then be the count of inner values plus degree +
    // 1: {0, 1, 2, 3, 4, 5} at degree 3 needs 4 + 4 = 8.
    const auto clamped = [](int degree, const std::vector<double>& inner) {
        std::vector<double> k(static_cast<std::size_t>(degree) + 1, inner.front());
        k.insert(k.end(), inner.begin() + 1, inner.end() - 1);
        k.insert(k.end(), static_cast<std::size_t>(degree) + 1, inner.back());
        return k;
    };
    struct Case {
        const char* name;
        QxNurbsCurve curve;
    };
    const std::vector<double> uneven{0, 0.5, 0.5, 1.75, 2, 2, 2, 3.5, 4};
    const Case cases[] = {
        {"cubic", QxNurbsCurve(clamped(3, {0, 1, 2, 3, 4, 5}), 3, weighted(8, -1), false)},
        {"repeated knots", QxNurbsCurve(clamped(3, uneven), 3, weighted(11, -1), false)},
        {"zero weights", QxNurbsCurve(clamped(2, {0, 1, 2, 3, 4}), 2, weighted(6, 2), false)},
        {"closed", QxNurbsCurve(range(13), 3, weighted(6, -1), true)},
        {"linear", QxNurbsCurve(clamped(1, {0, 1, 3, 4}), 1, weighted(4, -1), false)},
        {"quintic", QxNurbsCurve(clamped(5, {0, 1, 1.5, 3}), 5, weighted(8, -1), false)},
        {"degree 16", QxNurbsCurve(clamped(16, {0, 1, 2}), 16, weighted(18, -1), false)},
        {"empty", QxNurbsCurve()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double>& k = c.curve.getKnotVector();
        // Every knot, runs of ten inside each knot interval, the ends moved
        // outside, and a NaN among them.
        std::vector<double> ts;
        for (std::size_t i = 0; i < k.size(); ++i) {
            ts.push_back(k[i]);
            if (i + 1 < k.size()) {
                // Dividing by 11 keeps the ten parameters strictly inside the interval. Between
                // two equal knots they all fall on the knot, which gives a run of repeated
                // parameters.
                for (int m = 1; m <= 10; ++m)
                    ts.push_back(k[i] + m * (k[i + 1] - k[i]) / 11);
            }
        }
        if (!k.empty()) {
            // These insertions also break the rising order, so an evaluation that reuses the
            // previous span has to notice when the next parameter leaves it.
            ts.insert(ts.begin() + 3, k.front() - 0.7);
            ts.push_back(k.back() + 0.4);
            ts.insert(ts.begin() + 9, std::nan(""));
        } else {
            // An empty curve has no knots to derive parameters from, but the call still has to
            // report failure for each one.
            ts = {0.0, 0.25, 0.5, 0.75, 1.0};
        }
        std::vector<double> xyz(3 * ts.size(), -7.0);
        // A plain array is needed because std::vector<bool> packs its elements and cannot hand out
        // a bool pointer.
        std::unique_ptr<bool[]> found(new bool[ts.size()]);
        c.curve.getPositions3D(ts.data(), static_cast<int>(ts.size()), xyz.data(), found.get());
        for (std::size_t i = 0; i < ts.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "t = " << ts[i]);
            Qx3DPoint p;
            const bool ok = c.curve.getPosition3D(ts[i], p);
            // Success has to agree for each parameter; where both fail there is no point to
            // compare.
            ASSERT_EQ(found[i], ok);
            if (!ok) {
                continue;
            }
            // Compares the bits, not the values: == would accept 0.0 for -0.0.
            EXPECT_EQ(std::memcmp(&xyz[3 * i], &p.x, sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&xyz[3 * i + 1], &p.y, sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&xyz[3 * i + 2], &p.z, sizeof(double)), 0);
        }
    }
}

TEST(QxSeamShift, BackwardThenForwardRestoresTheCurve) {
    const auto pts = planarPoints(6);
    QxNurbsCurve c(range(13), 3, pts, true);
    // The argument 1 moves the seam one knot back, so point 5 becomes the first and each end of
    // the knots moves by 1. 0 moves it forward, and 2 is refused below.
    ASSERT_TRUE(shiftClosedCurveSeam(c, 1));
    EXPECT_EQ(c.getKnotVector().front(), -1.0);
    EXPECT_EQ(c.getKnotVector().back(), 11.0);
    EXPECT_TRUE(c.getControlPoints()[0] == pts[5]);
    Qx3DPoint shifted, original;
    // 6 lies inside the range both before and after the shift, so both curves must give the same
    // point there.
    c.getPosition3D(6.0, shifted);
    QxNurbsCurve(range(13), 3, pts, true).getPosition3D(6.0, original);
    expectNear(shifted, original);

    ASSERT_TRUE(shiftClosedCurveSeam(c, 0));
    EXPECT_EQ(c.getKnotVector(), range(13));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(c.getControlPoints()[i].x, pts[i].x);
    }

    EXPECT_FALSE(shiftClosedCurveSeam(c, 2));
    QxNurbsCurve open({0, 0, 0, 0, 1, 1, 1, 1}, 3, planarPoints(4), false);
    EXPECT_FALSE(shiftClosedCurveSeam(open, 1));
    // Too few knots: rejected, yet still flagged closed.
    QxNurbsCurve rejected(range(5), 3, pts, true);
    ASSERT_TRUE(rejected.isEmpty());
    EXPECT_FALSE(shiftClosedCurveSeam(rejected, 1));
    EXPECT_FALSE(shiftClosedCurveSeam(rejected, 0));
    EXPECT_TRUE(rejected.isEmpty());
}

TEST(QxCurveConversions, SegmentAndPlanarRoundTrip) {
    QxNurbsCurve c;
    // The segment becomes a curve of degree 1 on [0, 1], with t = 0.5 at its middle.
    segmentToNurbsCurve(Qx3DSegment(Qx3DPoint(1, 2, 3), Qx3DPoint(4, 5, 6)), c);
    EXPECT_EQ(c.getDegree(), 1);
    EXPECT_EQ(c.getKnotVector(), (std::vector<double>{0, 0, 1, 1}));
    Qx3DPoint mid;
    ASSERT_TRUE(c.getPosition3D(0.5, mid));
    expectNear(mid, Qx3DPoint(2.5, 3.5, 4.5));

    const QxNurbsCurve weighted({0, 0, 1, 1}, 1, {Qx4DPoint(2, 4, 6, 2), Qx4DPoint(0, 0, 7, 1)},
                                false);
    QxBSplineCurve planar;
    // The weight stays and z is dropped: (2, 4, 6, 2) becomes the planar point (1, 2).
    ASSERT_TRUE(nurbsCurveToPlanarCurve(weighted, planar));
    Qx2DVector q;
    ASSERT_TRUE(planar.getControlPoint2D(0, q));
    EXPECT_EQ(q, Qx2DVector(1, 2));
    QxNurbsCurve back;
    ASSERT_TRUE(planarCurveToNurbsCurve(planar, back));
    Qx3DPoint p;
    ASSERT_TRUE(back.getControlPoint3D(1, p));
    // The source point had z = 7; converting back gives z = 0, so the round trip keeps only x and
    // y.
    expectNear(p, Qx3DPoint(0, 0, 0));

    QxBSplineCurve untouched({0, 0, 1, 1}, {{0, 0, 1}, {1, 0, 1}}, 1, false);
    // Refused for an empty source, and the target keeps its degree 1.
    EXPECT_FALSE(nurbsCurveToPlanarCurve(QxNurbsCurve(), untouched));
    EXPECT_EQ(untouched.getDegree(), 1);
    EXPECT_FALSE(planarCurveToNurbsCurve(QxBSplineCurve(), c));
}

TEST(QxParameterRange, MapsKnotsAffinelyAndRefusesEmptyTargets) {
    std::vector<Qx4DPoint> pts = planarPoints(4);
    QxNurbsCurve c({2, 2, 2, 4, 6, 6, 6}, 2, pts, false);
    Qx3DPoint before;
    c.getPosition3D(5.0, before);
    // Each knot k becomes (k - 2) / 4, so 4 maps to 0.5. The parameter 5 maps to 0.75, where the
    // point must be unchanged.
    ASSERT_TRUE(normalizeCurveParameterRange(c, 0.0, 1.0));
    EXPECT_EQ(c.getKnotVector(), (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    Qx3DPoint after;
    c.getPosition3D(0.75, after);
    expectNear(before, after);
    // A target whose end is not above its start is refused, whether reversed or of zero length.
    EXPECT_FALSE(normalizeCurveParameterRange(c, 1.0, 0.0));
    EXPECT_FALSE(normalizeCurveParameterRange(c, 0.0, 0.0));
    QxNurbsCurve empty;
    EXPECT_FALSE(normalizeCurveParameterRange(empty, 0.0, 1.0));

    QxBSplineCurve planar({2, 2, 2, 4, 6, 6, 6}, {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 3, 1}}, 2,
                          false);
    ASSERT_TRUE(normalizeBSplineParameterRange(planar, 0.0, 1.0));
    EXPECT_EQ(planar.getKnotVector(), (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
}

} // namespace
