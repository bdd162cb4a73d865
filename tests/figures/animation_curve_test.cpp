/*
 * Tests curves that map time to a value, with time in x, value in y and a weight in z of their
 * control points. Reading a value takes two steps: a lookup turns the time into a curve parameter
 * u, then the curve is evaluated at u. Setting a key also takes u, so the tests look the time up
 * first and check the new value, the end keys and the order of times afterwards.
 */
#include "figures/groups/QxAnimationCurve.h"

#include "nurbs/QxBSplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Looks up the curve parameter for the time, then reads y there. Both checks are non-fatal, so
// after a failed lookup the position is still read at whatever u holds.
double valueAt(const QxBSplineCurve& curve, float time) {
    double u = 0.0;
    Qx2DVector p;
    EXPECT_TRUE(evaluateAnimationCurve(curve, u, time)) << "time " << time;
    EXPECT_TRUE(curve.getPosition2D(u, p));
    return p.y;
}

void expectTimesMonotonic(const QxBSplineCurve& curve) {
    const auto& points = curve.getControlPoints();
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Dividing by the weight z gives the actual time. Equal neighbours pass, and 1e-12 absorbs
        // rounding.
        EXPECT_LE(points[i - 1].x / points[i - 1].z, points[i].x / points[i].z + 1e-12) << i;
    }
}

TEST(AnimationCurve, ConstantCurveHoldsItsValueEverywhereIncludingClampedEnds) {
    QxBSplineCurve curve;
    makeConstantAnimationCurve(curve, 0.7);
    for (float t : {0.0f, 1e-7f, 0.25f, 0.5f, 0.9999999f, 1.0f}) {
        EXPECT_NEAR(valueAt(curve, t), 0.7, 1e-9) << t;
    }
}

TEST(AnimationCurve, ParameterFoundWhereTimeMatches) {
    // Uneven times: u and time differ, the search must find time, not u.
    QxBSplineCurve curve({0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 1}, {0.6, 1, 1}, {0.9, 2, 1}, {1, 3, 1}},
                         3, false);
    // At u = 0.5 this curve is at time 0.225 + 0.3375 + 0.125 = 0.6875, so handing back the time
    // itself as u would fail the check below.
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
        double u = -1.0;
        ASSERT_TRUE(findParameterAtTime(curve, u, t));
        Qx2DVector p;
        ASSERT_TRUE(curve.getPosition2D(u, p));
        EXPECT_NEAR(p.x, t, 1e-6);
    }
}

TEST(AnimationCurve, TimeOutsideTheCurveFails) {
    // The curve covers the times 0.2 to 0.5, so 0.9 lies after its end and 0.1 before its start.
    QxBSplineCurve curve({0, 0, 0, 0, 1, 1, 1, 1},
                         {{0.2, 1, 1}, {0.3, 1, 1}, {0.4, 1, 1}, {0.5, 1, 1}}, 3, false);
    double u = 42.0;
    EXPECT_FALSE(findParameterAtTime(curve, u, 0.9f));
    EXPECT_FALSE(findParameterAtTime(curve, u, 0.1f));
    // A failed search must leave the caller's u as it was.
    EXPECT_EQ(u, 42.0);
    Qx2DVector p;
    EXPECT_FALSE(getValueAtTime(curve, 0.9f, p));
    EXPECT_TRUE(getValueAtTime(curve, 0.3f, p));
    EXPECT_NEAR(p.y, 1.0, 1e-9);
}

struct KeyCase {
    const char* label;
    float time;
    double value;
};

// A new key takes its value and the end keys keep theirs.
TEST(AnimationCurve, NewKeyOnConstantCurve) {
    // The last case writes the value the curve already has at that time.
    const KeyCase cases[] = {
        {"middle", 0.5f, 0.9}, {"early", 0.1f, -2.0}, {"late", 0.93f, 5.0}, {"same", 0.4f, 0.7}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        QxBSplineCurve curve;
        makeConstantAnimationCurve(curve, 0.7);
        double u = 0.0;
        ASSERT_TRUE(evaluateAnimationCurve(curve, u, c.time));
        ASSERT_TRUE(setAnimationKey(curve, u, c.value));
        EXPECT_EQ(curve.getDegree(), 3);
        EXPECT_NEAR(valueAt(curve, c.time), c.value, 1e-6);
        EXPECT_NEAR(valueAt(curve, 0.0f), 0.7, 1e-5);
        EXPECT_NEAR(valueAt(curve, 1.0f), 0.7, 1e-5);
        expectTimesMonotonic(curve);
    }
}

TEST(AnimationCurve, KeysAccumulateAndExistingKeysMove) {
    QxBSplineCurve curve;
    makeConstantAnimationCurve(curve, 0.0);
    const float times[] = {0.2f, 0.5f, 0.8f};
    const double values[] = {1.0, -1.0, 2.0};
    for (int i = 0; i < 3; ++i) {
        double u = 0.0;
        // A key just added can reshape the curve, so u is looked up afresh for the next one.
        ASSERT_TRUE(evaluateAnimationCurve(curve, u, times[i]));
        ASSERT_TRUE(setAnimationKey(curve, u, values[i]));
    }
    // Values are read back once all three keys are in, so a later key that disturbs an earlier one
    // shows up.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(valueAt(curve, times[i]), values[i], 1e-6) << i;
    }
    // Moving the middle key again keeps its neighbours.
    double u = 0.0;
    ASSERT_TRUE(evaluateAnimationCurve(curve, u, 0.5f));
    const std::size_t knotsBefore = curve.getKnotCount();
    ASSERT_TRUE(setAnimationKey(curve, u, 3.0));
    // An unchanged knot count shows that the existing key was moved and no second one was inserted
    // at the same time.
    EXPECT_EQ(curve.getKnotCount(), knotsBefore);
    EXPECT_NEAR(valueAt(curve, 0.5f), 3.0, 1e-6);
    EXPECT_NEAR(valueAt(curve, 0.2f), 1.0, 1e-6);
    EXPECT_NEAR(valueAt(curve, 0.8f), 2.0, 1e-6);
    EXPECT_NEAR(valueAt(curve, 0.0f), 0.0, 1e-5);
    EXPECT_NEAR(valueAt(curve, 1.0f), 0.0, 1e-5);
    // And an end key.
    ASSERT_TRUE(evaluateAnimationCurve(curve, u, 1.0f));
    ASSERT_TRUE(setAnimationKey(curve, 1.0, 4.0));
    EXPECT_NEAR(valueAt(curve, 1.0f), 4.0, 1e-5);
    EXPECT_NEAR(valueAt(curve, 0.8f), 2.0, 1e-6);
    expectTimesMonotonic(curve);
}

TEST(AnimationCurve, KeyOnCurveWhoseTimeIsNotItsParameter) {
    QxBSplineCurve curve({0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 1}, {0.6, 1, 1}, {0.9, 2, 1}, {1, 3, 1}},
                         3, false);
    const double before = valueAt(curve, 0.2f);
    double u = 0.0;
    ASSERT_TRUE(evaluateAnimationCurve(curve, u, 0.7f));
    ASSERT_TRUE(setAnimationKey(curve, u, -1.0));
    EXPECT_NEAR(valueAt(curve, 0.7f), -1.0, 1e-6);
    EXPECT_NEAR(valueAt(curve, 0.0f), 0.0, 1e-5);
    EXPECT_NEAR(valueAt(curve, 1.0f), 3.0, 1e-5);
    EXPECT_NE(valueAt(curve, 0.2f), before); // the span was rebuilt through the key
    expectTimesMonotonic(curve);
}

TEST(AnimationCurve, NewKeyNeedsACubic) {
    QxBSplineCurve quadratic({0, 0, 0, 1, 1, 1}, {{0, 1, 1}, {0.5, 1, 1}, {1, 1, 1}}, 2, false);
    // Kept as a copy, so a refused call that still altered the knots would be noticed.
    const auto knots = quadratic.getKnotVector();
    EXPECT_FALSE(setAnimationKey(quadratic, 0.5, 2.0));
    EXPECT_EQ(quadratic.getKnotVector(), knots);
    // Moving an end key needs no rebuilt span.
    EXPECT_TRUE(setAnimationKey(quadratic, 0.0, 2.0));
    Qx2DVector p;
    ASSERT_TRUE(quadratic.getPosition2D(0.0, p));
    EXPECT_NEAR(p.y, 2.0, 1e-9);
}

TEST(AnimationCurve, EmptyCurveIsRefused) {
    QxBSplineCurve empty;
    double u = 0.0;
    EXPECT_FALSE(findParameterAtTime(empty, u, 0.5f));
    EXPECT_FALSE(setAnimationKey(empty, 0.5, 1.0));
}

} // namespace
