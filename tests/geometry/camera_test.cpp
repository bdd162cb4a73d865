/*
 * Checks a camera's projection against hand-worked numbers and checks its queries against one
 * another. Two builders supply the cameras: cameraAt makes plain ones, and caseCamera turns a
 * table row into one with angles, zoom and perhaps a user coordinate system, which the
 * parameterised tests then query. The camera has public fields beside its setters, and the window
 * (left, right, bottom, top, near, far) is brought up to date by setViewportSize and
 * setViewRangeBySphere. The builders therefore write perspective first and call those two last,
 * and a test that switches perspective later calls setViewportSize again.
 */
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The sine of 20 degrees, the half angle a new camera's eye distance is expected to rest on.
constexpr double sin20 = 0.34202014332566871;

::testing::AssertionResult near(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance) {
    // Callers that mean "unchanged" pass a tolerance of 0, so equal points have to pass at that
    // value too.
    if (a.equals(b, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Compares exactly, with no tolerance. It therefore suits matrices that were set to the identity,
// not products that come out close to it; those are compared entry by entry with EXPECT_NEAR.
bool isIdentity(const Qx3DTMatrix& m) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m(i, j) != (i == j ? 1.0 : 0.0)) {
                return false;
            }
        }
    }
    return true;
}

// A user coordinate system: turned about all three axes and moved.
Qx3DTMatrix tiltedOrientation() {
    Qx3DTMatrix r, t;
    makeRotationMatrix(r, 0.3, -0.7, 1.1);
    makeTranslationMatrix(t, 2.0, -1.0, 0.5);
    // The right factor acts first, so a point is turned and then moved. The origin lands on (2,
    // -1, 0.5) itself; with the factors swapped, the shift would be turned as well.
    return t * r;
}

// The projection is set before the two setters because the window they compute depends on it: near
// is -5.05 in parallel and 0.12625 in perspective for radius 1. The orientation is still the
// identity here, so the centre is a world point.
QxCamera cameraAt(const Qx3DPoint& centre, double radius, bool perspective, int w, int h) {
    QxCamera c;
    c.perspective = perspective;
    c.setViewportSize(w, h);
    c.setViewRangeBySphere(centre, radius, false);
    return c;
}

// View states that exercise every factor of the transforms.
struct ViewCase {
    // The angles are in degrees and go to viewAngle1, viewAngle2 and viewAngle3 in that order. A
    // tilted row also gets tiltedOrientation, so that world and user coordinates differ.
    double a1, a2, a3;
    double expand, panX, panY;
    bool tilted;
    int w, h;
};

// The rows cover zoom below, at and above 1, and wide, tall and square viewports. The pan is 0 in
// each row, which the gaze centre tests need, since a pan would move that centre off the middle of
// the viewport. A new row needs a viewport and tilt not yet listed, because the test names are
// built from them and must be unique.
const std::vector<ViewCase> viewCases = {
    {0, 0, 0, 1, 0, 0, false, 1000, 1000},     {0, -45, -45, 1, 0, 0, false, 800, 400},
    {30, -60, 120, 2.5, 0, 0, true, 400, 800}, {-170, 10, -95, 0.5, 0, 0, true, 640, 480},
    {0, -90, -90, 1.3, 0, 0, false, 333, 777},
};

QxCamera caseCamera(const ViewCase& v, bool perspective) {
    QxCamera c;
    if (v.tilted) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would
        // not compile in a function that returns a camera.
        EXPECT_TRUE(c.setOrientation(tiltedOrientation()));
    }
    c.viewAngle1 = v.a1;
    c.viewAngle2 = v.a2;
    c.viewAngle3 = v.a3;
    c.perspective = perspective;
    c.setZoomAndPan(v.expand, v.panX, v.panY);
    c.setViewportSize(v.w, v.h);
    // With false the centre is given in the user coordinate system. In a tilted row it is
    // therefore not the world point (1.5, -2, 0.75), and tests that need the world centre read it
    // back with true.
    c.setViewRangeBySphere({1.5, -2.0, 0.75}, 3.0, false);
    return c;
}

} // namespace

// Radius 1 gets a margin of one percent, so the half side is 1.01. The parallel depth is 5 times
// that to either side of the centre, 5.05. In perspective the near plane lies at 1.01 / 8 =
// 0.12625 and the far plane at 1.01 * 40 = 40.4 from the eye.
TEST(CameraTest, DefaultViewRangeOfRadiusOne) {
    QxCamera c = cameraAt({0, 0, 0}, 1.0, false, 1000, 1000);
    EXPECT_DOUBLE_EQ(c.left, -1.01);
    EXPECT_DOUBLE_EQ(c.right, 1.01);
    EXPECT_DOUBLE_EQ(c.bottom, -1.01);
    EXPECT_DOUBLE_EQ(c.top, 1.01);
    EXPECT_DOUBLE_EQ(c.near, -5.05);
    EXPECT_DOUBLE_EQ(c.far, 5.05);

    c.perspective = true;
    // Same size as before: the call is there to recompute the window after perspective was written
    // directly.
    c.setViewportSize(1000, 1000);
    EXPECT_DOUBLE_EQ(c.near, 0.12625);
    EXPECT_DOUBLE_EQ(c.far, 40.4);
    // At this distance a sphere of radius 1.01 around the gaze centre just touches the sides of
    // the view cone: 1.01 / sin 20° = 2.953.
    EXPECT_NEAR(c.eyeDistance, 1.01 / sin20, 1e-12);
    EXPECT_NEAR(c.eyeDistance, 2.953, 5e-4);
    // In perspective the window lies on the near plane, so its half side is the tangent of the
    // half angle times the near distance.
    const double t = std::tan(c.perspectiveAngle) * 0.12625;
    EXPECT_NEAR(c.right, t, 1e-15);
    EXPECT_NEAR(c.top, t, 1e-15);
}

// No setter has run, so the defaults alone must give a window and viewport that can be divided by.
// The world origin is expected at the middle, pixel (500, 500).
TEST(CameraTest, FreshCameraIsUsableBeforeAnyViewRange) {
    QxCamera c;
    double x = 0.0, y = 0.0;
    c.worldToScreen({0, 0, 0}, x, y);
    EXPECT_DOUBLE_EQ(x, 500.0);
    EXPECT_DOUBLE_EQ(y, 500.0);
    EXPECT_TRUE(isIdentity(c.orientation));
    EXPECT_TRUE(isIdentity(c.inverseOrientation));
}

TEST(CameraTest, ViewportAspectWidensTheLongerSide) {
    struct Case {
        bool perspective;
        int w, h;
        double halfWidth, halfHeight; // in units of the short half side
    };
    for (const Case& k : std::vector<Case>{{false, 800, 400, 2, 1},
                                           {false, 400, 800, 1, 2},
                                           {true, 800, 400, 2, 1},
                                           {true, 400, 800, 1, 2}}) {
        QxCamera c = cameraAt({0, 0, 0}, 2.0, k.perspective, k.w, k.h);
        // The half side that belongs to the shorter viewport side: measured on the near plane in
        // perspective, and halfSize itself in parallel. At 800x400 the height keeps one unit and
        // the width gets two, so fitting the longer side never crops the shorter one.
        const double unit =
            k.perspective ? std::tan(c.perspectiveAngle) * c.perspectiveNear : c.halfSize;
        EXPECT_NEAR(c.right, k.halfWidth * unit, 1e-12) << k.w << "x" << k.h;
        EXPECT_NEAR(c.left, -k.halfWidth * unit, 1e-12);
        EXPECT_NEAR(c.top, k.halfHeight * unit, 1e-12);
        EXPECT_NEAR(c.bottom, -k.halfHeight * unit, 1e-12);
    }
}

TEST(CameraTest, PerspectiveAngleIsClampedAndTheWindowWaits) {
    struct Case {
        double in, stored;
    };
    // Angles are passed in degrees, held to the range 1 to 80 and stored in radians. So 0 and -30
    // both become 1, and 400 becomes 80.
    for (const Case& k : std::vector<Case>{{0, 1}, {-30, 1}, {90, 80}, {400, 80}, {35, 35}}) {
        QxCamera c = cameraAt({0, 0, 0}, 1.0, true, 1000, 1000);
        const double oldTop = c.top;
        c.setPerspectiveAngle(k.in);
        EXPECT_NEAR(c.perspectiveAngle, k.stored * 0.0174532925199433, 1e-15) << k.in;
        EXPECT_NEAR(c.eyeDistance, c.halfSize / std::sin(c.perspectiveAngle), 1e-12);
        // The eye distance follows the new angle at once, but the window keeps its old size until
        // setViewportSize runs. Code that changes the angle has to make that second call before it
        // projects, or the window and the eye distance belong to different angles.
        EXPECT_EQ(c.top, oldTop);
        c.setViewportSize(1000, 1000);
        EXPECT_NEAR(c.top, std::tan(c.perspectiveAngle) * c.perspectiveNear, 1e-15);
    }
}

TEST(CameraTest, ParallelDepthFollowsTheZoomRuleOfEachSetter) {
    struct Case {
        double expand;
        double afterViewport, afterSphere; // depth in units of halfSize
    };
    // After the sphere setter the depth is 5 * expand half sizes; after the viewport setter it is
    // 5 * max(1, expand). The two differ only when zoomed out: at 0.5 the depth is 2.5 half sizes
    // and then 5. At 2 both give 10.
    for (const Case& k : std::vector<Case>{{0.5, 5, 2.5}, {1, 5, 5}, {2, 10, 10}}) {
        QxCamera c;
        c.setZoomAndPan(k.expand, 0, 0);
        c.setViewportSize(1000, 1000);
        c.setViewRangeBySphere({0, 0, 0}, 1.0, false);
        EXPECT_NEAR(c.far, k.afterSphere * c.halfSize, 1e-12) << k.expand;
        EXPECT_NEAR(c.near, -k.afterSphere * c.halfSize, 1e-12);
        // Repeats the same size on purpose, so that the viewport setter's rule is the last one
        // applied.
        c.setViewportSize(1000, 1000);
        EXPECT_NEAR(c.far, k.afterViewport * c.halfSize, 1e-12) << k.expand;
        EXPECT_NEAR(c.near, -k.afterViewport * c.halfSize, 1e-12);
    }
}

TEST(CameraTest, ZeroOrNegativeViewportSideKeepsTheWindow) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 500}, {500, 0}, {-20, 300}}) {
        QxCamera c = cameraAt({0, 0, 0}, 1.0, false, 800, 400);
        // At 800x400 the right edge is 2 * 1.01 = 2.02. A side of 0 or less is stored as 1, and a
        // window refitted to 1x500 would end at 1.01, so the exact comparison shows that the refit
        // was skipped.
        const double oldRight = c.right;
        c.setViewportSize(w, h);
        EXPECT_EQ(c.viewportWidth, w > 0 ? w : 1);
        EXPECT_EQ(c.viewportHeight, h > 0 ? h : 1);
        EXPECT_EQ(c.right, oldRight);
    }
}

TEST(CameraTest, PanShiftsTheWindow) {
    QxCamera c;
    c.setZoomAndPan(1.0, 0.25, -0.5);
    c.setViewportSize(1000, 1000);
    c.setViewRangeBySphere({0, 0, 0}, 1.0, false);
    // The pan is in window units, not pixels: left is 0.25 - 1.01 = -0.76 and top is -0.5 + 1.01 =
    // 0.51. The window moves without changing size.
    EXPECT_DOUBLE_EQ(c.left, 0.25 - 1.01);
    EXPECT_DOUBLE_EQ(c.top, -0.5 + 1.01);
    // The window centre (pan) is what the viewport centre shows.
    double x = 0.0, y = 0.0;
    // screenToWorld returns a point on the near plane, so the x coordinate depends on the depth
    // range and is left out of the checks below.
    const Qx3DPoint p = c.screenToWorld(500, 500);
    c.worldToScreen(p, x, y);
    EXPECT_NEAR(x, 500, 1e-9);
    EXPECT_NEAR(y, 500, 1e-9);
    EXPECT_NEAR(p.y, 0.25, 1e-12); // view x is world +y at zero angles
    EXPECT_NEAR(p.z, -0.5, 1e-12);
}

TEST(CameraTest, ZeroAnglesLookAlongMinusXWithYRightAndZUp) {
    for (bool perspective : {false, true}) {
        QxCamera c = cameraAt({0, 0, 0}, 1.0, perspective, 1000, 1000);
        double x0, y0, xr, yr, xu, yu;
        c.worldToScreen({0, 0, 0}, x0, y0);
        c.worldToScreen({0, 0.5, 0}, xr, yr);
        c.worldToScreen({0, 0, 0.5}, xu, yu);
        // The limit of 100 pixels only settles the direction. In parallel the real shift is 0.5 /
        // 1.01 * 500, about 248 pixels, and in perspective about 233.
        EXPECT_GT(xr, x0 + 100);
        EXPECT_NEAR(yr, y0, 1e-9);
        // Pixel rows count downwards, so a point higher in the world has a smaller y.
        EXPECT_LT(yu, y0 - 100);
        EXPECT_NEAR(xu, x0, 1e-9);
        const Qx3DSegment line = c.getScreenLine(500, 500);
        const Qx3DPoint d = line.getDirection().normalized();
        EXPECT_TRUE(near(d, {-1, 0, 0}, 1e-12)) << perspective;
    }
}

namespace {

// "Viewport800x400", "Viewport400x800Tilted": every case has its own viewport.
std::string viewCaseName(const ViewCase& v) {
    // GoogleTest accepts only letters, digits and underscores in a parameter name, hence the "x"
    // and no spaces or signs.
    return "Viewport" + std::to_string(v.w) + "x" + std::to_string(v.h) +
           (v.tilted ? "Tilted" : "");
}

// GoogleTest finds this overload through the namespace of ViewCase, so it has to stay in the same
// one. Without it a failing case would be printed as raw bytes.
void PrintTo(const ViewCase& v, std::ostream* os) {
    *os << viewCaseName(v);
}

// Holds no state of its own: each test builds its cameras from the row, so a change made by one
// test cannot reach another.
class CameraViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CameraViewTest, GazeCentreLandsOnTheViewportCentre) {
    const ViewCase& v = GetParam();
    for (bool perspective : {false, true}) {
        const QxCamera c = caseCamera(v, perspective);
        Qx3DPoint centre;
        double r = 0.0;
        // The centre is asked for in world coordinates, because worldToScreen takes world points.
        // With false a tilted row would project the wrong point.
        c.getViewRangeBySphere(centre, r, true);
        double x = 0.0, y = 0.0;
        c.worldToScreen(centre, x, y);
        EXPECT_NEAR(x, v.w / 2.0, 1e-7) << perspective;
        EXPECT_NEAR(y, v.h / 2.0, 1e-7) << perspective;
    }
}

TEST_P(CameraViewTest, CentralScreenLinePassesThroughTheGazeCentre) {
    const QxCamera c = caseCamera(GetParam(), true);
    Qx3DPoint centre, eye, direction, up;
    double r = 0.0;
    c.getViewRangeBySphere(centre, r, true);
    ASSERT_TRUE(c.getEyePointAndDirection(eye, direction, up));
    EXPECT_TRUE(near(eye + direction, centre, 1e-9));
    // The direction is not a unit vector: its length is the eye distance, which is why eye +
    // direction gives the gaze centre. Callers that want only the heading must normalise it.
    EXPECT_NEAR(direction.length(), c.eyeDistance, 1e-9);
    EXPECT_NEAR(up.length(), 1.0, 1e-12);
    EXPECT_NEAR(Qx3DPoint::dot(up, direction), 0.0, 1e-9);

    const Qx3DSegment line = c.getScreenLine(c.viewportWidth / 2.0, c.viewportHeight / 2.0);
    const Qx3DPoint u = line.getDirection().normalized();
    // The screen line runs from the near plane to the far plane. Its ends lie exactly that far
    // from the eye only on the central line; a slanted line travels further to reach the same
    // planes.
    EXPECT_TRUE(near(line.getStart(), eye + direction.normalized() * c.perspectiveNear, 1e-9));
    EXPECT_TRUE(near(line.getEnd(), eye + direction.normalized() * c.perspectiveFar, 1e-8));
    // The gaze centre lies on the line.
    const Qx3DPoint toCentre = centre - line.getStart();
    // The cross product with a unit vector has the length of the centre's perpendicular distance
    // from the line.
    EXPECT_LT(Qx3DPoint::cross(toCentre, u).length(), 1e-9);

    Qx3DPoint point, forward, axisUp;
    ASSERT_TRUE(c.getViewAxes(point, forward, axisUp));
    // The axis point lies behind the eye by the near distance, not at the eye. Unlike the
    // direction above, forward has unit length.
    EXPECT_TRUE(near(point, eye - direction.normalized() * c.perspectiveNear, 1e-9));
    EXPECT_TRUE(near(forward, direction.normalized(), 1e-12));
    EXPECT_TRUE(near(axisUp, up, 1e-12));
}

TEST_P(CameraViewTest, ScreenQueriesAgreeWithEachOther) {
    const ViewCase& v = GetParam();
    for (bool perspective : {false, true}) {
        const QxCamera c = caseCamera(v, perspective);
        Qx3DTMatrix m, view, gaze;
        c.getWorldToScreenMatrix(m);
        c.getViewMatrix(view);
        c.getWorldToGazeMatrix(gaze);
        const Qx3DTMatrix round = gaze * view;
        // Two opposite corners, an inner pixel and one outside the viewport. The last must come
        // back as it went in, which shows that projections are not clamped to the viewport.
        for (const auto& [px, py] : std::vector<std::pair<double, double>>{
                 {0, 0}, {v.w * 0.3, v.h * 0.8}, {v.w, v.h}, {-40, v.h + 25.0}}) {
            // Every point of a pixel's screen line projects back onto that pixel,
            // through worldToScreen and through the homogeneous matrix.
            const Qx3DSegment line = c.getScreenLine(px, py);
            for (double t : {0.0, 0.4, 1.0}) {
                const Qx3DPoint p = line.getStart() + line.getDirection() * t;
                double x = 0.0, y = 0.0;
                c.worldToScreen(p, x, y);
                EXPECT_NEAR(x, px, 1e-6) << perspective << " t=" << t;
                EXPECT_NEAR(y, py, 1e-6);
                const double h[4] = {p.x, p.y, p.z, 1.0};
                const auto q = transformHomogeneousPoint(m, h);
                // The matrix gives homogeneous coordinates, and in perspective the fourth one
                // varies with depth, so pixels appear only after the division.
                EXPECT_NEAR(q[0] / q[3], px, 1e-6);
                EXPECT_NEAR(q[1] / q[3], py, 1e-6);
            }
            EXPECT_TRUE(near(c.screenToWorld(px, py), line.getStart(), 1e-12));
        }
        // View -> world -> gaze differs from the identity only by the eye offset.
        const double eyeOffset = perspective ? c.eyeDistance : 0.0;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                const double expected = (i == j ? 1.0 : 0.0) + (i == 2 && j == 3 ? eyeOffset : 0);
                EXPECT_NEAR(round(i, j), expected, 1e-9) << i << "," << j;
            }
        }
    }
}

TEST_P(CameraViewTest, EyePlacementRoundTrips) {
    const ViewCase& v = GetParam();
    QxCamera c = caseCamera(v, false);
    const double oldRadius = c.viewRadius;
    struct Placement {
        Qx3DPoint eye, direction, up;
    };
    // The rows are a plain side view, a slanted one whose up is not perpendicular, a look straight
    // down, and a very short direction. The last has length 0.0023, small but still accepted. The
    // same camera goes through them in turn, so each placement starts from the state the previous
    // one left.
    for (const Placement& k :
         std::vector<Placement>{{{10, 0, 0}, {-10, 0, 0}, {0, 0, 1}},
                                {{3, -4, 5}, {-1, 2, -0.5}, {0.2, 0.1, 1}},
                                {{-2, 7, 1}, {0, 0, -6}, {1, 0, 0}},
                                {{0.5, 0.5, 0.5}, {0.001, 0.002, 0.0005}, {0, 1, 0}}}) {
        double a1 = 0.0, a2 = 0.0, a3 = 0.0;
        ASSERT_TRUE(c.setEyePointAndDirection(k.eye, k.direction, k.up, a1, a2, a3));
        // The camera began in parallel projection; placing the eye switches it to perspective. The
        // radius stays as it was and the pan goes back to 0.
        EXPECT_TRUE(c.perspective);
        EXPECT_EQ(a1, c.viewAngle1);
        EXPECT_EQ(a3, c.viewAngle3);
        EXPECT_EQ(c.viewRadius, oldRadius);
        EXPECT_EQ(c.panX, 0.0);
        Qx3DPoint eye, direction, up;
        ASSERT_TRUE(c.getEyePointAndDirection(eye, direction, up));
        const double scale = k.direction.length();
        EXPECT_TRUE(near(eye, k.eye, 1e-9 * (1 + k.eye.length())));
        EXPECT_TRUE(near(direction, k.direction, 1e-9 * scale));
        // Up is the given up made perpendicular to the direction.
        const Qx3DPoint d = k.direction.normalized();
        // Takes away the part of up that lies along the direction. In the second row that part is
        // -0.218 along the unit direction, which turns (0.2, 0.1, 1) into about (0.105, 0.290,
        // 0.952) before scaling to length 1.
        const Qx3DPoint expectedUp = (k.up - d * Qx3DPoint::dot(d, k.up)).normalized();
        EXPECT_TRUE(near(up, expectedUp, 1e-7));

        // The observation-point form gives the same eye and gaze.
        QxCamera o = c;
        // Spoils two angles first, so the checks below cannot pass on values copied from c.
        o.viewAngle1 = 40;
        o.viewAngle2 = -10;
        // The first argument is the gaze vector and the second the eye. No up vector is given, so
        // viewAngle1 ends at 0 and up is not compared.
        ASSERT_TRUE(o.setEyePointAndObservationPoint(k.direction, k.eye));
        ASSERT_TRUE(o.getEyePointAndDirection(eye, direction, up));
        EXPECT_TRUE(near(eye, k.eye, 1e-9 * (1 + k.eye.length())));
        EXPECT_TRUE(near(direction, k.direction, 1e-9 * scale));
        EXPECT_EQ(o.viewAngle1, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, CameraViewTest, ::testing::ValuesIn(viewCases),
                         [](const auto& info) { return viewCaseName(info.param); });

TEST(CameraTest, EyePlacementRefusesDegenerateInput) {
    struct Case {
        Qx3DPoint direction, up;
    };
    // In turn: up along the direction, up against it, a direction of length 0, and an up vector
    // too short to use. None of them fixes a screen orientation.
    for (const Case& k : std::vector<Case>{{{1, 2, 3}, {2, 4, 6}},
                                           {{1, 0, 0}, {-3, 0, 0}},
                                           {{0, 0, 0}, {0, 0, 1}},
                                           {{1, 0, 0}, {0, 0, 1e-6}}}) {
        QxCamera c = cameraAt({1, 2, 3}, 4.0, false, 1000, 1000);
        c.viewAngle1 = 10;
        c.viewAngle2 = -20;
        c.viewAngle3 = 30;
        const QxCamera before = c;
        double a1 = 99, a2 = 99, a3 = 99;
        EXPECT_FALSE(c.setEyePointAndDirection({5, 5, 5}, k.direction, k.up, a1, a2, a3));
        // A refused placement still leaves the camera in perspective. Angles, radius, zoom and
        // gaze centre keep their values, and a1 still holds the 99 it was given.
        EXPECT_TRUE(c.perspective);
        EXPECT_EQ(a1, 99);
        EXPECT_EQ(c.viewAngle1, 10);
        EXPECT_EQ(c.viewAngle2, -20);
        EXPECT_EQ(c.viewAngle3, 30);
        EXPECT_EQ(c.viewRadius, before.viewRadius);
        EXPECT_EQ(c.expandRatio, before.expandRatio);
        EXPECT_TRUE(near(c.gazeCentre, before.gazeCentre, 0));
    }
    QxCamera parallel = cameraAt({0, 0, 0}, 1.0, false, 100, 100);
    // These calls need an eye, which a parallel camera does not have, so they return false and
    // leave the point passed first untouched.
    EXPECT_FALSE(parallel.setEyePointAndObservationPoint({1, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(parallel.setDistanceToScreen(1.0));
    Qx3DPoint untouched{7, 7, 7}, a, b;
    EXPECT_FALSE(parallel.getEyePointAndDirection(untouched, a, b));
    EXPECT_FALSE(parallel.getViewAxes(untouched, a, b));
    EXPECT_TRUE(near(untouched, {7, 7, 7}, 0));
    parallel.perspective = true;
    // In perspective the same calls are refused for their size instead: a gaze length or screen
    // distance of 1e-6 counts as zero.
    EXPECT_FALSE(parallel.setEyePointAndObservationPoint({1e-6, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(parallel.setDistanceToScreen(1e-6));
}

TEST(CameraTest, DistanceToScreenKeepsTheEye) {
    for (bool tilted : {false, true}) {
        QxCamera c;
        if (tilted) {
            c.setOrientation(tiltedOrientation());
        }
        c.perspective = true;
        c.viewAngle2 = -45;
        c.viewAngle3 = -45;
        c.setViewportSize(800, 600);
        c.setViewRangeBySphere({1, 2, 3}, 2.0, false);
        Qx3DPoint eye, direction, up;
        ASSERT_TRUE(c.getEyePointAndDirection(eye, direction, up));
        const double radius = c.viewRadius, distance = c.eyeDistance, nearPlane = c.near;

        // Doubling the near distance scales the whole view about the eye: the radius goes from 2
        // to 4 and the eye distance doubles. With the eye fixed, the gaze centre has to move away
        // along the gaze, so only the normalised directions are compared.
        ASSERT_TRUE(c.setDistanceToScreen(2 * nearPlane));
        EXPECT_NEAR(c.viewRadius, 2 * radius, 1e-12);
        EXPECT_NEAR(c.eyeDistance, 2 * distance, 1e-12);
        EXPECT_NEAR(c.near, 2 * nearPlane, 1e-12);
        Qx3DPoint eye2, direction2, up2;
        ASSERT_TRUE(c.getEyePointAndDirection(eye2, direction2, up2));
        EXPECT_TRUE(near(eye2, eye, 1e-9));
        EXPECT_TRUE(near(direction2.normalized(), direction.normalized(), 1e-12));
    }
}

TEST(CameraTest, SingularOrientationFallsBackToIdentity) {
    QxCamera c;
    ASSERT_TRUE(c.setOrientation(tiltedOrientation()));
    EXPECT_FALSE(isIdentity(c.orientation));
    Qx3DTMatrix product = c.orientation * c.inverseOrientation;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-12);
        }
    }
    Qx3DTMatrix flat;
    // A y scale of 0 flattens space, so the matrix has no inverse. The call reports false but does
    // not keep the earlier tilted orientation: both matrices become the identity, and so stay a
    // matching pair.
    makeScaleMatrix(flat, 1.0, 0.0, 1.0);
    EXPECT_FALSE(c.setOrientation(flat));
    EXPECT_TRUE(isIdentity(c.orientation));
    EXPECT_TRUE(isIdentity(c.inverseOrientation));
}

TEST(CameraTest, ViewRangeCentreGoesThroughTheOrientation) {
    QxCamera c;
    c.setOrientation(tiltedOrientation());
    const Qx3DPoint world{4, -3, 2};
    c.setViewRangeBySphere(world, 2.5, true);
    // With true the world centre passes through the inverse orientation before it is stored, and
    // reading with true applies the orientation again. Reading with false hands out the stored
    // centre as it is.
    EXPECT_TRUE(near(c.gazeCentre, world.transformed(c.inverseOrientation), 1e-12));
    Qx3DPoint back;
    double r = 0.0;
    c.getViewRangeBySphere(back, r, true);
    EXPECT_TRUE(near(back, world, 1e-12));
    EXPECT_EQ(r, 2.5);
    c.getViewRangeBySphere(back, r, false);
    EXPECT_TRUE(near(back, c.gazeCentre, 0));
}

TEST(CameraTest, VisibleSphereFollowsPanAndZoom) {
    for (bool perspective : {false, true}) {
        QxCamera c;
        c.setOrientation(tiltedOrientation());
        c.perspective = perspective;
        c.viewAngle2 = -30;
        c.setZoomAndPan(2.0, 0.3, -0.2);
        c.setViewportSize(500, 500);
        c.setViewRangeBySphere({1, 1, 1}, 4.0, true);
        Qx3DPoint centre;
        double half = 0.0;
        c.getVisibleSphere(centre, half);
        // Zoom 2 halves what is visible: 1.01 / 2 * 4 = 2.02.
        EXPECT_DOUBLE_EQ(half, 1.01 / 2.0 * 4.0);
        // The pan moves the centre along the screen's right and up, in the world.
        Qx3DTMatrix view;
        c.getViewMatrix(view);
        // The view matrix also moves points, so each axis is the difference between two
        // transformed points, in which the shift cancels out.
        const Qx3DPoint o = Qx3DPoint(0, 0, 0).transformed(view);
        const Qx3DPoint right = (Qx3DPoint(1, 0, 0).transformed(view) - o).normalized();
        const Qx3DPoint up = (Qx3DPoint(0, 1, 0).transformed(view) - o).normalized();
        EXPECT_TRUE(near(centre, Qx3DPoint(1, 1, 1) + right * 0.3 + up * -0.2, 1e-9))
            << perspective;
    }
}

TEST(CameraTest, ScaleToPointDepthGrowsWithDistance) {
    QxCamera c = cameraAt({0, 0, 0}, 1.0, true, 1000, 1000);
    Qx3DPoint eye, direction, up;
    c.getEyePointAndDirection(eye, direction, up);
    // The gaze centre lies eyeDistance / near times as far as the screen.
    double dx = 1.0, dy = -2.0;
    c.scaleToPointDepth(dx, dy, {0, 0, 0});
    // By similar triangles a screen step grows with depth: 2.953 / 0.12625 is about 23.4, so (1,
    // -2) becomes about (23.4, -46.8). In parallel a step has the same size at any depth and stays
    // (1, -2).
    const double k = c.eyeDistance / c.perspectiveNear;
    EXPECT_NEAR(dx, k, 1e-9);
    EXPECT_NEAR(dy, -2 * k, 1e-9);

    QxCamera p = cameraAt({0, 0, 0}, 1.0, false, 1000, 1000);
    dx = 1.0;
    dy = -2.0;
    p.scaleToPointDepth(dx, dy, {0, 0, 0});
    EXPECT_EQ(dx, 1.0);
    EXPECT_EQ(dy, -2.0);
}

TEST(CameraTest, DepthQueriesUseTheUndividedScreenDepth) {
    // Parallel: z' = -z_view, so one unit along a screen line (towards -z) adds 1.
    QxCamera c = cameraAt({0, 0, 0}, 1.0, false, 640, 480);
    double factors[4];
    c.getCornerDepthFactors(factors);
    for (double f : factors) {
        EXPECT_NEAR(f, 1.0, 1e-12);
    }
    double front = 0.0, back = 0.0;
    c.getCentralDepthRange(front, back);
    EXPECT_NEAR(front, c.near, 1e-12);
    EXPECT_NEAR(back, c.far, 1e-12);

    // Perspective: z' is the eye distance along the axis, so a corner's factor
    // is the cosine of its ray with the axis.
    c.perspective = true;
    c.setViewportSize(640, 480);
    c.getCornerDepthFactors(factors);
    const double cornerX = c.right, cornerY = c.top;
    // The corner ray is (right, top, near) seen from the eye. At 640x480 with the default angle
    // the cosine is about 0.855, the same at all four corners because there is no pan.
    const double cosine =
        c.near / std::sqrt(cornerX * cornerX + cornerY * cornerY + c.near * c.near);
    for (double f : factors) {
        EXPECT_NEAR(f, cosine, 1e-9);
    }
    c.getCentralDepthRange(front, back);
    EXPECT_NEAR(front, c.perspectiveNear, 1e-9);
    EXPECT_NEAR(back, c.perspectiveFar, 1e-7);
}

TEST(CameraTest, DegeneratePerspectiveProjectsToTheCentre) {
    QxCamera c = cameraAt({0, 0, 0}, 1.0, true, 300, 200);
    Qx3DPoint eye, direction, up;
    c.getEyePointAndDirection(eye, direction, up);
    double x = 0.0, y = 0.0;
    // The eye has depth 0, so the perspective division has no result. The viewport centre, (150,
    // 100) for 300x200, is given instead of an infinite or undefined pixel.
    c.worldToScreen(eye, x, y); // a point in the eye's plane has no image
    EXPECT_EQ(x, 150.0);
    EXPECT_EQ(y, 100.0);
}

} // namespace
