/*
 * Checks the curve metaball element and the biarc fitting against closed-form field values. At
 * softness 1 the field is the weight times (1 - d^2/R^2)^3 within radius R, d being the distance
 * to the curve, and 0 beyond. A newly constructed element evaluates to 0 until
 * rebuildApproximation has turned its curve into arcs and joint points, while copying and
 * assigning build these themselves. Entries with a negative arcIndex are separators among the
 * arcs, and loops that read arc data must skip them.
 */
#include "metaball/QxBiarcFitting.h"
#include "metaball/QxMetaCurveElement.h"
#include "nurbs/QxArcCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

QxNurbsCurve straightLine() {
    return QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {10, 0, 0, 1}}, false);
}

QxNurbsCurve fullCircle(double r) {
    QxNurbsCurve c;
    makeArcCurve(Qx3DPoint(r, 0, 0), c, Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1),
                 2.0 * std::numbers::pi);
    return c;
}

double cube(double v) {
    return v * v * v;
}

} // namespace

TEST(MetaCurveElement, StraightDegreeOneGivesTubeWithSphericalCaps) {
    const double radii[] = {1.0, 2.5};
    for (double r : radii) {
        QxMetaCurveElement e({r}, straightLine(), {255, 255, 255});
        e.rebuildApproximation();
        const QxMetaCurveApproximation& a = e.getApproximation();
        for (std::size_t i = 0; i < a.entryCount(); ++i) {
            if (a.arcIndex[i] >= 0) {
                EXPECT_TRUE(a.straight[i]);
            }
        }
        // At 0.7 r, q is 0.49 and the value 0.51^3 = 0.132651; at 1.2 r, q is 1.44 and the value
        // is cut to 0.
        for (double y : {0.0, 0.3 * r, 0.7 * r, -0.9 * r, 1.2 * r}) {
            const double q = y * y / (r * r);
            const double expected = q <= 1.0 ? cube(1.0 - q) : 0.0;
            EXPECT_NEAR(e.evaluate(5.0, y, 0.0), expected, 1e-9) << r << " " << y;
            // Beyond the end at x = 10 the value falls off as in a sphere; a negative y steps back
            // along the axis, where it is 1.
            EXPECT_NEAR(e.evaluate(10.0 + y, 0.0, 0.0), y >= 0 ? expected : 1.0, 1e-9);
            EXPECT_NEAR(e.evaluate(-std::fabs(y), 0.0, 0.0), expected, 1e-9);
        }
    }
}

TEST(MetaCurveElement, WeightAndSoftnessFollowTheCommonFormula) {
    QxMetaCurveElement e({2.0, -3.0, 0.7}, straightLine(), {0, 0, 0});
    e.rebuildApproximation();
    // Softness 0.7: value((d - R c (1 - k)) / (k R)) with c the surface ratio.
    const double d = 0.8;
    // Here u is about 0.3768 and the value about -1.895. At d = c R, u equals c for any softness k
    // above 0, so softness changes the slope but leaves the value at that distance alone.
    const double u = (d - 2.0 * 0.454202018947407 * 0.3) / (0.7 * 2.0);
    EXPECT_NEAR(e.evaluate(5.0, d, 0.0), -3.0 * cube(1.0 - u * u), 1e-9);
    // Softness 0 stays finite deep inside.
    QxMetaCurveElement hard({2.0, 1.0, -1.0}, straightLine(), {0, 0, 0});
    // -1 is clamped to 0, where the formula above would divide by zero.
    EXPECT_EQ(hard.getSoftness(), 0.0);
    hard.rebuildApproximation();
    EXPECT_TRUE(std::isfinite(hard.evaluate(5.0, 0.0, 0.0)));
}

TEST(MetaCurveElement, CircleFitsArcsOfItsRadius) {
    QxMetaCurveElement e({2.0}, fullCircle(5.0), {0, 0, 0});
    e.rebuildApproximation();
    const QxMetaCurveApproximation& a = e.getApproximation();
    ASSERT_GT(a.entryCount(), 8u);
    int arcs = 0;
    for (std::size_t i = 0; i < a.entryCount(); ++i) {
        if (a.arcIndex[i] < 0)
            continue;
        ++arcs;
        EXPECT_FALSE(a.straight[i]);
        EXPECT_NEAR(a.arcRadius[i], 5.0, 1e-3);
    }
    EXPECT_GE(arcs, 8);
    // The double knots of the circle's quarter points are joints on the circle.
    for (const Qx3DPoint& q : a.jointPoints)
        EXPECT_NEAR(std::hypot(q.x, q.y), 5.0, 1e-9);
    EXPECT_EQ(e.evaluate(0.0, 0.0, 0.0), 0.0);
    // On the circle, at any angle: the full weight; 1 off it: (1 - 1/4)^3.
    for (double angle : {0.1, 1.0, 2.5, 4.0, 6.0}) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        EXPECT_NEAR(e.evaluate(5.0 * c, 5.0 * s, 0.0), 1.0, 1e-4);
        // The bound is looser than on the circle, where the field is flat: at distance 1 the value
        // changes by about 0.84 per unit, so an arc error of 1e-3 already costs about 8e-4.
        EXPECT_NEAR(e.evaluate(6.0 * c, 6.0 * s, 0.0), cube(0.75), 1e-3);
        EXPECT_NEAR(e.evaluate(5.0 * c, 5.0 * s, 1.0), cube(0.75), 1e-3);
    }
}

TEST(MetaCurveElement, CornerSplitsTheCurveAndBecomesAJointPoint) {
    // Quadratic with a double interior knot: a corner at (5, 0, 0).
    const QxNurbsCurve curve(
        {0, 0, 0, 1, 1, 2, 2, 2}, 2,
        {{0, 0, 0, 1}, {2, 2, 0, 1}, {5, 0, 0, 1}, {8, 2, 0, 1}, {10, 0, 0, 1}}, false);
    QxMetaCurveElement e({1.0}, curve, {0, 0, 0});
    e.rebuildApproximation();
    const QxMetaCurveApproximation& a = e.getApproximation();
    int separators = 0;
    for (std::int32_t index : a.arcIndex)
        separators += index < 0 ? 1 : 0;
    EXPECT_EQ(separators, 2);
    bool cornerJoint = false;
    for (const Qx3DPoint& q : a.jointPoints)
        cornerJoint = cornerJoint || q == Qx3DPoint(5, 0, 0);
    EXPECT_TRUE(cornerJoint);
    // The nearest curve point is the corner itself, 0.5 away, so q is 0.25. Neither piece has a
    // perpendicular foot for this point; the joint point supplies the distance.
    EXPECT_NEAR(e.evaluate(5.0, -0.5, 0.0), cube(0.75), 1e-9);
}

TEST(MetaCurveElement, BoxIsControlPointBoxWidenedByOneAndAHalfRadii) {
    QxMetaCurveElement e({2.0}, straightLine(), {0, 0, 0});
    double mx, my, mz, nx, ny, nz;
    // The maximum corner comes out before the minimum. Nothing was rebuilt here, so the bounds do
    // not wait for the approximation: 10 + 1.5 * 2 = 13.
    ASSERT_TRUE(e.getFieldBounds(mx, my, mz, nx, ny, nz));
    EXPECT_DOUBLE_EQ(mx, 13.0);
    EXPECT_DOUBLE_EQ(my, 3.0);
    EXPECT_DOUBLE_EQ(mz, 3.0);
    EXPECT_DOUBLE_EQ(nx, -3.0);
    EXPECT_DOUBLE_EQ(ny, -3.0);
    EXPECT_DOUBLE_EQ(nz, -3.0);
}

TEST(MetaCurveElement, NeverRebuiltContributesNothingAndCopiesRebuild) {
    QxMetaCurveElement e({2.0}, fullCircle(5.0), {0, 0, 0});
    for (double x : {-5.0, 0.0, 5.0, 6.0})
        EXPECT_EQ(e.evaluate(x, 0.0, 0.0), 0.0);
    const QxMetaCurveElement copy(e);
    EXPECT_NEAR(copy.evaluate(5.0, 0.0, 0.0), 1.0, 1e-4);
    QxMetaCurveElement assigned({1.0, 2.0, 0.5}, straightLine(), {0, 0, 0});
    // The target starts with another curve, radius 1 and weight 2, so leftovers would show in the
    // checks below.
    assigned = e;
    EXPECT_NEAR(assigned.evaluate(5.0, 0.0, 0.0), 1.0, 1e-4);
    EXPECT_EQ(assigned.getRadius(), 2.0);
}

TEST(MetaCurveElement, ConstructorLimits) {
    QxMetaCurveElement e({0.0, 1.0, 3.0}, straightLine(), {1, 2, 3});
    EXPECT_EQ(e.getRadius(), 5e-05);
    EXPECT_EQ(e.getSoftness(), 1.0);
    // NaN has to end at the lower limits. It fails every ordered comparison, so the way a clamp is
    // written decides whether it gets through.
    QxMetaCurveElement n({std::nan(""), 1.0, std::nan("")}, straightLine(), {1, 2, 3});
    EXPECT_EQ(n.getRadius(), 5e-05);
    EXPECT_EQ(n.getSoftness(), 0.0);
    EXPECT_EQ(e.red, 1.0f);
    EXPECT_EQ(e.blue, 3.0f);
}

TEST(MetaCurveElement, EmptyCurveIsSafe) {
    QxMetaCurveElement e({1.0}, QxNurbsCurve(), {0, 0, 0});
    e.rebuildApproximation();
    EXPECT_EQ(e.getApproximation().entryCount(), 0u);
    EXPECT_TRUE(e.getApproximation().jointPoints.empty());
    EXPECT_EQ(e.evaluate(0.0, 0.0, 0.0), 0.0);
    double x = 7, y = 7, z = 7;
    EXPECT_FALSE(e.getCentre(x, y, z));
    EXPECT_EQ(x, 7.0);
    const QxMetaCurveElement copy(e);
    EXPECT_EQ(copy.evaluate(0.0, 0.0, 0.0), 0.0);
}

TEST(MetaCurveBiarc, PairMeetsWithCommonTangentAndFitsASampledCircle) {
    // Quarter circle of radius 5 between (5,0,0) and (0,5,0).
    const Qx3DPoint p0(5, 0, 0), t0(0, 1, 0), p1(0, 5, 0), t1(-1, 0, 0);
    std::array<Qx3DPoint, 4> samples;
    for (int m = 0; m < 4; ++m) {
        // The samples sit at 18, 36, 54 and 72 degrees, dividing the quarter circle into fifths.
        const double angle = (m + 1) * 0.2 * std::numbers::pi / 2;
        samples[m] = Qx3DPoint(5 * std::cos(angle), 5 * std::sin(angle), 0);
    }
    const QxBiarcResidual residual(p0, t0, p1, t1, samples);
    double alpha = 0.5 * residual.alphaMax();
    solveLeastSquares1D(alpha, residual);
    std::vector<double> out(4);
    residual.evaluate(out, {alpha});
    for (double r : out)
        EXPECT_LT(r, 1e-3);
    QxBiarcArc a, b;
    residual.makeArcs(alpha, a, b);
    EXPECT_TRUE(a.end == b.start);
    // The line from control to end is the tangent leaving a, and the line from start to control
    // the one entering b; a dot product of 1 means no kink.
    const Qx3DPoint ta = (a.end - a.control).normalized();
    const Qx3DPoint tb = (b.control - b.start).normalized();
    EXPECT_NEAR(Qx3DPoint::dot(ta, tb), 1.0, 1e-9);
}

TEST(MetaCurveBiarc, StraightArcDistanceUsesEndsBesideTheSegment) {
    const QxBiarcArc arc{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_TRUE(isStraightBiarcArc(arc));
    EXPECT_NEAR(biarcArcDistance(arc, {1, 0, 0}), 0.0, 1e-12);
    // Off the line the distance goes to the nearer end, not to the foot of the perpendicular:
    // sqrt(1 + 9) here rather than 3.
    EXPECT_NEAR(biarcArcDistance(arc, {1, 3, 0}), std::sqrt(10.0), 1e-12);
    EXPECT_NEAR(biarcArcDistance(arc, {5, 0, 0}), 3.0, 1e-12);
    EXPECT_TRUE(fitBiarcs(QxNurbsCurve()).empty());
    // Degree 1 over 10 units: 2 samples per span, 1 span -> 2 intervals, 4 arcs.
    EXPECT_EQ(fitBiarcs(straightLine()).size(), 4u);
}
