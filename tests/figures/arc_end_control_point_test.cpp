/*
 * Tests the handle at either end of an arc, which works out its position from the figure it points
 * to. Index 0 gives the start and index 1 the end of the sweep, while other indices give the
 * origin. The handle's bounding box shrinks to that one point.
 */
#include "figures/basic/QxArcEndControlPoint.h"
#include "figures/basic/QxArcFigure.h"
#include "geometry/QxArc.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The start is a vector from the centre, not a point: centre (1, 2, 3) with start (2, 0, 0) begins
// at (3, 2, 3).
struct EndCase {
    const char* name;
    Qx3DPoint centre, normal, start;
    double angle;
    int index;
    Qx3DPoint expected;
};

TEST(ArcEndControlPointTest, PositionFollowsTheArc) {
    constexpr double pi = std::numbers::pi;
    const EndCase cases[] = {
        {"angle 0: end on the start", {1, 2, 3}, {0, 0, 1}, {2, 0, 0}, 0.0, 1, {3, 2, 3}},
        {"angle 0: start", {1, 2, 3}, {0, 0, 1}, {2, 0, 0}, 0.0, 0, {3, 2, 3}},
        {"half turn: start", {2, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi, 0, {3, 0, 0}},
        {"half turn: end", {2, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi, 1, {1, 0, 0}},
        {"quarter turn about z", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi / 2, 1, {0, 1, 0}},
        {"zero normal: centre", {2, 5, -1}, {0, 0, 0}, {1, 0, 0}, pi / 2, 1, {2, 5, -1}},
        {"index 2: origin", {2, 5, -1}, {0, 0, 1}, {1, 0, 0}, pi / 2, 2, {0, 0, 0}},
        {"index -1: origin", {2, 5, -1}, {0, 0, 1}, {1, 0, 0}, pi / 2, -1, {0, 0, 0}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        QxArcFigure figure(QxArc(c.centre, c.normal, c.start, c.angle), nullptr);
        const QxArcEndControlPoint point(c.index, &figure);
        EXPECT_FALSE(point.isSelected());
        EXPECT_EQ(point.getPositionSource(), nullptr);
        // Preset to a value no case expects, so a call that writes nothing also fails in the cases
        // that expect the origin.
        Qx3DPoint p(9, 9, 9);
        point.getPosition(p);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9);
        EXPECT_NEAR(p.y, c.expected.y, 1e-9);
        EXPECT_NEAR(p.z, c.expected.z, 1e-9);
    }
}

TEST(ArcEndControlPointTest, BoxIsThePosition) {
    QxArcFigure figure(QxArc({2, 0, 0}, {0, 0, 1}, {1, 0, 0}, std::numbers::pi), nullptr);
    const QxArcEndControlPoint end(1, &figure);
    double b[6];
    end.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // Entries 0 and 3 are the two x bounds. They coincide because half a turn from (3, 0, 0) about
    // (2, 0, 0) ends at (1, 0, 0).
    EXPECT_NEAR(b[0], 1, 1e-9);
    EXPECT_NEAR(b[3], 1, 1e-9);
    EXPECT_NEAR(b[1], 0, 1e-9);
    EXPECT_NEAR(b[2], 0, 1e-9);
}

} // namespace
