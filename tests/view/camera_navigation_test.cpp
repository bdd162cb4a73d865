// The shared navigation arithmetic on a bare camera: turntable and roll
// angles, the trackball, the turn about an own axis, the pan that makes the
// scene follow the cursor, the wheel zoom that keeps the point under the
// cursor and the sphere fit.

#include "geometry/QxCamera.h"
#include "view/QxCameraNavigation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QxNavigation::ViewAngles;

// Exercises the navigation functions without a window or a view. They take start angles or a
// camera plus pointer pixels and hand back new angles, a shift or a zoom factor; applying the
// result is left to the caller, as the wheel zoom test does by hand. Tests that need a camera
// start from this helper, whose sphere of radius 10 about (1, 2, 3) and 300 by 200 viewport supply
// the numbers used further down. Functions that can refuse an input return false.
QxCamera navigationTestCamera(bool perspective) {
    QxCamera camera;
    camera.viewAngle2 = -30.0;
    camera.viewAngle3 = -45.0;
    camera.perspective = perspective;
    camera.setViewRangeBySphere(Qx3DPoint(1, 2, 3), 10.0, true);
    camera.setViewportSize(300, 200);
    return camera;
}

void expectNavigationPoint(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraNavigationTest, WrapsIntoTheHalfTurnsKeepingBothEnds) {
    // Angles from -180 to 180 come back unchanged, both ends included. Outside that range whole
    // turns are removed, and 540 lands on -180, not on 180.
    const double cases[][2] = {{190, -170}, {180, 180}, {-180, -180}, {-190, 170}, {540, -180},
                               {725, 5},    {0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(QxNavigation::wrapDegrees(c[0]), c[1]) << c[0];
}

TEST(CameraNavigationTest, TurntableFullWidthTurnsOnceAroundAndClearsTheTilt) {
    const ViewAngles start{25.0, -30.0, -45.0};
    // A drag of 300 pixels over a width of 300 is 360 degrees, so the third angle wraps back to
    // -45, while the first drops from 25 to 0.
    const ViewAngles full = QxNavigation::turntableTurn(start, 300, 0, 300, 200);
    EXPECT_DOUBLE_EQ(full.first, 0.0);
    EXPECT_DOUBLE_EQ(full.second, -30.0);
    EXPECT_NEAR(full.third, -45.0, 1e-12);
    // 75 of 300 pixels across is 90 degrees, taking the third angle from -45 to -135. 50 of 200
    // pixels down is also 90 degrees, taking the second from -30 to -120.
    const ViewAngles quarter = QxNavigation::turntableTurn(start, 75, 50, 300, 200);
    EXPECT_DOUBLE_EQ(quarter.second, -120.0);
    EXPECT_DOUBLE_EQ(quarter.third, -135.0);
    // Upside down the horizontal turn runs the other way.
    const ViewAngles flipped = QxNavigation::turntableTurn({0, 120, 0}, 75, 0, 300, 200);
    EXPECT_DOUBLE_EQ(flipped.third, 90.0);
    // Half the width is half a turn, which takes -45 to 135 after wrapping.
    const ViewAngles roll = QxNavigation::turntableRoll(start, 150, 300);
    EXPECT_DOUBLE_EQ(roll.first, 0.0);
    EXPECT_DOUBLE_EQ(roll.third, 135.0);
}

TEST(CameraNavigationTest, RollAboutTheCentreNeedsTwoPointsOffIt) {
    const ViewAngles start{10.0, -30.0, -45.0};
    ViewAngles r{1, 2, 3};
    // The start pixel (150, 100) is the exact centre of a 300 by 200 view and so has no direction
    // from it. The call fails and leaves the result as it was.
    EXPECT_FALSE(QxNavigation::rollAboutCentre(start, 150, 100, 200, 100, 300, 200, r));
    EXPECT_DOUBLE_EQ(r.first, 1.0);
    // Moving from right of the centre to below it is a quarter turn clockwise on screen, 10 + 90 =
    // 100. Moving to above it, as in the next call, gives 10 - 90 = -80.
    ASSERT_TRUE(QxNavigation::rollAboutCentre(start, 200, 100, 150, 150, 300, 200, r));
    EXPECT_NEAR(r.first, 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.second, -30.0);
    ASSERT_TRUE(QxNavigation::rollAboutCentre(start, 200, 100, 150, 50, 300, 200, r));
    EXPECT_NEAR(r.first, -80.0, 1e-9);
}

TEST(CameraNavigationTest, TrackballTurnsHalfATurnAcrossTheShorterSide) {
    QxCamera camera = navigationTestCamera(false);
    // With all angles zero the screen's vertical is world Z, so a horizontal drag shows up in the
    // third angle alone.
    camera.viewAngle1 = camera.viewAngle2 = camera.viewAngle3 = 0.0;
    ViewAngles r;
    EXPECT_FALSE(QxNavigation::trackballStep(camera, {0, 0, 0}, 0, 0, 300, 200, {}, r));
    // A horizontal drag turns about the screen's vertical (world Z at rest).
    ASSERT_TRUE(QxNavigation::trackballStep(camera, {0, 0, 0}, 100, 0, 300, 200, {}, r));
    // 100 pixels against the shorter side of 200 is half of 180 degrees. Only the size is checked,
    // not the sense of the turn.
    EXPECT_NEAR(std::abs(r.third), 90.0, 1e-9);
    EXPECT_NEAR(r.first, 0.0, 1e-9);
    EXPECT_NEAR(r.second, 0.0, 1e-9);
    // The conversion decides the axis actually used.
    int conversions = 0;
    // Replaces whatever axis the drag gave with world X, so the same 90 degrees must move to the
    // first angle. The counter shows that one step asks for one conversion.
    const QxNavigation::AxisConversion toX = [&conversions](const Qx3DPoint&) {
        ++conversions;
        return Qx3DPoint(1, 0, 0);
    };
    ASSERT_TRUE(QxNavigation::trackballStep(camera, {0, 0, 0}, 100, 0, 300, 200, toX, r));
    EXPECT_EQ(conversions, 1);
    EXPECT_NEAR(std::abs(r.first), 90.0, 1e-9);
    EXPECT_NEAR(r.third, 0.0, 1e-9);
}

TEST(CameraNavigationTest, TurnAboutOwnAxisKeepsThatAxis) {
    ViewAngles r;
    ASSERT_TRUE(QxNavigation::turnAboutOwnAxis({0, 0, 0}, 2, 30.0, r));
    EXPECT_NEAR(r.first, 0.0, 1e-9);
    EXPECT_NEAR(r.second, 0.0, 1e-9);
    EXPECT_NEAR(std::abs(r.third), 30.0, 1e-9);
    // Index 2 above turned the third angle; index 3 names no axis and is refused.
    EXPECT_FALSE(QxNavigation::turnAboutOwnAxis({0, 0, 0}, 3, 30.0, r));
}

TEST(CameraNavigationTest, ParallelPanMakesTheSceneFollowTheCursor) {
    const QxCamera camera = navigationTestCamera(false);
    Qx3DPoint shift;
    ASSERT_TRUE(QxNavigation::panStep(camera, 100, 80, 160, 50, 300, 200, -20.0, shift));
    // The shift is the world point under the old pixel minus the one under the new pixel, so
    // moving the camera by it brings the grabbed point under the cursor. The factor of -20 plays
    // no part in a parallel view.
    expectNavigationPoint(shift, camera.screenToWorld(100, 80) - camera.screenToWorld(160, 50),
                          1e-12);
}

TEST(CameraNavigationTest, PerspectivePanScalesWithTheFactor) {
    const QxCamera camera = navigationTestCamera(true);
    Qx3DPoint ten, twenty;
    ASSERT_TRUE(QxNavigation::panStep(camera, 100, 80, 160, 50, 300, 200, -10.0, ten));
    ASSERT_TRUE(QxNavigation::panStep(camera, 100, 80, 160, 50, 300, 200, -20.0, twenty));
    expectNavigationPoint(twenty, ten * 2.0, 1e-9);
    // Two zero shifts would also pass the comparison above, so the length is checked too.
    EXPECT_GT(ten.length(), 0.0);
}

TEST(CameraNavigationTest, WheelZoomKeepsThePointUnderTheCursorAndClamps) {
    QxCamera camera = navigationTestCamera(false);
    // The three maxima come first, then the three minima, which makes the centre (1, 2, 3). The
    // zoom moves this box in place, so the centre worked out below is already the new one.
    double box[6] = {11, 12, 13, -9, -8, -7};
    const Qx3DPoint before = camera.screenToWorld(40, 30);
    const double f = QxNavigation::wheelZoom(camera, box, 120, 40, 30, 300, 200);
    EXPECT_DOUBLE_EQ(f, 1.0 / 1.15);
    // Apply as the views do and look at the same pixel again.
    const Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    camera.setViewRangeBySphere(centre, 10.0, true);
    camera.setZoomAndPan(f, 0.0, 0.0);
    camera.setViewportSize(300, 200);
    const Qx3DPoint after = camera.screenToWorld(40, 30);
    // The pixel's ray still passes through the same point.
    const Qx3DSegment ray = camera.getScreenLine(40, 30);
    const Qx3DPoint d = (ray.getEnd() - ray.getStart()).normalized();
    const Qx3DPoint off = before - after;
    // Removes the part of the offset along the ray and measures the rest, since a difference in
    // depth does not move the point on screen.
    EXPECT_NEAR((off - d * Qx3DPoint::dot(off, d)).length(), 0.0, 1e-9);
    double tiny[6] = {1, 1, 1, -1, -1, -1};
    camera.setZoomAndPan(0.001, 0.0, 0.0);
    // Ten steps of 120 outwards would give 1.15 to the tenth power, about 4.05, but one call
    // enlarges the factor by at most 2.5. The huge inward turn on the next line stays at 0.001.
    EXPECT_DOUBLE_EQ(QxNavigation::wheelZoom(camera, tiny, -1200, 150, 100, 300, 200), 0.001 * 2.5);
    EXPECT_DOUBLE_EQ(QxNavigation::wheelZoom(camera, tiny, 100000, 150, 100, 300, 200), 0.001);
}

TEST(CameraNavigationTest, SphereFitIsTheInscribedCube) {
    const QxCamera camera = navigationTestCamera(false);
    // Taken from the same pixel that is measured below, so the radius must be zero; the start
    // value of -1 shows that it was written.
    const Qx3DPoint centre = camera.screenToWorld(150, 100);
    double radius = -1.0;
    ASSERT_TRUE(QxNavigation::sphereRadiusAt(camera, centre, 150, 100, radius));
    EXPECT_NEAR(radius, 0.0, 1e-9);
    double box[6];
    QxNavigation::sphereFitBox(Qx3DPoint(1, 2, 3), std::sqrt(3.0) * 2.0, box);
    // The half edge of the inscribed cube is the radius divided by the square root of 3, here 2,
    // giving 1 + 2 = 3 and 1 - 2 = -1 in x.
    const double expected[6] = {3, 4, 5, -1, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box[i], expected[i], 1e-12);
}

} // namespace
