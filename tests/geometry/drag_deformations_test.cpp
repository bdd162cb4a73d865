// The six drag deformations as pure functions of frame, extents, amounts,
// range and profile: the frames they build and the cases their users rely
// on (a quarter circle of the bend, the profiles' values, the range's end).

#include "geometry/QxDragDeformations.h"
#include "geometry/QxOperationMatrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double ddPi = std::numbers::pi;

void ddExpectNear(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}

// A row of points along world x from 0 to length, on y = 0, z = 0.
std::vector<Qx3DPoint> ddRow(double length, int count = 11) {
    std::vector<Qx3DPoint> row;
    for (int i = 0; i < count; ++i)
        row.emplace_back(length * i / (count - 1), 0, 0);
    return row;
}

// Bend along world x, bending toward +y: the frame is the world frame.
QxBendFrame ddBendAlongX(const std::vector<Qx3DPoint>& points) {
    const Qx3DPoint centre(1, 0, 0);
    const Qx3DPoint reference(0, 1, 0);
    return makeBendFrame(points, centre, Qx3DPoint::cross(centre, reference));
}

TEST(DragDeformationsTest, BendFrameFollowsTheAxesAndFallsBackToTheWorld) {
    const std::vector<Qx3DPoint> points = {{2, 1, 0}, {6, 3, 2}};
    const QxBendFrame bend = ddBendAlongX(points);
    EXPECT_DOUBLE_EQ(bend.xMin, 2);
    EXPECT_DOUBLE_EQ(bend.xMax, 6);
    EXPECT_DOUBLE_EQ(bend.thickness, 2);
    ddExpectNear(bend.axisEnd, {6, 2, 1});
    ddExpectNear(transformPoint(bend.base.toFrame, Qx3DPoint(2, 2, 1)), {0, 0, 0});
    ddExpectNear(bend.yAxis, {0, 1, 0});
    ddExpectNear(bend.zAxis, {0, 0, 1});

    // A reference parallel to the centre axis: the world axes, as they are.
    const QxBendFrame parallel = makeBendFrame(points, {0, 0, 1}, Qx3DPoint::cross({0, 0, 1}, {0, 0, 2}));
    ddExpectNear(parallel.yAxis, {0, 1, 0});
    ddExpectNear(parallel.zAxis, {0, 0, 1});
    EXPECT_DOUBLE_EQ(parallel.xMin, 2);

    // Along world y with the reference along z: x → y, y → z.
    const QxBendFrame turned = makeBendFrame(points, {0, 1, 0}, Qx3DPoint::cross({0, 1, 0}, {0, 0, 1}));
    ddExpectNear(turned.yAxis, {0, 0, 1});
    EXPECT_DOUBLE_EQ(turned.xMin, 1);
    EXPECT_DOUBLE_EQ(turned.xMax, 3);
}

TEST(DragDeformationsTest, BendCurlsARowOntoAQuarterCircle) {
    const double length = 3;
    const std::vector<Qx3DPoint> row = ddRow(length);
    const QxBendFrame bend = ddBendAlongX(row);
    const double radius = 2 * length / ddPi;
    for (const Qx3DPoint& p : row) {
        const Qx3DPoint q = bendVertex(p, bend.base, length, 90, 1);
        EXPECT_NEAR(std::hypot(q.x, q.y - radius), radius, 1e-9) << p.x;
        EXPECT_NEAR(q.z, 0, 1e-12);
    }
    ddExpectNear(bendVertex(row.back(), bend.base, length, 90, 1), {radius, radius, 0});
    // Angle 0 and the start of the axis: nothing moves.
    for (const Qx3DPoint& p : row)
        ddExpectNear(bendVertex(p, bend.base, length, 0, 1), p, 0);
    ddExpectNear(bendVertex({1e-5, 0.5, 0}, bend.base, length, 90, 1), {1e-5, 0.5, 0}, 0);
    // A negative angle curls toward -y.
    ddExpectNear(bendVertex(row.back(), bend.base, length, -90, 1), {radius, -radius, 0});
}

TEST(DragDeformationsTest, BendOverHalfTheRangeLeavesTheRestStraightAndTangent) {
    const double length = 4;
    const QxBendFrame bend = ddBendAlongX(ddRow(length));
    const double radius = 2 * (length / 2) / ddPi;
    ddExpectNear(bendVertex({2, 0, 0}, bend.base, length, 90, 0.5), {radius, radius, 0});
    // Beyond the range the row continues along +y from the arc's end.
    for (const double x : {2.5, 3.0, 4.0})
        ddExpectNear(bendVertex({x, 0, 0}, bend.base, length, 90, 0.5), {radius, radius + x - 2, 0});
}

TEST(DragDeformationsTest, BendDirectionTurnsTheCurlAboutTheAxis) {
    const double length = 3;
    const QxBendFrame bend = ddBendAlongX(ddRow(length));
    const double radius = 2 * length / ddPi;
    const QxDeformFrame turned = turnBendFrame(bend.base, 90);
    ddExpectNear(bendVertex({length, 0, 0}, turned, length, 90, 1), {radius, 0, radius});
}

// A box along world z from 0 to extent, x and y in -1 ... 1.
std::vector<Qx3DPoint> ddColumn(double extent) {
    return {{-1, -1, 0}, {1, 1, extent}};
}

TEST(DragDeformationsTest, ShrinkProfilesMoveAlongTheDirection) {
    const double extent = 8;
    const QxDirectionFrame frame = makeDirectionFrame(ddColumn(extent), {0, 0, 1});
    EXPECT_DOUBLE_EQ(frame.extent, extent);
    const struct {
        double amount, range, z;
        int profile;
        double expectedZ;
    } cases[] = {
        // Linear, amount 1: the range flattens onto z = 0, the rest moves by -L.
        {1, 1, 4, 0, 0},
        {1, 0.5, 2, 0, 0},
        {1, 0.5, 6, 0, 2},
        // Linear, amount -1: the range doubles.
        {-1, 1, 4, 0, 8},
        // Spline, amount 0.5, range 0.5 (L = 4): L/2 moves by L/4, L and beyond by L/2.
        {0.5, 0.5, 2, 2, 1},
        {0.5, 0.5, 4, 2, 2},
        {0.5, 0.5, 7, 2, 5},
        // Quadratic moves a z²/L.
        {0.5, 1, 4, 1, 4 - 0.5 * 16 / 8},
    };
    for (const auto& c : cases) {
        const Qx3DPoint q = shrinkVertex({0.5, -0.5, c.z}, frame.frame, frame.extent, c.amount,
                                         c.range, c.profile);
        EXPECT_NEAR(q.z, c.expectedZ, 1e-9) << c.amount << " " << c.range << " " << c.z;
        EXPECT_NEAR(q.x, 0.5, 1e-12);
        EXPECT_NEAR(q.y, -0.5, 1e-12);
    }
    // No extent along the direction: nothing moves.
    const QxDirectionFrame flat = makeDirectionFrame({{0, 0, 3}, {2, 1, 3}}, {0, 0, 1});
    EXPECT_DOUBLE_EQ(flat.extent, deformTolerance);
    ddExpectNear(shrinkVertex({1, 1, 3}, flat.frame, flat.extent, 1, 1, 0), {1, 1, 3}, 1e-12);
}

TEST(DragDeformationsTest, TwistTurnsByTheProfileOfTheRange) {
    const double extent = 10;
    const QxDirectionFrame frame = makeDirectionFrame(ddColumn(extent), {0, 0, 1});
    const auto angleAt = [&](double z, double angle, double range, int profile) {
        const Qx3DPoint q = twistVertex({1, 0, z}, frame.frame, frame.extent, angle, range, profile);
        EXPECT_NEAR(q.z, z, 1e-12);
        return std::atan2(q.y, q.x) * 180 / ddPi;
    };
    const struct {
        double z, range;
        int profile;
        double expected;
    } cases[] = {
        {10, 1, 0, 90}, {5, 1, 0, 45}, {0, 1, 0, 0},
        {5, 0.5, 0, 90}, {8, 0.5, 0, 90},
        {5, 1, 1, 22.5}, {5, 1, 2, 45},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(angleAt(c.z, 90, c.range, c.profile), c.expected, 1e-9) << c.z << " " << c.range;
    EXPECT_NEAR(angleAt(10, -90, 1, 0), -90, 1e-9);
}

TEST(DragDeformationsTest, DirectionFrameCentresTheCrossSection) {
    // Along world x: the frame's z is x, its origin at the box's start.
    const QxDirectionFrame frame = makeDirectionFrame({{2, 4, 6}, {12, 8, 10}}, {1, 0, 0});
    EXPECT_DOUBLE_EQ(frame.extent, 10);
    ddExpectNear(transformPoint(frame.frame.toFrame, Qx3DPoint(2, 6, 8)), {0, 0, 0});
}

// A box x 0 ... 10 (the axis), y 0 ... 2, z 0 ... 1.
QxShearFrame ddShearBox() {
    const Qx3DPoint axis(1, 0, 0);
    return makeShearFrame({{0, 0, 0}, {10, 2, 1}}, Qx3DPoint::cross(axis, {0, 1, 0}), axis);
}

TEST(DragDeformationsTest, ShearShiftsCrossSectionsByTheirPlaceAlongTheAxis) {
    const QxShearFrame shear = ddShearBox();
    EXPECT_DOUBLE_EQ(shear.width, 2);
    EXPECT_DOUBLE_EQ(shear.height, 1);
    ddExpectNear(shear.handle, {10, 1, 0.5});
    const struct {
        double x, range;
        double expectedY;
    } cases[] = {
        {10, 1, 2}, {0, 1, 0}, {5, 1, 1},        // one width: far end, near end, middle
        {5, 0.5, 2}, {7.5, 0.5, 2}, {2.5, 0.5, 1}, // far half by the full amount
        {0.01, 0, 2}, {0, 0, 0},                  // range 0 acts as 5e-5
    };
    for (const auto& c : cases) {
        const Qx3DPoint q = shearVertex({c.x, 0, 0}, shear, 1, 0, c.range, 0);
        EXPECT_NEAR(q.y, c.expectedY, 1e-9) << c.x << " " << c.range;
        EXPECT_NEAR(q.x, c.x, 1e-12);
        EXPECT_NEAR(q.z, 0, 1e-12);
    }
    // A flat figure does not move across its flat direction.
    const Qx3DPoint axis(1, 0, 0);
    const QxShearFrame flat = makeShearFrame({{0, 0, 0}, {10, 2, 0}}, Qx3DPoint::cross(axis, {0, 1, 0}), axis);
    EXPECT_NEAR(shearVertex({10, 0, 0}, flat, 0, 1, 1, 0).z, 0, 1e-12);
    // No axial extent: unchanged.
    const QxShearFrame point = makeShearFrame({{3, 3, 3}}, {0, 0, 1}, axis);
    ddExpectNear(shearVertex({3, 3, 3}, point, 1, 1, 1, 0), {3, 3, 3}, 0);
}

// A column x, y in -1 ... 1 and z 0 ... 4: the taper's frame is the world's.
QxTaperFrame ddTaperColumn() {
    const Qx3DPoint axis(0, 0, 1);
    const Qx3DPoint reference(1, 0, 0);
    return makeTaperFrame({{-1, -1, 0}, {1, 1, 4}}, reference, Qx3DPoint::cross(axis, reference));
}

TEST(DragDeformationsTest, TaperNarrowsTowardTheFarEnd) {
    const QxTaperFrame taper = ddTaperColumn();
    EXPECT_DOUBLE_EQ(taper.length, 4);
    EXPECT_DOUBLE_EQ(taper.halfWidth, 1);
    ddExpectNear(taper.axisPoint(taper.length), {0, 0, 4});
    ddExpectNear(taperVertex({1, 1, 4}, taper, 1, 1, 1, 0), {0, 0, 4});
    ddExpectNear(taperVertex({1, 1, 2}, taper, 1, 1, 1, 0), {0.5, 0.5, 2});
    ddExpectNear(taperVertex({1, 1, 0}, taper, 1, 1, 1, 0), {1, 1, 0});
    ddExpectNear(taperVertex({1, 1, 4}, taper, -1, 0, 1, 0), {2, 1, 4});
    // Range 0.5: the upper half scaled fully.
    for (const double z : {2.0, 3.0, 4.0})
        ddExpectNear(taperVertex({1, 1, z}, taper, 0.5, 0.5, 0.5, 0), {0.5, 0.5, z});
}

TEST(DragDeformationsTest, NarrowingProfilesAtHalfTheLength) {
    const struct {
        int profile;
        double expected;
    } cases[] = {{0, 0.5}, {1, 0.25}, {2, 0.75}, {3, 0.5}};
    for (const auto& c : cases)
        EXPECT_NEAR(taperProfile(0.5, c.profile), c.expected, 1e-12) << c.profile;
}

TEST(DragDeformationsTest, SqueezePinchesTheMiddleAndKeepsBothEnds) {
    const QxTaperFrame taper = ddTaperColumn();
    const struct {
        double z, range;
        int profile;
        double expectedX;
    } cases[] = {
        {2, 1, 0, 0}, {1, 1, 0, 0.5}, {3, 1, 0, 0.5}, {0, 1, 0, 1}, {4, 1, 0, 1},
        {1, 0.5, 0, 0}, {2.5, 0.5, 0, 0}, // between the quarter points: full amount
        {1, 1, 3, 0.5},                   // spline at a quarter: f = 0.5
    };
    for (const auto& c : cases) {
        const Qx3DPoint q = squeezeVertex({1, 1, c.z}, taper, 1, 0, c.range, c.profile);
        EXPECT_NEAR(q.x, c.expectedX, 1e-9) << c.z << " " << c.range;
        EXPECT_NEAR(q.y, 1, 1e-12);
    }
}

} // namespace
