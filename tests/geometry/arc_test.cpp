/*
 * Checks a circular arc given by centre, normal, start vector and signed sweep angle: how the
 * angle is stored, when it counts as a full circle, and what its bounding box and its transformed
 * copy look like. Boxes pass through one six-number array, maxima before minima, which boxOf fills
 * and expectBox compares entry by entry. Partial arcs get a box that is looser than the tightest
 * one, so they are tested twice: against worked values for simple arcs, and against points sampled
 * along the curve by pointOnArc, which computes positions independently of the box code.
 */
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxArc.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
using Box = std::array<double, 6>; // max x, y, z, min x, y, z

Box boxOf(const QxArc& arc) {
    Box b{};
    arc.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

// The default tolerance only absorbs rounding, so the expected boxes have to be the exact values
// of the box rule, not rough bounds.
void expectBox(const Box& actual, const Box& expected, double tolerance = 1e-12) {
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "box entry " << i;
    }
}

using geometry_test::expectPoint;

// The point of the arc at sweep s (Rodrigues' rotation of the start vector).
Qx3DPoint pointOnArc(const QxArc& arc, double s) {
    // The rotation formula needs a unit axis, while the arc keeps its normal at the length given.
    // For n = (0,0,1), v = (1,0,0) and s = pi/2 the cosine terms fall away except n times dot(n,
    // v), which is 0, and the cross product gives centre + (0,1,0).
    const Qx3DPoint n = arc.getNormal().normalized();
    const Qx3DPoint& v = arc.getStartVector();
    return arc.getCentre() + v * std::cos(s) + Qx3DPoint::cross(n, v) * std::sin(s) +
           n * (Qx3DPoint::dot(n, v) * (1 - std::cos(s)));
}

TEST(QxArc, SetAngleClampsToAFullTurn) {
    const struct {
        double given, stored;
    } cases[] = {
        {7.0, 6.28318530717959},
        {-7.0, -6.28318530717959},
        {-1.0, -1.0},
        {0.0, 0.0},
        {6.28318530717959, 6.28318530717959},
        {1e300, 6.28318530717959},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        QxArc arc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.5);
        arc.setAngle(c.given);
        EXPECT_EQ(arc.getAngle(), c.stored);
    }
    // The constructor stores the angle as given.
    EXPECT_EQ(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 9.0).getAngle(), 9.0);
}

// The sign plays no part. -6.28318 misses a full turn by about 5.3e-6 and counts as full, while
// 6.2831 misses it by about 8.5e-5 and does not.
TEST(QxArc, FullCircleWithinOneHundredThousandthOfATurn) {
    const struct {
        double angle;
        bool full;
    } cases[] = {
        {-6.28318, true},          {6.2831, false}, {6.28318530717959, true},
        {-6.28318530717959, true}, {0.0, false},    {3.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, c.angle).isFullCircle(), c.full);
    }
}

TEST(QxArc, RadiusAndAccessors) {
    QxArc arc({1, 2, 3}, {0, 0, 1}, {3, 4, 0}, 1.0);
    // The radius is the length of the start vector, sqrt(9 + 16) = 5, so setStartVector changes it
    // and the length of the normal does not.
    EXPECT_DOUBLE_EQ(arc.getRadius(), 5.0);
    arc.setStartVector({0, 2, 0});
    arc.setCentre({7, 7, 7});
    arc.setNormal({0, 0, 2}); // kept as given
    EXPECT_DOUBLE_EQ(arc.getRadius(), 2.0);
    expectPoint(arc.getCentre(), {7, 7, 7});
    expectPoint(arc.getNormal(), {0, 0, 2});
}

// On the axis where the normal is largest the half extent is r * sqrt(1 - n * n); the other two
// take the whole radius. For the normal (0.6, 0, 0.8) and radius 2, z gets 2 * 0.6 = 1.2, while x
// gets 2 although the circle reaches only 1.6 there.
TEST(QxArc, FullCircleBoxIsExactOnTheNormalsMainAxis) {
    const struct {
        const char* name;
        Qx3DPoint centre, normal, start;
        double angle;
        Box expected;
    } cases[] = {
        {"radius 2 about Z",
         {0, 0, 0},
         {0, 0, 1},
         {2, 0, 0},
         6.28318530717959,
         {2, 2, 0, -2, -2, 0}},
        {"clockwise", {0, 0, 0}, {0, 0, 1}, {2, 0, 0}, -6.28318530717959, {2, 2, 0, -2, -2, 0}},
        {"about X, off the origin",
         {1, 2, 3},
         {1, 0, 0},
         {0, 0, 3},
         6.28318530717959,
         {1, 5, 6, 1, -1, 0}},
        {"tilted, z largest",
         {0, 0, 0},
         {0.6, 0, 0.8},
         {0, 2, 0},
         6.28318530717959,
         {2, 2, 1.2, -2, -2, -1.2}},
        {"tilted, x largest",
         {0, 0, 0},
         {0.8, 0.6, 0},
         {0, 0, 1},
         6.28318530717959,
         {0.6, 1, 1, -0.6, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectBox(boxOf(QxArc(c.centre, c.normal, c.start, c.angle)), c.expected);
    }
}

TEST(QxArc, PartialArcBoxesOfKnownArcs) {
    // Per-axis offset of a quarter arc's chord (1,0)-(0,1) moved by its sagitta.
    const double s = std::tan(pi / 8) / 2;
    // With r2 the three-quarter case can be followed by hand. The chord (1,0)-(0,-1) has its
    // midpoint at (0.5,-0.5) and the far side of the circle is at (-0.707,0.707). Going one radius
    // along the chord direction both ways from each gives corners (1.207,0.207), (-0.207,-1.207),
    // (0,1.414) and (-1.414,0), whose extremes are the expected box.
    const double r2 = std::numbers::sqrt2;
    const struct {
        const char* name;
        Qx3DPoint normal, start;
        double angle;
        Box expected;
    } cases[] = {
        {"quarter, counter-clockwise", {0, 0, 1}, {1, 0, 0}, pi / 2, {1 + s, 1 + s, 0, 0, 0, 0}},
        {"quarter, clockwise", {0, 0, 1}, {1, 0, 0}, -pi / 2, {1 + s, 0, 0, 0, -1 - s, 0}},
        {"quarter about X", {1, 0, 0}, {0, 1, 0}, pi / 2, {0, 1 + s, 1 + s, 0, 0, 0}},
        // Beyond a half turn: the rectangle over the circle's width from the
        // chord's midpoint to the far side of the arc.
        {"three quarters, counter-clockwise",
         {0, 0, 1},
         {1, 0, 0},
         3 * pi / 2,
         {(1 + r2) / 2, r2, 0, -r2, -(1 + r2) / 2, 0}},
        {"three quarters, clockwise",
         {0, 0, 1},
         {1, 0, 0},
         -3 * pi / 2,
         {(1 + r2) / 2, (1 + r2) / 2, 0, -r2, -r2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectBox(boxOf(QxArc({0, 0, 0}, c.normal, c.start, c.angle)), c.expected);
    }
}

TEST(QxArc, PartialArcBoxEnclosesTheArcInEitherSense) {
    const Qx3DPoint normals[] = {{0, 0, 1},
                                 {1, 0, 0},
                                 {0, -1, 0},
                                 Qx3DPoint(1, 2, 3).normalized(),
                                 Qx3DPoint(-0.3, 0.5, 0.8).normalized()};
    // The values lie on both sides of a half turn, where the box construction changes, and run up
    // to just below a full turn.
    const double angles[] = {0.3, pi / 2, 2.5, 3.0, 3.14159, 3.2, 3.5, 4.7, 5.5, 6.2, 6.28317};
    const Qx3DPoint centre(1, -2, 0.5);
    const double radius = 1.5;
    for (const Qx3DPoint& normal : normals) {
        // The cross product lies in the arc's plane whatever the normal, provided the fixed vector
        // is not parallel to it; none of the normals above is.
        Qx3DPoint start = Qx3DPoint::cross(normal, {0.3, 0.7, -0.2});
        start.setLength(radius);
        for (double magnitude : angles) {
            for (double sense : {1.0, -1.0}) {
                const double angle = sense * magnitude;
                SCOPED_TRACE(testing::Message() << "normal " << normal.x << "," << normal.y << ","
                                                << normal.z << " angle " << angle);
                const QxArc arc(centre, normal, start, angle);
                const Box box = boxOf(arc);
                // Both ends are included, and the sign of the angle carries into each sample, so
                // clockwise arcs are followed clockwise.
                for (int k = 0; k <= 200; ++k) {
                    const Qx3DPoint p = pointOnArc(arc, angle * k / 200);
                    ASSERT_LE(p.x, box[0] + 1e-9);
                    ASSERT_LE(p.y, box[1] + 1e-9);
                    ASSERT_LE(p.z, box[2] + 1e-9);
                    ASSERT_GE(p.x, box[3] - 1e-9);
                    ASSERT_GE(p.y, box[4] - 1e-9);
                    ASSERT_GE(p.z, box[5] - 1e-9);
                }
                // Loose, but never beyond the square around the whole circle.
                const double reach = radius * std::numbers::sqrt2 + 1e-9;
                // A corner of a square around the circle lies 1.5 * sqrt(2), about 2.12, from the
                // centre, however the square is turned.
                EXPECT_LE(box[0], centre.x + reach);
                EXPECT_GE(box[3], centre.x - reach);
                EXPECT_LE(box[1], centre.y + reach);
                EXPECT_GE(box[4], centre.y - reach);
            }
        }
    }
}

// A normal this short defines no plane, so the box shrinks to the centre point instead of being
// built from a meaningless direction.
TEST(QxArc, ShortNormalGivesTheCentreAsBox) {
    expectBox(boxOf(QxArc({1, 2, 3}, {0, 0, 1e-6}, {1, 0, 0}, 1.0)), {1, 2, 3, 1, 2, 3});
}

TEST(QxArc, TransformKeepsACircularArc) {
    const struct {
        const char* name;
        std::array<double, 16> m;
        Qx3DPoint centre, normal, start;
    } cases[] = {
        // Rx(90 degrees), then a shift.
        {"rotation",
         {1, 0, 0, 1, 0, 0, -1, 2, 0, 1, 0, 3, 0, 0, 0, 1},
         {1, -3, 3},
         {0, -1, 0},
         {2, 0, 0}},
        // Stretching along the normal leaves a unit normal.
        {"scale along the normal",
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1},
         {0, 0, 15},
         {0, 0, 1},
         {2, 0, 0}},
        {"non-uniform scale in the plane",
         {3, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {0, 0, 5},
         {0, 0, 1},
         {6, 0, 0}},
        // z gains x: the start vector would leave the plane; its normal part
        // is removed.
        {"shear",
         {1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1},
         {0, 0, 5},
         {0, 0, 1},
         {2, 0, 0}},
    };
    // The matrices are written row by row with the shift in the fourth column. In the rotation
    // case the centre (0,0,5) goes to (0 + 1, -5 + 2, 0 + 3) = (1,-3,3). In the shear case the
    // start vector goes to (2,0,2) and loses its part along the normal, leaving (2,0,0). The sweep
    // angle is kept in all of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QxArc arc({0, 0, 5}, {0, 0, 1}, {2, 0, 0}, 1.25);
        EXPECT_TRUE(arc.transform(Qx3DTMatrix(c.m.data())));
        expectPoint(arc.getCentre(), c.centre);
        expectPoint(arc.getNormal(), c.normal);
        expectPoint(arc.getStartVector(), c.start);
        EXPECT_EQ(arc.getAngle(), 1.25);
    }
}

// The centre moves to (10,20,30), and radius 2 about Z gives 10 ± 2, 20 ± 2 and a flat z. The arc
// itself is const and must stay at the origin.
TEST(QxArc, TransformedBoxIsTheBoxOfTheTransformedCopy) {
    const double shift[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    const QxArc arc({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 6.28318530717959);
    Box b{};
    arc.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], Qx3DTMatrix(shift));
    expectBox(b, {12, 22, 30, 8, 18, 30});
    expectPoint(arc.getCentre(), {0, 0, 0});
}

} // namespace
