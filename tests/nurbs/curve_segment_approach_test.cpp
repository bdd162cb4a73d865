/*
 * Tests the search for the curve parameter t and the segment parameter s at which a NURBS curve
 * and a segment come closest. Crossings are built from a known curve point, so the right s and t
 * are known in advance; other cases put the nearest place at an end of the curve or of the
 * segment. QxCurveSegmentDistance, which gives the squared distance from a curve point to the
 * segment, is tested alone and also used to confirm the crossings.
 */
#include "geometry/Qx3DSegment.h"
#include "nurbs/QxCurveSegmentApproach.h"
#include "nurbs/QxNurbsCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Lies in the plane z = 0, which later tests rely on: a point moved off the curve along z still
// has its nearest curve point straight below it.
QxNurbsCurve wave() {
    return QxNurbsCurve(
        {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3,
        {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, -1, 0, 1}, {3, 2, 0, 1}, {4, -1, 0, 1}, {5, 1, 0, 1}},
        false);
}

QxNurbsCurve polyline() {
    return QxNurbsCurve({0, 0, 1, 2, 3, 3}, 1,
                        {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 1}, {3, 1, 0, 1}}, false);
}

// Thirteen knots for six points of a closed cubic give the range [3, 9], so t = 6.4 is well
// inside.
QxNurbsCurve closedLoop() {
    return QxNurbsCurve(
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3,
        {{2, 0, 0, 1}, {1, 2, 0, 1}, {-1, 2, 0, 1}, {-2, 0, 0, 1}, {-1, -2, 0, 1}, {1, -2, 0, 1}},
        true);
}

struct CrossingCase {
    std::string name;
    QxNurbsCurve curve;
    double t; // where the segment pierces the curve
    // Distances along z from the curve point down to the segment's start and up to its end; their
    // ratio fixes the expected s.
    double below;
    double above;
};

// GoogleTest calls this to print a parameter in messages; without it the raw bytes of the case
// would appear.
void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.name;
}

class CurveSegmentCrossingTest : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(CurveSegmentCrossingTest, FindsTheCrossing) {
    const CrossingCase& c = GetParam();
    Qx3DPoint at;
    ASSERT_TRUE(c.curve.getPosition3D(c.t, at));
    // A segment along z through the curve point, slightly tilted.
    const Qx3DSegment segment(at + Qx3DPoint(0.01 * c.below, 0, -c.below),
                              at + Qx3DPoint(-0.01 * c.above, 0, c.above));
    // Start outside [0, 1], so an output that is never written fails the checks below.
    double s = -1.0;
    double t = -1.0;
    ASSERT_TRUE(closestCurveParametersToSegment(s, t, segment, c.curve));
    EXPECT_NEAR(t, c.t, 1e-5);
    // Both segment ends lie on one line through the curve point, so s is the share of the length
    // below it: 1 / (1 + 3) = 0.25 for CubicInterior.
    EXPECT_NEAR(s, c.below / (c.below + c.above), 1e-6);
    QxCurveSegmentDistance f(c.curve, segment);
    // The value is a squared distance, so 1e-10 allows a gap of 1e-5.
    EXPECT_LT(f.evaluate(t), 1e-10);
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Curves, CurveSegmentCrossingTest,
                         ::testing::Values(CrossingCase{"CubicInterior", wave(), 1.37, 1.0, 3.0},
                                           CrossingCase{"CubicNearStart", wave(), 0.05, 2.0, 2.0},
                                           CrossingCase{"PolylineSpan", polyline(), 1.3, 1.0, 1.0},
                                           CrossingCase{"ClosedLoop", closedLoop(), 6.4, 0.5, 2.0}),
                         [](const auto& info) { return info.param.name; });

TEST(QxCurveSegmentApproach, WithoutAnInteriorMinimumTheNearerEndIsTaken) {
    // An arch over a segment below it: the distance rises to the middle, so
    // the samples have no interior minimum. The chosen numbers make the two
    // end distances exact, so that their tie is a true tie.
    const QxNurbsCurve arch({0, 0, 0, 1, 1, 1}, 2, {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, 0, 0, 1}},
                            false);
    struct Case {
        const char* name;
        Qx3DSegment segment;
        double t;
    };
    const std::vector<Case> cases{
        {"tie takes the start", Qx3DSegment({-3, -5, 0}, {5, -5, 0}), 0.0},
        {"end nearer", Qx3DSegment({-3, -5, 0}, {5, -4.5, 0}), 1.0},
        {"start nearer", Qx3DSegment({-3, -4.5, 0}, {5, -5, 0}), 0.0},
    };
    for (const Case& c : cases) {
        double s = -1.0;
        double t = -1.0;
        ASSERT_TRUE(closestCurveParametersToSegment(s, t, c.segment, arch)) << c.name;
        // Compared exactly, because an end of the range has to be returned as it is, not
        // approached by refinement.
        EXPECT_EQ(t, c.t) << c.name;
        Qx3DPoint end;
        ASSERT_TRUE(arch.getPosition3D(c.t, end));
        const Qx3DPoint ab = c.segment.getEnd() - c.segment.getStart();
        // The projection of the curve's end onto the segment. For the tie, (3, 5, 0) · (8, 0, 0) /
        // 64 = 24 / 64 = 0.375.
        EXPECT_NEAR(s, Qx3DPoint::dot(end - c.segment.getStart(), ab) / ab.squaredLength(), 1e-9)
            << c.name;
    }
}

TEST(QxCurveSegmentApproach, ASegmentEndNearestTheCurveGivesZeroOrOne) {
    const QxNurbsCurve curve = wave();
    double s = -1.0, t = -1.0;
    // The segment runs away from the curve's plane, from z = 1 to z = 9, so its start is nearest
    // and s is held at exactly 0. The second one approaches from below and is held at 1.
    ASSERT_TRUE(
        closestCurveParametersToSegment(s, t, Qx3DSegment({2, 0.5, 1}, {2, 0.5, 9}), curve));
    EXPECT_EQ(s, 0.0);
    ASSERT_TRUE(
        closestCurveParametersToSegment(s, t, Qx3DSegment({2, 0.5, -9}, {2, 0.5, -1}), curve));
    EXPECT_EQ(s, 1.0);
}

TEST(QxCurveSegmentApproach, DistanceFunctionMeasuresToTheSegment) {
    const QxNurbsCurve line({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {10, 0, 0, 1}}, false);
    const Qx3DSegment segment({2, 1, 0}, {6, 1, 0});
    QxCurveSegmentDistance f(line, segment);
    struct Case {
        double t;
        double squared;
        double s;
    };
    // Curve point (10t, 0, 0): before, over and beyond the segment.
    for (const Case& c : {Case{0.0, 5.0, 0.0}, Case{0.4, 1.0, 0.5}, Case{0.9, 10.0, 1.0}}) {
        // At t = 0 the nearest segment point is its start (2, 1, 0), giving 4 + 1 = 5. At 0.4 the
        // point (4, 0, 0) is below the middle, giving 1. At 0.9 the end (6, 1, 0) is nearest,
        // giving 9 + 1 = 10.
        EXPECT_NEAR(f.evaluate(c.t), c.squared, 1e-12) << c.t;
        EXPECT_NEAR(f.segmentParameter({10.0 * c.t, 0, 0}), c.s, 1e-12) << c.t;
    }
}

TEST(QxCurveSegmentApproach, DegenerateInputs) {
    double s = 7.0, t = 7.0;
    EXPECT_FALSE(
        closestCurveParametersToSegment(s, t, Qx3DSegment({0, 0, 0}, {1, 0, 0}), QxNurbsCurve()));
    // An empty curve is refused and both outputs keep their old values.
    EXPECT_EQ(s, 7.0);
    EXPECT_EQ(t, 7.0);

    // A zero-length segment is a point: no division by its length.
    const QxNurbsCurve curve = wave();
    Qx3DPoint on;
    ASSERT_TRUE(curve.getPosition3D(2.2, on));
    // Lifted off the plane of the curve by 0.3, so the nearest curve point is still the one at
    // 2.2.
    const Qx3DPoint p = on + Qx3DPoint(0, 0, 0.3);
    ASSERT_TRUE(closestCurveParametersToSegment(s, t, Qx3DSegment(p, p), curve));
    EXPECT_EQ(s, 0.0);
    EXPECT_NEAR(t, 2.2, 1e-5);
}

} // namespace
