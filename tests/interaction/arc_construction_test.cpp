// Arcs from clicked points and the shapes built from them.

#include "interaction/QxArcConstruction.h"

#include "geometry/QxPointList.h"
#include "tests/interaction/interaction_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using interaction_test::expectPoint;

// Joins the two halves of the tests: the result of the three-point construction becomes a frame,
// whose pointAt(angle) can then be compared with the clicked points. The end angle is left out,
// because a frame describes the circle and the start, not how far the arc goes.
QxArcFrame frameOf(const QxArcThroughPoints& arc) {
    return {arc.centre, arc.radius, arc.startDirection, arc.normal};
}

} // namespace

TEST(ArcConstruction, ThreePointsGiveCentreNormalAndSweep) {
    struct Case {
        Qx3DPoint p0, p1, p2;
        Qx3DPoint centre;
        double radius;
        Qx3DPoint normal;
        float endAngle;
    };
    // The sweep is 360 degrees less twice the corner at P1: 90 gives 180, 45 gives 270 and 135
    // gives 90. The normal is the side from which the way P0, P1, P2 runs anticlockwise, so the
    // angles stay positive.
    const Case cases[] = {
        // A right angle at P1: the half circle through it.
        {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, 0, 0}, 1.0, {0, 0, -1}, 180.0f},
        // An acute corner at P1: the longer way round.
        {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 0}, 1.0, {0, 0, 1}, 270.0f},
        // An obtuse corner: the shorter way, here in the YZ plane.
        {{0, 1, 0}, {0, M_SQRT1_2, M_SQRT1_2}, {0, 0, 1}, {0, 0, 0}, 1.0, {1, 0, 0}, 90.0f},
    };
    for (const Case& c : cases) {
        QxArcThroughPoints arc;
        ASSERT_TRUE(arcThroughThreePoints(c.p0, c.p1, c.p2, arc));
        expectPoint(arc.centre, c.centre);
        EXPECT_NEAR(arc.radius, c.radius, 1e-9);
        expectPoint(arc.normal, c.normal);
        EXPECT_NEAR(arc.endAngle, c.endAngle, 1e-4);
        // The arc starts at P0, passes P1 and ends at P2.
        const QxArcFrame frame = frameOf(arc);
        expectPoint(frame.pointAt(0), c.p0);
        // The construction gives the end angle in degrees, while pointAt takes radians.
        expectPoint(frame.pointAt(arc.endAngle * M_PI / 180.0), c.p2);
        bool passesP1 = false;
        // Walks the arc in 3600 steps to find P1. The largest sweep of 270 degrees makes steps of
        // 0.075 degrees, about 0.0013 on a unit circle, so a tolerance of 2e-3 cannot step over
        // the point.
        for (int i = 0; i <= 3600 && !passesP1; ++i) {
            passesP1 = frame.pointAt(arc.endAngle * i / 3600.0 * M_PI / 180.0).equals(c.p1, 2e-3);
        }
        EXPECT_TRUE(passesP1);
    }
}

TEST(ArcConstruction, CoincidentOrCollinearPointsAreRefused) {
    QxArcThroughPoints arc;
    // A marker value: a refused construction must leave the caller's arc as it was.
    arc.radius = 7;
    EXPECT_FALSE(arcThroughThreePoints({1, 1, 1}, {1, 1, 1}, {2, 0, 0}, arc));
    EXPECT_FALSE(arcThroughThreePoints({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, arc));
    EXPECT_FALSE(arcThroughThreePoints({0, 0, 0}, {1, 1, 1}, {3, 3, 3}, arc));
    EXPECT_EQ(arc.radius, 7);
}

TEST(ArcConstruction, CentreModeEndTurnsTowardsTheThirdPoint) {
    // Centre (0,0,0), second point (2,0,0), third (0,-3,0).
    Qx3DPoint normal{9, 9, 9};
    float end = -1.0f;
    // The normal follows the cross product of the start direction and the offset: (1,0,0) x
    // (0,-3,0) points to -Z. The offset's length of 3 has no influence on the angle.
    ASSERT_TRUE(arcEndTowards({1, 0, 0}, {0, -3, 0}, normal, end));
    expectPoint(normal, {0, 0, -1});
    EXPECT_FLOAT_EQ(end, 90.0f);
    // Beyond 90 degrees the angle still stays below 180, the normal flips sides.
    ASSERT_TRUE(arcEndTowards({1, 0, 0}, {-1, 1, 0}, normal, end));
    expectPoint(normal, {0, 0, 1});
    EXPECT_NEAR(end, 135.0f, 1e-4);
    // On the start line (either side) or on the centre: refused, untouched.
    EXPECT_FALSE(arcEndTowards({1, 0, 0}, {-4, 0, 0}, normal, end));
    EXPECT_FALSE(arcEndTowards({1, 0, 0}, {0, 0, 0}, normal, end));
    expectPoint(normal, {0, 0, 1});
    EXPECT_NEAR(end, 135.0f, 1e-4);
}

TEST(ArcConstruction, SweepIsClampedToOneTurn) {
    struct Case {
        float start, end;
        float clampedEnd;
        double sweep;
    };
    // The end is cut to one turn from the start, and the direction is kept: 10 to 500 is 490, cut
    // to 360, so the end is 370. From 30 to -400 is -430, cut to -360, so the end is -330.
    const Case cases[] = {
        {10, 500, 370, 360}, {0, 360, 360, 360}, {0, -360, -360, -360},
        {30, -400, -330, -360}, {0, 90, 90, 90}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        float end = c.end;
        // The end angle is passed by reference and corrected in place, while the sweep comes back
        // as the return value.
        EXPECT_DOUBLE_EQ(clampArcSweep(c.start, end), c.sweep);
        EXPECT_FLOAT_EQ(end, c.clampedEnd);
    }
}

TEST(ArcConstruction, ArcShapeStartsAtTheStartAngle) {
    const QxArcFrame frame{{1, 2, 3}, 2.0, {0, 1, 0}, {1, 0, 0}};
    // Angles go in as degrees, the second one being the sweep and not the end angle. Its sign
    // survives: -180 becomes -pi about an unchanged normal.
    const QxArc arc = makeArcShape(frame, 90, -180);
    expectPoint(arc.getCentre(), {1, 2, 3});
    expectPoint(arc.getNormal(), {1, 0, 0});
    // n x d = (0, 0, 1): 90 degrees from +Y about +X.
    expectPoint(arc.getStartVector(), {0, 0, 2});
    EXPECT_NEAR(arc.getAngle(), -M_PI, 1e-12);
}

TEST(ArcConstruction, PolylineDivisionsHaveAFloor) {
    struct Case {
        double sweep;
        int divisions;
        int segments;
    };
    // A single division is too few for an arc: it is raised to 3 for 360 degrees and to 2 for 90.
    // A request for 5 is above the floor and stays.
    const Case cases[] = {{360, 1, 3}, {90, 1, 2}, {90, 5, 5}, {-360, 1, 2}};
    const QxArcFrame frame{{0, 0, 0}, 1.0, {1, 0, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        const auto list = makeArcPolyline(frame, 10, c.sweep, c.divisions);
        EXPECT_EQ(list->getSegmentCount(), c.segments) << c.sweep << " " << c.divisions;
        std::vector<Qx3DSegment> segments;
        std::vector<std::uint8_t> attributes;
        list->getSegments(segments, attributes);
        // Stops the case here on a wrong count, as the loop below indexes the segments by the
        // expected number.
        ASSERT_EQ(static_cast<int>(segments.size()), c.segments);
        // The step divides the sweep by the segments really built: 90 degrees in 2 segments from
        // 10 gives corners at 10, 55 and 100.
        const double step = c.sweep / c.segments * M_PI / 180.0;
        const double start = 10 * M_PI / 180.0;
        for (int i = 0; i < c.segments; ++i) {
            expectPoint(segments[i].getStart(), frame.pointAt(start + i * step));
            expectPoint(segments[i].getEnd(), frame.pointAt(start + (i + 1) * step));
        }
    }
}

TEST(ArcConstruction, EmptyArcBuildsNoSegments) {
    const QxArcFrame frame{{0, 0, 0}, 1.0, {1, 0, 0}, {0, 0, 1}};
    // A sweep of zero wins over the 10 divisions asked for; a list is still returned, but an empty
    // one.
    EXPECT_EQ(makeArcPolyline(frame, 0, 0, 10)->getSegmentCount(), 0);
}
