/*
 * Checks queries on points, segments, planes and triangles, in space and in the plane, against
 * values worked out by hand. Most tests run a table of named cases through one or two related
 * functions, so that their different tolerances and end rules show side by side on the same input.
 * Outputs are usually preset to a value that no case expects; after a refusal they must still hold
 * it, which makes "writes nothing on failure" part of the tested contract. Some functions do write
 * on a false result, and their tables say so. Each test builds its own inputs and shares only
 * constants, so the order of the tests does not matter.
 */
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Preset for output points. No case has this point as its expected result, so finding it
// afterwards means that the call did not write.
const Qx3DPoint sentinel(-99, -99, -99);

using geometry_test::expectPoint;

// Compares end by end, so a segment with the right ends in the wrong order fails. Several cases
// below rely on this to pin down the direction of a result.
void expectSegment(const Qx3DSegment& actual, const Qx3DPoint& start, const Qx3DPoint& end,
                   double tolerance = 1e-12) {
    expectPoint(actual.getStart(), start, tolerance);
    expectPoint(actual.getEnd(), end, tolerance);
}

// Tolerance 0 asks for the exact preset, since even a tiny change would mean that the output was
// written.
void expectUntouched(const Qx3DPoint& p) {
    expectPoint(p, sentinel, 0.0);
}

// ---- Segments, lines and points -------------------------------------------

TEST(GeometricQueriesAngle, UnsignedAngleWithZeroVectorsRejected) {
    struct Case {
        const char* name;
        Qx3DPoint a, b;
        bool ok;
        // Read only when ok is true; a refused case must leave the caller's value alone instead.
        double angle;
    };
    const Case cases[] = {
        {"opposite", {1, 0, 0}, {-1, 0, 0}, true, std::numbers::pi},
        {"perpendicular, different lengths", {1, 0, 0}, {0, 2, 0}, true, std::numbers::pi / 2},
        {"45 degrees", {1, 1, 0}, {3, 0, 0}, true, std::numbers::pi / 4},
        // Rounding puts the cosine just above 1 here; it must clamp, not NaN.
        {"parallel", {0.1, 0.38, 0.3}, {0.3, 1.14, 0.9}, true, 0.0},
        {"anti-parallel", {-0.1, -0.38, -0.3}, {0.3, 1.14, 0.9}, true, std::numbers::pi},
        {"b zero", {1, 0, 0}, {0, 0, 0}, false, 0},
        {"a below the point equality", {5e-8, 0, 0}, {1, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unsigned angle cannot be negative, so -1 is distinguishable from every valid result,
        // including the 0 of parallel vectors.
        double angle = -1.0;
        EXPECT_EQ(angleBetween(c.a, c.b, angle), c.ok);
        // The tolerance is wide because an angle taken from a cosine near 1 or -1 magnifies
        // rounding: an error of 1e-16 in the cosine is already about 1.5e-8 in the angle.
        EXPECT_NEAR(angle, c.ok ? c.angle : -1.0, 1e-7);
    }
}

// Both functions treat the segment as an infinite line, so the foot may lie outside its ends. For
// (1, 3, 4) the offset from the x axis is (0, 3, 4), hence distance 5 and foot (1, 0, 0).
TEST(GeometricQueriesLines, DistanceAndFootOnTheInfiniteLine) {
    const Qx3DSegment segment({0, 0, 0}, {4, 0, 0});
    struct Case {
        Qx3DPoint p;
        double distance;
        Qx3DPoint foot;
    };
    const Case cases[] = {
        {{1, 3, 4}, 5, {1, 0, 0}},
        {{6, 1, 0}, 1, {6, 0, 0}},   // beyond the end: not clamped
        {{-2, 0, 3}, 3, {-2, 0, 0}}, // before the start
        {{2, 0, 0}, 0, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << "," << c.p.z);
        double distance = -1;
        ASSERT_TRUE(pointToLineDistance(segment, distance, c.p));
        EXPECT_NEAR(distance, c.distance, 1e-12);
        Qx3DPoint foot;
        ASSERT_TRUE(projectPointOntoSegment(c.p, foot, segment));
        expectPoint(foot, c.foot);
    }
    // A slanted line, checked against the perpendicular-foot property.
    const Qx3DSegment slanted({1, 2, 3}, {2, 4, 7});
    // The direction is (1, 2, 4) and the point lies (4, -3, -1) from the start, so the foot is at
    // parameter (4 - 6 - 4) / 21 = -2/7, before the start. This also covers an unclamped foot on a
    // line that is not axis-parallel.
    Qx3DPoint foot;
    ASSERT_TRUE(projectPointOntoSegment({5, -1, 2}, foot, slanted));
    EXPECT_NEAR(Qx3DPoint::dot(Qx3DPoint(5, -1, 2) - foot, slanted.getDirection()), 0, 1e-12);
    double distance = 0;
    ASSERT_TRUE(pointToLineDistance(slanted, distance, {5, -1, 2}));
    // Ties the two functions together: the distance reported by one has to equal the length from
    // the point to the foot found by the other.
    EXPECT_NEAR(distance, (Qx3DPoint(5, -1, 2) - foot).length(), 1e-12);
}

TEST(GeometricQueriesLines, DegenerateSegmentsAndDirectionsAreRejected) {
    // The ends differ by 5e-8, which is not zero but still too short to give a direction. Both
    // segment functions must refuse it rather than divide by its tiny length.
    const Qx3DSegment point({1, 1, 1}, {1, 1, 1 + 5e-8});
    double distance = -1;
    EXPECT_FALSE(pointToLineDistance(point, distance, {0, 0, 0}));
    EXPECT_EQ(distance, -1);
    Qx3DPoint out = sentinel;
    EXPECT_FALSE(projectPointOntoSegment({0, 0, 0}, out, point));
    expectUntouched(out);
    // Here the direction is passed explicitly, and a zero vector is refused in the same way as a
    // degenerate segment.
    EXPECT_FALSE(closestPointOnLine({1, 2, 3}, {0, 0, 0}, out, {0, 0, 0}));
    expectUntouched(out);
}

// The line runs through the first point, and the result is its point closest to the last argument.
// The direction need not have unit length. In the second call the offset (3, 0, 0) dotted with (1,
// 1, 0) is 3, divided by the squared length 2 gives 1.5, and (3, 0, 0) - 1.5 * (1, 1, 0) = (1.5,
// -1.5, 0).
TEST(GeometricQueriesLines, ClosestPointOnLineRemovesTheComponentAlongTheDirection) {
    Qx3DPoint out;
    ASSERT_TRUE(closestPointOnLine({1, 2, 3}, {0, 0, 2}, out, {5, 5, 1}));
    expectPoint(out, {1, 2, 1});
    ASSERT_TRUE(closestPointOnLine({3, 0, 0}, {1, 1, 0}, out, {0, 0, 0}));
    expectPoint(out, {1.5, -1.5, 0});
}

TEST(GeometricQueriesLines, PointOnSegmentWithAndWithoutEndPoints) {
    const Qx3DSegment segment({0, 0, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        Qx3DPoint p;
        bool inclusive;
        // Expected from isPointOnSegment, which leaves out only points that coincide with an end.
        // It is not a strict range test: 1.00004 is too far from the end to equal it, yet still
        // inside the widened box, and so counts as interior.
        bool interior;
    };
    const Case cases[] = {
        {"start", {0, 0, 0}, true, false},
        {"end", {1, 0, 0}, true, false},
        {"end within 1e-7", {1 + 5e-8, 0, 0}, true, false},
        {"middle", {0.5, 0, 0}, true, true},
        // Within the distance test but outside the box widened by 5e-5.
        {"0.00009 beside the middle", {0.5, 0.00009, 0}, false, false},
        {"0.00004 beside the middle", {0.5, 0.00004, 0}, true, true},
        {"just past the end, inside the widened box", {1.00004, 0, 0}, true, true},
        {"past the widened box", {1.0001, 0, 0}, false, false},
        {"before the start", {-0.00006, 0, 0}, false, false},
        {"off in z", {0.5, 0, 0.001}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPointOnSegmentInclusive(segment, c.p), c.inclusive);
        EXPECT_EQ(isPointOnSegment(segment, c.p), c.interior);
    }
    // A slanted segment of length 1: the box no longer decides, the half area
    // against |d| * 5e-5 does (0.000045 is in, 0.000055 is out).
    const Qx3DSegment slanted({0, 0, 0}, {0.6, 0.8, 0});
    const Qx3DPoint middle(0.3, 0.4, 0);
    // A unit vector perpendicular to the segment (-0.48 + 0.48 = 0), so the factors below are true
    // distances from the line. As the half area and its limit both grow with |d|, the reach works
    // out as 0.0001 for a segment of any length.
    const Qx3DPoint across(-0.8, 0.6, 0);
    EXPECT_TRUE(isPointOnSegment(slanted, middle + 0.00009 * across));
    EXPECT_TRUE(isPointOnSegmentInclusive(slanted, middle - 0.00009 * across));
    EXPECT_FALSE(isPointOnSegment(slanted, middle + 0.00011 * across));
    EXPECT_FALSE(isPointOnSegmentInclusive(slanted, middle - 0.00011 * across));

    // Without a direction there is no segment to lie on, so even the point that both ends share is
    // refused.
    const Qx3DSegment degenerate({2, 2, 2}, {2, 2, 2});
    EXPECT_FALSE(isPointOnSegmentInclusive(degenerate, {2, 2, 2}));
    EXPECT_FALSE(isPointOnSegment(degenerate, {2, 2, 2}));
}

// Both functions work on the infinite lines, segmentDistance included. In the last case the lines
// come closest at x = 3, y = 0, which is parameter 3 on the first and -2 on the second, and the
// distance is still the 5 between the lines rather than the larger one between the segments.
TEST(GeometricQueriesLines, ClosestParametersAndDistanceOfSkewLines) {
    struct Case {
        const char* name;
        Qx3DSegment a, b;
        double tA, tB, distance;
        // The closest point on the second line, not on the first and not halfway between them.
        Qx3DPoint onB;
    };
    const Case cases[] = {
        {"x at z=0, y at z=1 through the origin's column",
         {{0, 0, 0}, {1, 0, 0}},
         {{0, 0, 1}, {0, 1, 1}},
         0,
         0,
         1,
         {0, 0, 1}},
        {"crossing inside both",
         {{-1, 0, 0}, {1, 0, 0}},
         {{0.5, -2, 3}, {0.5, 2, 3}},
         0.75,
         0.5,
         3,
         {0.5, 0, 3}},
        {"closest points outside both ranges",
         {{0, 0, 0}, {1, 0, 0}},
         {{3, 2, 5}, {3, 3, 5}},
         3,
         -2,
         5,
         {3, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double tA = 0, tB = 0;
        ASSERT_TRUE(closestParametersOfLines(c.a, c.b, tA, tB));
        EXPECT_NEAR(tA, c.tA, 1e-12);
        EXPECT_NEAR(tB, c.tB, 1e-12);

        double dA = 0, dB = 0;
        Qx3DPoint onB;
        EXPECT_NEAR(segmentDistance(c.a, c.b, dA, dB, onB), c.distance, 1e-12);
        EXPECT_NEAR(dA, c.tA, 1e-12);
        EXPECT_NEAR(dB, c.tB, 1e-12);
        expectPoint(onB, c.onB);
    }
}

// Parallel lines have no unique closest pair, and a point has no direction. Both argument orders
// are tried, because the degenerate segment may come first or second, and neither may touch the
// parameters.
TEST(GeometricQueriesLines, ClosestParametersRejectParallelAndDegenerate) {
    const Qx3DSegment x({0, 0, 0}, {1, 0, 0});
    const Qx3DSegment cases[] = {
        {{0, 1, 0}, {5, 1, 0}},  // parallel
        {{0, 1, 0}, {-5, 1, 0}}, // anti-parallel
        {{3, 3, 3}, {3, 3, 3}},  // a point
    };
    for (const Qx3DSegment& other : cases) {
        double tA = 7, tB = 7;
        EXPECT_FALSE(closestParametersOfLines(x, other, tA, tB));
        EXPECT_FALSE(closestParametersOfLines(other, x, tA, tB));
        EXPECT_EQ(tA, 7);
        EXPECT_EQ(tB, 7);
    }
}

// For parallel lines segmentDistance sets both parameters to 0.5 and leaves the point unwritten. A
// caller therefore must not read the point without knowing that the lines are not parallel.
TEST(GeometricQueriesLines, SegmentDistanceOfParallelLines) {
    const Qx3DSegment a({0, 0, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        Qx3DSegment b;
        double distance; // HUGE_VAL for the infinite result
    };
    const Case cases[] = {
        {"one unit apart", {{0, 1, 0}, {1, 1, 0}}, 1.0},
        {"three units apart, reversed", {{5, 0, 3}, {2, 0, 3}}, 3.0},
        {"ends coincide", {{-3, 0, 0}, {1, 0, 0}}, HUGE_VAL},
        {"b's end on a's line ahead of a's end", {{2, 0, 0}, {3, 0, 0}}, HUGE_VAL},
        {"b's end on a's line behind a's end", {{-2, 0, 0}, {-1, 0, 0}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double tA = 7, tB = 7;
        Qx3DPoint point = sentinel;
        const double d = segmentDistance(a, c.b, tA, tB, point);
        // Infinity needs an exact comparison: EXPECT_NEAR would subtract two infinities and
        // compare a NaN with the tolerance.
        if (c.distance == HUGE_VAL) {
            EXPECT_EQ(d, HUGE_VAL);
        } else {
            EXPECT_NEAR(d, c.distance, 1e-12);
        }
        EXPECT_EQ(tA, 0.5);
        EXPECT_EQ(tB, 0.5);
        expectUntouched(point);
    }

    double tA = 7, tB = 7;
    Qx3DPoint point = sentinel;
    // A degenerate segment also yields infinity, but unlike the parallel case it leaves the
    // parameters alone, so 7 must survive here where 0.5 was expected above.
    EXPECT_EQ(segmentDistance(Qx3DSegment({1, 1, 1}, {1, 1, 1}), a, tA, tB, point), HUGE_VAL);
    EXPECT_EQ(tA, 7);
    EXPECT_EQ(tB, 7);
    expectUntouched(point);
}

// The intersection is that of the infinite lines, which is why (5, 0, 0) counts although it lies
// outside both segments. A degenerate segment is neither parallel nor intersecting, so "not
// parallel" does not promise an intersection point.
TEST(GeometricQueriesLines, ParallelTestAndLineIntersection) {
    const Qx3DSegment a({0, 0, 0}, {2, 0, 0});
    struct Case {
        const char* name;
        Qx3DSegment b;
        bool parallel;
        bool intersects;
        // Taken on the second line: for the pair 4e-5 apart the expected z is 4e-5 and not 0, and
        // the comparison is fine enough to tell.
        Qx3DPoint point;
    };
    const Case cases[] = {
        {"same ends reversed", {{2, 0, 0}, {0, 0, 0}}, true, false, {}},
        {"parallel offset", {{0, 1, 0}, {7, 1, 0}}, true, false, {}},
        {"nearly parallel", {{0, 1, 0}, {1, 1 + 1e-8, 0}}, true, false, {}},
        {"crossing inside", {{1, -1, 0}, {1, 1, 0}}, false, true, {1, 0, 0}},
        {"lines crossing outside both", {{5, 3, 0}, {5, 4, 0}}, false, true, {5, 0, 0}},
        {"skew within tolerance", {{1, -1, 4e-5}, {1, 1, 4e-5}}, false, true, {1, 0, 4e-5}},
        {"skew beyond tolerance", {{1, -1, 1e-4}, {1, 1, 1e-4}}, false, false, {}},
        {"degenerate", {{1, 1, 1}, {1, 1, 1}}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(areSegmentsParallel(a, c.b), c.parallel);
        EXPECT_EQ(areSegmentsParallel(c.b, a), c.parallel);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(intersectSegments(a, c.b, out), c.intersects);
        if (c.intersects) {
            expectPoint(out, c.point);
        } else {
            expectUntouched(out);
        }
    }
}

// Unlike intersectSegments, this query wants the crossing within both segments' ranges and reports
// the point on the first line. Collinear segments that overlap do not count as touching, because
// they have no single crossing point.
TEST(GeometricQueriesLines, SegmentsTouchWithinTheirRanges) {
    const Qx3DSegment a({0, 0, 0}, {2, 0, 0});
    struct Case {
        const char* name;
        Qx3DSegment b;
        bool touch;
        Qx3DPoint point; // on a's line
    };
    // The end window applies to the parameter, not to the length. On a, which is 2 long, x =
    // 2.00008 is parameter 1.00004 and passes, while 2.0002 is 1.0001 and fails. The accepted
    // point is not clamped to a's end.
    const Case cases[] = {
        {"crossing inside both", {{1, -1, 0}, {1, 1, 0}}, true, {1, 0, 0}},
        {"b starts on a's end", {{2, 0, 0}, {2, 1, 0}}, true, {2, 0, 0}},
        {"a's end 4e-5 short of b", {{2.00008, -1, 0}, {2.00008, 1, 0}}, true, {2.00008, 0, 0}},
        {"lines cross beyond a's end", {{2.0002, -1, 0}, {2.0002, 1, 0}}, false, {}},
        {"lines cross beyond b's end", {{1, 1, 0}, {1, 3, 0}}, false, {}},
        {"skew, 1e-4 apart", {{1, -1, 1e-4}, {1, 1, 1e-4}}, false, {}},
        {"collinear overlap", {{1, 0, 0}, {3, 0, 0}}, false, {}},
        {"b skew above a, closest point on a", {{1, -1, 3e-5}, {1, 1, 3e-5}}, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(segmentsTouch(a, c.b, out), c.touch);
        if (c.touch) {
            expectPoint(out, c.point);
        } else {
            expectUntouched(out);
        }
    }
}

TEST(GeometricQueriesLines, ShortSegmentsTouchWhereTheyReallyCross) {
    // Short enough that |dA x dB|^2 < 1e-14 makes segmentDistance treat the
    // lines as parallel and write no point; the answer and the touch point
    // must still be those of the real crossing.
    const Qx3DSegment a({0, 0, 0}, {1e-4, 0, 0});
    struct Case {
        const char* name;
        Qx3DSegment b;
        bool touch;
        Qx3DPoint point;
    };
    // With lengths 1e-4 and 8e-5 at right angles the squared cross product is (8e-9)^2 = 6.4e-17,
    // below the parallel limit. The first case crosses at parameters 0.6 and 0.5. In the second, b
    // starts only 1e-5 from a, but the crossing is at b's parameter -0.125 and so is a miss.
    const Case cases[] = {
        {"crossing", {{6e-5, -4e-5, 0}, {6e-5, 4e-5, 0}}, true, {6e-5, 0, 0}},
        {"lines cross before b's start", {{6e-5, 1e-5, 0}, {6e-5, 9e-5, 0}}, false, {}},
        {"skew, 1e-4 apart", {{6e-5, -4e-5, 1e-4}, {6e-5, 4e-5, 1e-4}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(segmentsTouch(a, c.b, out), c.touch);
        if (c.touch) {
            // The coordinates are around 6e-5, so the tolerance is tightened to keep the
            // comparison meaningful at this scale.
            expectPoint(out, c.point, 1e-15);
        } else {
            expectUntouched(out);
        }
    }
}

// The result and the output are independent here: when the lines cross at an end or outside a
// segment, the point is written although the function returns false. Callers have to go by the
// return value and not by a changed point.
TEST(GeometricQueriesLines, SegmentIntersectionPointNeedsAProperInteriorCrossing) {
    const Qx3DSegment a({0, 0, 0}, {2, 0, 0});
    struct Case {
        const char* name;
        Qx3DSegment first, second;
        bool crosses;
        bool writes;
        Qx3DPoint point;
    };
    // Degenerate segments are handled as points instead of being refused: a point strictly inside
    // the other segment counts as a crossing, one at its end does not, and two points cross only
    // when they coincide.
    const Case cases[] = {
        {"interior crossing", a, {{1, -1, 0}, {1, 1, 0}}, true, true, {1, 0, 0}},
        {"crossing at b's start", a, {{1, 0, 0}, {1, 1, 0}}, false, true, {1, 0, 0}},
        {"crossing at a's end", a, {{2, -1, 0}, {2, 1, 0}}, false, true, {2, 0, 0}},
        {"crossing beyond a", a, {{3, -1, 0}, {3, 1, 0}}, false, true, {3, 0, 0}},
        {"parallel", a, {{0, 1, 0}, {2, 1, 0}}, false, false, {}},
        {"point inside b", {{1, 0, 0}, {1, 0, 0}}, a, true, true, {1, 0, 0}},
        {"point at b's end", {{2, 0, 0}, {2, 0, 0}}, a, false, false, {}},
        {"b a point inside a", a, {{0.5, 0, 0}, {0.5, 0, 0}}, true, true, {0.5, 0, 0}},
        {"equal points", {{4, 4, 4}, {4, 4, 4}}, {{4, 4, 4}, {4, 4, 4}}, true, true, {4, 4, 4}},
        {"different points", {{4, 4, 4}, {4, 4, 4}}, {{4, 4, 5}, {4, 4, 5}}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(getSegmentIntersectionPoint(c.first, c.second, out), c.crosses);
        if (c.writes) {
            expectPoint(out, c.point);
        } else {
            expectUntouched(out);
        }
    }
}

// The result lists input positions in ascending order of the projection on the direction.
// Backward, the points at 3, 1 and 2 project to -3, -1 and -2, which gives the order 0, 2, 1. For
// the oblique direction (1, 1, 0) the products are 2, 1 and 0, so the input order is reversed.
TEST(GeometricQueriesLines, SortPointsAlongDirection) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        Qx3DPoint direction;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"forward", {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 0, 0}, {1, 2, 0}},
        {"backward", {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {-1, 0, 0}, {0, 2, 1}},
        // A later equal point goes in front of the earlier one.
        {"duplicates", {{1, 0, 0}, {2, 0, 0}, {1, 0, 0}}, {1, 0, 0}, {2, 0, 1}},
        // Within the tolerance along the direction: input order stays.
        {"side by side", {{1, 0, 0}, {1.00001, 5, 0}, {1, -5, 0}}, {1, 0, 0}, {0, 1, 2}},
        {"oblique direction", {{0, 2, 0}, {1, 0, 0}, {0, 0, 0}}, {1, 1, 0}, {2, 1, 0}},
        {"single point", {{7, 7, 7}}, {1, 0, 0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old entries must be replaced, not appended to.
        std::vector<int> result = {42, 43};
        EXPECT_TRUE(sortPointsAlongDirection(c.points, result, c.direction));
        EXPECT_EQ(result, c.order);
    }
    std::vector<int> untouched = {42};
    // Empty input is a failure and not an empty result, so the earlier contents stay and the
    // caller has to look at the return value.
    EXPECT_FALSE(sortPointsAlongDirection({}, untouched, {1, 0, 0}));
    EXPECT_EQ(untouched, std::vector<int>{42});
}

// ---- insertSegmentSplitting ------------------------------------------------

using SegmentList = std::vector<Qx3DSegment>;

void expectList(const SegmentList& actual, const SegmentList& expected) {
    // The size check has to be fatal, since the loop indexes both lists with the same position. It
    // leaves only this helper, and the calling test goes on with its next case.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        expectSegment(actual[i], expected[i].getStart(), expected[i].getEnd());
    }
}

// The inserted segment goes to the end of the list in its own direction, while the pieces of a
// split edge stay at the edge's place and keep the edge's direction. Reversing the inserted
// segment therefore changes only the last entry.
TEST(GeometricQueriesSplitting, InsertSegmentSplittingCases) {
    const Qx3DPoint o(0, 0, 0), x4(4, 0, 0), y3(0, 3, 0);
    const SegmentList triangle = {{o, x4}, {x4, y3}, {y3, o}};
    struct Case {
        const char* name;
        Qx3DSegment inserted;
        bool result;
        SegmentList expected;
    };
    // Edges are split at the ends of the inserted segment, not where it merely crosses them. The
    // one from (2, 2) to (2, 0) cuts the bottom edge at (2, 0), where it ends, but leaves the
    // slanted edge whole although it passes through it at (2, 1.5). A single point may split an
    // edge too, yet the result is then false and nothing is appended, so false does not mean an
    // unchanged list.
    const Case cases[] = {
        {"already present", {x4, y3}, true, triangle},
        {"already present, reversed", {y3, x4}, true, triangle},
        {"inside an edge",
         {{1, 0, 0}, {2, 0, 0}},
         true,
         {{o, {1, 0, 0}}, {{2, 0, 0}, x4}, {x4, y3}, {y3, o}, {{1, 0, 0}, {2, 0, 0}}}},
        {"inside an edge, reversed",
         {{3, 0, 0}, {1, 0, 0}},
         true,
         {{o, {1, 0, 0}}, {{3, 0, 0}, x4}, {x4, y3}, {y3, o}, {{3, 0, 0}, {1, 0, 0}}}},
        {"starting at a corner",
         {o, {1, 1, 0}},
         true,
         {{o, x4}, {x4, y3}, {y3, o}, {o, {1, 1, 0}}}},
        {"from a corner along an edge",
         {o, {1, 0, 0}},
         true,
         {{{1, 0, 0}, x4}, {x4, y3}, {y3, o}, {o, {1, 0, 0}}}},
        {"ending inside an edge",
         {{2, 2, 0}, {2, 0, 0}},
         true,
         {{o, {2, 0, 0}}, {{2, 0, 0}, x4}, {x4, y3}, {y3, o}, {{2, 2, 0}, {2, 0, 0}}}},
        {"crossing an edge at interior points only",
         {{1, -1, 0}, {1, 1, 0}},
         true,
         {{o, x4}, {x4, y3}, {y3, o}, {{1, -1, 0}, {1, 1, 0}}}},
        {"single point inside an edge",
         {{0, 1, 0}, {0, 1, 0}},
         false,
         {{o, x4}, {x4, y3}, {y3, {0, 1, 0}}, {{0, 1, 0}, o}}},
        {"single point at a corner", {x4, x4}, false, triangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, as the call modifies the list in place.
        SegmentList list = triangle;
        EXPECT_EQ(insertSegmentSplitting(list, c.inserted), c.result);
        expectList(list, c.expected);
    }
}

// ---- Planes and triangles --------------------------------------------------

const Qx3DTriangle unitTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});

// Three functions share one crossing parameter and differ in the range they accept: the line
// version takes any value, the segment version 0 to 1 widened by a small tolerance, and the strict
// version the same range narrowed by it. Hence 0.00003 and 0.99996 pass as segment hits but not as
// strict ones.
TEST(GeometricQueriesPlanes, PlaneCrossingParameterWindows) {
    // A vertical segment through (0.25, 0.25) that meets z = 0 at parameter t.
    struct Case {
        double t;
        bool line, segment, strict;
    };
    const Case cases[] = {
        {-0.1, true, false, false},   {-0.00003, true, true, false}, {0.0, true, true, false},
        {0.00003, true, true, false}, {0.5, true, true, true},       {0.99996, true, true, false},
        {1.0, true, true, false},     {1.00003, true, true, false},  {1.1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // The segment is one unit long and starts at z = -t, so the height reached at a parameter
        // is the parameter minus t, and z = 0 is met exactly at t. For 0.5 it runs from z = -0.5
        // to z = 0.5.
        const Qx3DSegment s({0.25, 0.25, -c.t}, {0.25, 0.25, 1.0 - c.t});
        double t = 0;
        ASSERT_TRUE(getSegmentTrianglePlaneParameter(unitTriangle, s, t));
        EXPECT_NEAR(t, c.t, 1e-12);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(lineTrianglePlaneIntersection(s, out, unitTriangle), c.line);
        out = sentinel;
        EXPECT_EQ(segmentTrianglePlaneIntersection(s, out, unitTriangle), c.segment);
        if (c.segment) {
            expectPoint(out, {0.25, 0.25, 0});
        } else {
            expectUntouched(out);
        }
        out = sentinel;
        EXPECT_EQ(segmentTrianglePlaneIntersectionStrict(s, out, unitTriangle), c.strict);
    }
    // Runs at z = 1, parallel to the triangle's plane and above it, so there is no parameter to
    // report.
    const Qx3DSegment inPlane({0, 0, 1}, {5, 3, 1});
    double t = 7;
    Qx3DPoint out = sentinel;
    EXPECT_FALSE(getSegmentTrianglePlaneParameter(unitTriangle, inPlane, t));
    EXPECT_FALSE(lineTrianglePlaneIntersection(inPlane, out, unitTriangle));
    EXPECT_EQ(t, 7);
    expectUntouched(out);
}

// Only the segment's line matters: the first case is met at parameter 2, beyond the end. The
// normal's length does not move the point, as the oblique case shows with length 3 and the hit at
// parameter 0.5. The parallel test does depend on it, however, so a very short normal is refused
// even when it points straight along the segment.
TEST(GeometricQueriesPlanes, SegmentLineMeetsPlane) {
    struct Case {
        const char* name;
        Qx3DSegment segment;
        Qx3DPoint normal;
        bool ok;
        Qx3DPoint point;
    };
    const Qx3DPoint planePoint(0, 0, 2);
    const Case cases[] = {
        {"beyond the segment's end", {{1, 1, 0}, {1, 1, 1}}, {0, 0, 1}, true, {1, 1, 2}},
        {"oblique", {{0, 0, 0}, {1, 2, 4}}, {0, 0, 3}, true, {0.5, 1, 2}},
        {"parallel", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}, false, {}},
        {"degenerate", {{0, 0, 0}, {0, 0, 0}}, {0, 0, 1}, false, {}},
        {"normal too short for the absolute test", {{0, 0, 0}, {0, 0, 1}}, {0, 0, 1e-5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(intersectSegmentWithPlane(c.segment, out, planePoint, c.normal), c.ok);
        if (c.ok) {
            expectPoint(out, c.point);
        } else {
            expectUntouched(out);
        }
    }
}

TEST(GeometricQueriesPlanes, IntersectPlanesGivesAPointOnBothAndTheUnitDirection) {
    struct Case {
        const char* name;
        Qx3DPoint p1, n1, p2, n2;
    };
    const Case cases[] = {
        {"z = 0 and x = 3", {0, 0, 0}, {0, 0, 1}, {3, 5, 7}, {2, 0, 0}},
        {"oblique", {1, 2, 3}, {1, 1, 0}, {-4, 0, 2}, {0, 1, 3}},
        {"60 degrees apart", {0, 0, 5}, {0, 0, 1}, {0, 0, 0}, {0, 1, std::sqrt(3.0) / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DSegment line;
        ASSERT_TRUE(intersectPlanes(c.p1, c.n1, c.p2, c.n2, line));
        // Which point of the common line becomes the start is left open, so both ends are checked
        // against the two plane equations instead of against fixed coordinates.
        for (const Qx3DPoint& p : {line.getStart(), line.getEnd()}) {
            EXPECT_NEAR(Qx3DPoint::dot(p - c.p1, c.n1), 0, 1e-12);
            EXPECT_NEAR(Qx3DPoint::dot(p - c.p2, c.n2), 0, 1e-12);
        }
        // The sign counts as well: the line follows n1 x n2, so exchanging the planes reverses it.
        // For z = 0 and x = 3 the product is (0, 2, 0), which gives the direction (0, 1, 0).
        expectPoint(line.getDirection(), Qx3DPoint::cross(c.n1, c.n2).normalized());
    }
    const Qx3DSegment sentinelSegment(sentinel, sentinel);
    struct Failure {
        const char* name;
        Qx3DPoint n1, n2;
    };
    // The second pair is about half a degree apart, with a cross product only 0.009 long. That is
    // refused as parallel, since the common line would be poorly determined.
    const Failure failures[] = {
        {"parallel", {0, 0, 1}, {0, 0, -3}},
        {"nearly parallel", {0, 0, 1}, {0.009, 0, 1}},
        {"zero normal", {0, 0, 0}, {0, 0, 1}},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        Qx3DSegment line = sentinelSegment;
        EXPECT_FALSE(intersectPlanes({0, 0, 0}, f.n1, {1, 1, 1}, f.n2, line));
        expectSegment(line, sentinel, sentinel, 0.0);
    }
}

// The distance is to the whole plane, so points far outside the triangle are fine. The sign
// follows the corner order: exchanging two corners turns 3 into -3. The triangle's size has no
// influence, as the one with sides of 10 shows. A degenerate triangle gives 0, which a caller
// cannot tell from a point on the plane.
TEST(GeometricQueriesPlanes, SignedDistanceToTrianglePlane) {
    const Qx3DTriangle reversed({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    const Qx3DTriangle scaled({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
    const Qx3DTriangle degenerate({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_NEAR(pointToTrianglePlaneDistance(unitTriangle, {5, 5, 3}), 3, 1e-12);
    EXPECT_NEAR(pointToTrianglePlaneDistance(unitTriangle, {0, 0, -2}), -2, 1e-12);
    EXPECT_NEAR(pointToTrianglePlaneDistance(reversed, {5, 5, 3}), -3, 1e-12);
    EXPECT_NEAR(pointToTrianglePlaneDistance(scaled, {-3, 8, 4}), 3, 1e-12);
    EXPECT_EQ(pointToTrianglePlaneDistance(degenerate, {5, 5, 3}), 0);
}

TEST(GeometricQueriesTriangles, PointInTriangleRelativeAndLocatedAbsolute) {
    struct Case {
        const char* name;
        Qx3DPoint p;
        bool inside;
        bool located;
        // 0 for the inside, 1 for an edge, 2 for a corner. On a miss the function leaves the
        // argument alone, so the preset -1 is expected.
        int code;
    };
    const Case cases[] = {
        {"centroid", {1.0 / 3, 1.0 / 3, 0}, true, true, 0},
        {"vertex", {1, 0, 0}, true, true, 2},
        {"edge midpoint", {0.5, 0, 0}, true, true, 1},
        {"hypotenuse midpoint", {0.5, 0.5, 0}, true, true, 1},
        {"outside", {1, 1, 0}, false, false, -1},
        // 1e-5 outside an edge: the relative test refuses, the absolute one
        // places it on the edge.
        {"just outside an edge", {0.5, -0.00001, 0}, false, true, 1},
        {"above the plane", {0.25, 0.25, 1}, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPointInTriangle(c.p, unitTriangle), c.inside);
        int code = -1;
        EXPECT_EQ(locatePointInTriangle(c.p, unitTriangle, code), c.located);
        EXPECT_EQ(code, c.code);
    }
    // The relative tolerance scales with the triangle.
    const Qx3DTriangle big({0, 0, 0}, {1000, 0, 0}, {0, 1000, 0});
    EXPECT_TRUE(isPointInTriangle({300, 300, 0}, big));
    // This is the case "just outside an edge" enlarged 1000 times: 0.01 beside a side of 1000 is
    // the same ratio of 1e-5, and it is refused at both sizes.
    EXPECT_FALSE(isPointInTriangle({500, -0.01, 0}, big));
}

// The segment version needs the plane crossing inside the segment, so a segment that merely starts
// on the plane misses while its line hits. Its flag is 1 for an edge and for a corner alike; only
// the code of the line version tells the two apart.
TEST(GeometricQueriesTriangles, SegmentAndLineThroughTriangle) {
    struct Case {
        const char* name;
        Qx3DSegment segment;
        bool segmentHit;
        int edgeFlag;
        bool lineHit;
        int code;
        Qx3DPoint point;
    };
    const Case cases[] = {
        {"through the inside",
         {{0.25, 0.25, -1}, {0.25, 0.25, 1}},
         true,
         0,
         true,
         0,
         {0.25, 0.25, 0}},
        {"through an edge", {{0.5, 0, -1}, {0.5, 0, 1}}, true, 1, true, 1, {0.5, 0, 0}},
        {"through a vertex", {{0, 1, -1}, {0, 1, 1}}, true, 1, true, 2, {0, 1, 0}},
        {"outside", {{1, 1, -1}, {1, 1, 1}}, false, 0, false, -1, {1, 1, 0}},
        // The plane is met beyond the segment: only the line hits.
        {"segment stops short",
         {{0.25, 0.25, 1}, {0.25, 0.25, 2}},
         false,
         0,
         true,
         0,
         {0.25, 0.25, 0}},
        {"segment starts on the plane",
         {{0.25, 0.25, 0}, {0.25, 0.25, 1}},
         false,
         0,
         true,
         0,
         {0.25, 0.25, 0}},
        {"oblique", {{0, 0, -1}, {0.5, 0.5, 1}}, true, 0, true, 0, {0.25, 0.25, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DPoint out = sentinel;
        int flag = 0;
        EXPECT_EQ(intersectSegmentWithTriangle(c.segment, unitTriangle, out, flag), c.segmentHit);
        EXPECT_EQ(flag, c.edgeFlag);
        if (c.segmentHit) {
            expectPoint(out, c.point);
        }
        out = sentinel;
        int code = -1;
        EXPECT_EQ(intersectLineWithTriangle(c.segment, unitTriangle, out, code), c.lineHit);
        EXPECT_EQ(code, c.code);
        // Checked without a condition, because the line version writes the point where the plane
        // is met even if that lies outside the triangle, as in the case "outside" with (1, 1, 0).
        expectPoint(out, c.point);
    }
    // A line parallel to the plane meets it nowhere, so in contrast to a miss beside the triangle
    // neither the point nor the number is written.
    const Qx3DSegment parallel({0, 0, 1}, {1, 1, 1});
    Qx3DPoint out = sentinel;
    int value = 5;
    EXPECT_FALSE(intersectSegmentWithTriangle(parallel, unitTriangle, out, value));
    EXPECT_FALSE(intersectLineWithTriangle(parallel, unitTriangle, out, value));
    EXPECT_EQ(value, 5);
    expectUntouched(out);
}

// The second triangle only supplies its plane; its own outline does not limit the cut. In the
// first case the edges from the corner at z = -1 to those at z = 1 cross halfway, at (1, 0, 0) and
// (0, 1, 0). A triangle lying in the plane is refused, since it has no single cutting segment.
TEST(GeometricQueriesTriangles, TriangleCutByAnotherTrianglesPlane) {
    const Qx3DTriangle plane({-10, -10, 0}, {10, -10, 0}, {0, 10, 0});
    struct Case {
        const char* name;
        Qx3DTriangle t;
        bool ok;
        Qx3DPoint start, end;
    };
    const Case cases[] = {
        {"two edges cross", {{0, 0, -1}, {2, 0, 1}, {0, 2, 1}}, true, {1, 0, 0}, {0, 1, 0}},
        // Vertex 0 on the plane: edges 0 and 2 both report it; the tie keeps
        // the first pair.
        {"vertex 0 on the plane", {{0, 0, 0}, {2, 1, 1}, {2, -1, -1}}, true, {0, 0, 0}, {2, 0, 0}},
        // Vertex 1 on the plane: points (v1, v1, X); the longest pair is the
        // second one.
        {"vertex 1 on the plane", {{2, -1, -1}, {0, 0, 0}, {2, 1, 1}}, true, {0, 0, 0}, {2, 0, 0}},
        {"above the plane", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}, false, {}, {}},
        {"in the plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DSegment out(sentinel, sentinel);
        EXPECT_EQ(intersectTriangleWithTrianglePlane(c.t, out, plane), c.ok);
        if (c.ok) {
            expectSegment(out, c.start, c.end);
        } else {
            expectSegment(out, sentinel, sentinel, 0.0);
        }
    }
}

// Partly overlapping segments give their common part in the direction of the second one: 0 to 2
// against 3 to 1 yields 2 to 1. Zero-length segments are valid input, and a point lying on the
// other segment returns itself as a segment without length.
TEST(GeometricQueriesTriangles, OverlapOfCollinearSegments) {
    const Qx3DSegment s({0, 0, 0}, {2, 0, 0});
    struct Case {
        const char* name;
        Qx3DSegment s1, s2;
        bool ok;
        Qx3DPoint start, end;
    };
    const Case cases[] = {
        {"contained", {{0, 0, 0}, {4, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, true, {1, 0, 0}, {2, 0, 0}},
        {"contained, longer second",
         {{1, 0, 0}, {2, 0, 0}},
         {{0, 0, 0}, {4, 0, 0}},
         true,
         {1, 0, 0},
         {2, 0, 0}},
        {"partial overlap", s, {{1, 0, 0}, {3, 0, 0}}, true, {1, 0, 0}, {2, 0, 0}},
        {"partial overlap, reversed", s, {{3, 0, 0}, {1, 0, 0}}, true, {2, 0, 0}, {1, 0, 0}},
        {"partial overlap at the start",
         s,
         {{-1, 0, 0}, {0.5, 0, 0}},
         true,
         {0, 0, 0},
         {0.5, 0, 0}},
        {"identical", s, s, true, {0, 0, 0}, {2, 0, 0}},
        {"disjoint", s, {{3, 0, 0}, {4, 0, 0}}, false, {}, {}},
        {"not parallel", s, {{1, -1, 0}, {1, 1, 0}}, false, {}, {}},
        {"parallel, apart", s, {{0, 1, 0}, {2, 1, 0}}, false, {}, {}},
        {"point on the segment", {{0.5, 0, 0}, {0.5, 0, 0}}, s, true, {0.5, 0, 0}, {0.5, 0, 0}},
        {"point off the segment", {{0.5, 1, 0}, {0.5, 1, 0}}, s, false, {}, {}},
        {"two equal points",
         {{1, 1, 1}, {1, 1, 1}},
         {{1, 1, 1}, {1, 1, 1}},
         true,
         {1, 1, 1},
         {1, 1, 1}},
        {"two different points", {{1, 1, 1}, {1, 1, 1}}, {{1, 1, 2}, {1, 1, 2}}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DSegment out(sentinel, sentinel);
        EXPECT_EQ(overlapCollinearSegments(c.s1, c.s2, out), c.ok);
        if (c.ok) {
            expectSegment(out, c.start, c.end);
        } else {
            expectSegment(out, sentinel, sentinel, 0.0);
        }
    }
}

TEST(GeometricQueriesTriangles, IntersectTrianglesAlongTheirCommonSegment) {
    const Qx3DTriangle u({-10, -10, 0}, {10, -10, 0}, {0, 10, 0});
    const Qx3DTriangle t({0, 0, -1}, {2, 0, 1}, {0, 2, 1});
    Qx3DSegment out;
    ASSERT_TRUE(intersectTriangles(t, u, out));
    // The plane of u cuts t from (1, 0, 0) to (0, 1, 0). Both points lie well within u, which
    // reaches from x = -5 to 5 at y = 0, so the chord comes back unshortened.
    expectSegment(out, {1, 0, 0}, {0, 1, 0});
    // The chord of t through u's plane (x + y = 1 at z = 0) but u is far away.
    const Qx3DTriangle farU({90, -10, 0}, {110, -10, 0}, {100, 10, 0});
    // Same plane as u but moved by 100 in x: cutting the plane is not enough, the chord must also
    // meet the other triangle.
    EXPECT_FALSE(intersectTriangles(t, farU, out));
    // Parallel triangles never cut each other's plane.
    const Qx3DTriangle above({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    EXPECT_FALSE(intersectTriangles(above, u, out));
}

// ---- Plane (2D) queries ----------------------------------------------------

TEST(GeometricQueriesPlanar, Intersect2DSegments) {
    // Both parameters are written whenever the lines cross, even if the result is false because a
    // parameter is outside 0 to 1. In the third case (3, 3) is 3/4 of the way along P and the
    // start of Q, and the range ends count as a hit.
    struct Case {
        const char* name;
        double p0x, p0y, p1x, p1y, q0x, q0y, q1x, q1y;
        bool ok;
        double tP, tQ;
    };
    const Case cases[] = {
        {"crossing in the middles", 0, 0, 2, 0, 1, -1, 1, 1, true, 0.5, 0.5},
        {"crossing at an end point", 0, 0, 1, 0, 1, -1, 1, 1, true, 1.0, 0.5},
        {"crossing at the other's start", 0, 0, 4, 4, 3, 3, 3, 10, true, 0.75, 0.0},
        {"lines crossing beyond", 0, 0, 1, 0, 2, -1, 2, 1, false, 2.0, 0.5},
        {"lines crossing before", 0, 0, 1, 0, 1, 2, 1, 3, false, 1.0, -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double tP = 99, tQ = 99;
        EXPECT_EQ(
            intersect2DSegments(c.p0x, c.p0y, c.p1x, c.p1y, c.q0x, c.q0y, c.q1x, c.q1y, tP, tQ),
            c.ok);
        EXPECT_NEAR(tP, c.tP, 1e-12);
        EXPECT_NEAR(tQ, c.tQ, 1e-12);
    }
    double tP = 99, tQ = 99;
    // Parallel lines have no crossing parameters, so this is the one false result here that leaves
    // both arguments untouched.
    EXPECT_FALSE(intersect2DSegments(0, 0, 1, 0, 0, 1, 5, 1, tP, tQ));
    EXPECT_EQ(tP, 99);
    EXPECT_EQ(tQ, 99);
}

TEST(GeometricQueriesPlanar, PointOnLineAndSegment2D) {
    struct Case {
        const char* name;
        double p0x, p0y, p1x, p1y, px, py;
        bool onLine, onSegment;
        // Written once the point is accepted as lying on the line, even when it is beyond the
        // segment; 99 marks the cases that are refused before that.
        double t;
    };
    const double tol = 0.01;
    // The fixed tolerance limits the distance from the line, while the window at the ends grows
    // with the segment. For a length of 4, parameter 1.005 is within 0.04 of the end and passes,
    // and -0.05 is not.
    const Case cases[] = {
        {"near the middle", 0, 0, 4, 0, 2, 0.005, true, true, 0.5},
        {"too far from the line", 0, 0, 4, 0, 2, 0.05, false, false, 99},
        {"on the line beyond the end", 0, 0, 4, 0, 6, 0, true, false, 1.5},
        // The end window is |P1 - P0| * tolerance = 0.04 wide in t.
        {"just past the end", 0, 0, 4, 0, 4.02, 0, true, true, 1.005},
        {"before the start", 0, 0, 4, 0, -0.2, 0, true, false, -0.05},
        {"steep line uses y", 0, 0, 1, 10, 0.5, 5, true, true, 0.5},
        {"diagonal", 1, 1, 3, 3, 2.5, 2.5, true, true, 0.75},
        {"degenerate line", 1, 1, 1, 1, 1, 1, false, false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double t = 99;
        EXPECT_EQ(isPointOnLine2D(c.p0x, c.p0y, c.p1x, c.p1y, c.px, c.py, tol, t), c.onLine);
        EXPECT_NEAR(t, c.t, 1e-12);
        t = 99;
        EXPECT_EQ(isPointOnSegment2D(c.p0x, c.p0y, c.p1x, c.p1y, c.px, c.py, tol, t), c.onSegment);
    }
}

} // namespace
