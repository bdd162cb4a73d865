// Mouse drags to restricted movements and rotations, computed on a bare
// camera, and the step key as a view reads it.

#include "view/QxViewMapping.h"

#include "document/QxUserCoordinateSystem.h"
#include "geometry/QxCamera.h"
#include "tests/view/view_test_host.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double qx3dviewMovementPi = 3.14159265358979323846;

struct ViewAngles {
    double a1, a2, a3;
};
// Side: looking along world -X (Y right, Z up); front: along +Y; top: along -Z.
constexpr ViewAngles sideView{0, 0, 0};
constexpr ViewAngles frontView{0, 0, -90};
constexpr ViewAngles topView{0, -90, -90};

// A parallel camera over a 1000 x 1000 client showing 200 x 200 units around
// the origin: 0.2 units a pixel.
QxCamera qx3dviewMovementMakeCamera(ViewAngles angles) {
    QxCamera camera;
    camera.viewAngle1 = angles.a1;
    camera.viewAngle2 = angles.a2;
    camera.viewAngle3 = angles.a3;
    camera.setViewportSize(1000, 1000);
    camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 100 / 1.01, true);
    return camera;
}

QxMouseMapping makeMapping(const QxCamera& camera) {
    QxMouseMapping mapping(camera);
    mapping.clientWidth = camera.viewportWidth;
    mapping.clientHeight = camera.viewportHeight;
    return mapping;
}

// The pixel drag that carries the world point base by move on the screen.
void dragFor(const QxCamera& camera, const Qx3DPoint& base, const Qx3DPoint& move, int& dx,
             int& dy) {
    double x0, y0, x1, y1;
    camera.worldToScreen(base, x0, y0);
    camera.worldToScreen(base + move, x1, y1);
    dx = static_cast<int>(std::lround(x1 - x0));
    dy = static_cast<int>(std::lround(y1 - y0));
}

void pixelOf(const QxCamera& camera, const Qx3DPoint& p, int& x, int& y) {
    double px, py;
    camera.worldToScreen(p, px, py);
    x = static_cast<int>(std::lround(px));
    y = static_cast<int>(std::lround(py));
}

void expectPointNear(const Qx3DPoint& actual, const Qx3DPoint& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const Qx3DPoint qx3dviewMovementUntouched(123, 456, 789);

TEST(ViewMovementMapping, TruncationGoesTowardsZero) {
    EXPECT_DOUBLE_EQ(truncateToStep(26, 10), 20);
    EXPECT_DOUBLE_EQ(truncateToStep(-26, 10), -20);
    EXPECT_DOUBLE_EQ(truncateToStep(9.99, 10), 0);
    EXPECT_DOUBLE_EQ(truncateToStep(-9.99, 10), 0);
    EXPECT_DOUBLE_EQ(truncateToStep(100, 30), 90);
    // A zero step (a settings file's "RestrictLength" 0) moves nothing.
    EXPECT_DOUBLE_EQ(truncateToStep(26, 0), 0);
    EXPECT_DOUBLE_EQ(truncateToStep(-26, 1e-9), 0);
}

TEST(ViewMovementMapping, AxisMovesStepWithTheStepKey) {
    const QxCamera camera = qx3dviewMovementMakeCamera(frontView);
    struct Case {
        int restriction;
        Qx3DPoint drag;
        bool step;
        Qx3DPoint expected;
    };
    const Case cases[] = {
        {5, {26, 0, 0}, true, {20, 0, 0}},  {5, {-26, 0, 0}, true, {-20, 0, 0}},
        {7, {0, 0, 26}, true, {0, 0, 20}},  {7, {0, 0, -26}, true, {0, 0, -20}},
        {5, {26, 0, 0}, false, {26, 0, 0}}, {5, {26, 0, 40}, false, {26, 0, 0}},
        {5, {9, 0, 0}, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.restriction << " " << c.drag.x << " " << c.drag.z);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.moveRestriction = c.restriction;
        mapping.moveStepActive = c.step;
        int dx, dy;
        dragFor(camera, Qx3DPoint(1, 2, 3), c.drag, dx, dy);
        Qx3DPoint v = qx3dviewMovementUntouched;
        mapping.vectorByMouseMove(v, dx, dy, Qx3DPoint(1, 2, 3));
        expectPointNear(v, c.expected);
    }
}

TEST(ViewMovementMapping, UcsPlaneMoveStepsTheTwoComponentsInThePlane) {
    const QxCamera camera = qx3dviewMovementMakeCamera(topView);
    QxMouseMapping mapping = makeMapping(camera);
    mapping.moveRestriction = 0;
    int dx, dy;
    dragFor(camera, Qx3DPoint(0, 0, 0), Qx3DPoint(7, 13, 0), dx, dy);
    Qx3DPoint v = qx3dviewMovementUntouched;
    mapping.moveStepActive = true;
    mapping.vectorByMouseMove(v, dx, dy, Qx3DPoint(0, 0, 0));
    expectPointNear(v, {0, 10, 0});
    mapping.moveStepActive = false;
    mapping.vectorByMouseMove(v, dx, dy, Qx3DPoint(0, 0, 0));
    expectPointNear(v, {7, 13, 0});
}

TEST(ViewMovementMapping, DirectionSeenEndOnGivesNoMovement) {
    const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
    QxMouseMapping mapping = makeMapping(camera);
    mapping.moveRestriction = 5;
    Qx3DPoint v = qx3dviewMovementUntouched;
    mapping.vectorByMouseMove(v, 40, -25, Qx3DPoint(3, 4, 5));
    expectPointNear(v, qx3dviewMovementUntouched, 0);
    EXPECT_FALSE(
        mapping.movementAlongDirection(v, Qx3DPoint(1, 0, 0), 40, -25, Qx3DPoint(3, 4, 5)));
    // A zero direction has no screen image either.
    EXPECT_FALSE(
        mapping.movementAlongDirection(v, Qx3DPoint(0, 0, 0), 40, -25, Qx3DPoint(3, 4, 5)));
}

TEST(ViewMovementMapping, AutomaticPlaneFacesTheViewer) {
    // World: looking along Y the plane is ZX.
    {
        const QxCamera camera = qx3dviewMovementMakeCamera(frontView);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.moveStepActive = true;
        int dx, dy;
        dragFor(camera, Qx3DPoint(0, 0, 0), Qx3DPoint(13, 0, 27), dx, dy);
        Qx3DPoint v = qx3dviewMovementUntouched;
        mapping.vectorByMouseMove(v, dx, dy, Qx3DPoint(0, 0, 0));
        expectPointNear(v, {10, 0, 20});
    }
    // A user system turned a quarter about Z with its origin at (1, 2, 3): its
    // Y axis is world -X, so the side view looks along it.
    {
        const double toWorld[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
        const QxUserCoordinateSystem ucs(u"turned", Qx3DTMatrix(toWorld));
        const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.ucs = &ucs;
        mapping.moveStepActive = true;
        int dx, dy;
        // World (0, 13, 27) is (13, 0, 27) in the system.
        dragFor(camera, Qx3DPoint(1, 2, 3), Qx3DPoint(0, 13, 27), dx, dy);
        Qx3DPoint v = qx3dviewMovementUntouched;
        mapping.vectorByMouseMove(v, dx, dy, Qx3DPoint(0, 0, 0));
        expectPointNear(v, {0, 10, 20});
    }
}

TEST(ViewMovementMapping, TooSmallStepGivesZeroMovement) {
    const QxCamera camera = qx3dviewMovementMakeCamera(topView);
    for (const int restriction : {0, 3, 5, 11, 16}) {
        SCOPED_TRACE(restriction);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.moveRestriction = restriction;
        mapping.moveStepActive = true;
        mapping.moveStep = 4e-5;
        Qx3DPoint v = qx3dviewMovementUntouched;
        mapping.vectorByMouseMove(v, 50, 30, Qx3DPoint(0, 0, 0));
        expectPointNear(v, {0, 0, 0}, 0);
    }
}

TEST(ViewMovementMapping, ZeroClientAreaWritesNothing) {
    const QxCamera camera = qx3dviewMovementMakeCamera(topView);
    QxMouseMapping mapping = makeMapping(camera);
    mapping.clientWidth = 0;
    mapping.moveRestriction = 3;
    Qx3DPoint v = qx3dviewMovementUntouched;
    mapping.vectorByMouseMove(v, 50, 30, Qx3DPoint(0, 0, 0));
    expectPointNear(v, qx3dviewMovementUntouched, 0);
    double angles[3] = {1, 1, 1};
    mapping.rotationRestriction = 3;
    mapping.rotationByMouseMove(angles, 500, 0, 0, 0);
    EXPECT_EQ(angles[0], 0.0);
}

TEST(ViewMovementMapping, OtherRestrictions) {
    struct Case {
        const char* name;
        ViewAngles view;
        int restriction;
        Qx3DPoint base;
        Qx3DPoint drag;
        Qx3DPoint expected;
    };
    const Case cases[] = {
        {"screen", frontView, 3, {0, 0, 0}, {26, 0, 13}, {26, 0, 13}},
        // Parallel depth: mx + my along the line of sight (front view: +Y).
        {"depth", frontView, 4, {0, 0, 0}, {26, 0, 0}, {0, 26, 0}},
        {"depth back", frontView, 4, {0, 0, 0}, {0, 0, -10}, {0, -10, 0}},
        {"specified", topView, 8, {0, 0, 0}, {10, 10, 0}, {10, 10, 0}},
        {"axis radial", frontView, 9, {0, 10, 5}, {26, 0, 0}, {0, 26, 0}},
        {"point radial", frontView, 10, {10, 0, 0}, {26, 0, 0}, {26, 0, 0}},
        {"point radial in", frontView, 10, {10, 0, 0}, {-6, 0, 0}, {-6, 0, 0}},
        {"drawing plane", topView, 11, {0, 0, 0}, {7, 13, 0}, {7, 13, 0}},
        {"plane normal", frontView, 12, {0, 0, 0}, {0, 0, 26}, {0, 0, 26}},
        {"cursor z", frontView, 15, {0, 0, 0}, {0, 0, -14}, {0, 0, -14}},
        {"unknown", frontView, 17, {0, 0, 0}, {26, 0, 0}, qx3dviewMovementUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxCamera camera = qx3dviewMovementMakeCamera(c.view);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.moveRestriction = c.restriction;
        mapping.specifiedDirection = Qx3DPoint(1, 1, 0);
        mapping.workingPlane =
            Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(100, 0, 0), Qx3DPoint(0, 100, 0));
        int dx, dy;
        dragFor(camera, c.base, c.drag, dx, dy);
        Qx3DPoint v = qx3dviewMovementUntouched;
        mapping.vectorByMouseMove(v, dx, dy, c.base);
        expectPointNear(v, c.expected);
    }
}

TEST(ViewMovementMapping, PerspectiveMovesFollowTheCursorAtTheBasePointsDepth) {
    QxCamera camera = qx3dviewMovementMakeCamera(frontView);
    camera.perspective = true;
    camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 100 / 1.01, true);
    QxMouseMapping mapping = makeMapping(camera);
    const Qx3DPoint bases[] = {{0, 0, 0}, {10, 40, 5}, {-20, -60, 10}};
    for (const Qx3DPoint& base : bases) {
        SCOPED_TRACE(testing::Message() << base.y);
        double x0, y0, x1, y1;
        camera.worldToScreen(base, x0, y0);
        // Parallel to the screen: the point stays under the cursor.
        mapping.moveRestriction = 3;
        Qx3DPoint v = qx3dviewMovementUntouched;
        mapping.vectorByMouseMove(v, 40, -30, base);
        camera.worldToScreen(base + v, x1, y1);
        EXPECT_NEAR(x1 - x0, 40.0, 1e-6);
        EXPECT_NEAR(y1 - y0, -30.0, 1e-6);
        EXPECT_NEAR(v.y, 0.0, 1e-9);
        // In depth: along the ray through the point, away from the viewer for
        // a drag to the right.
        mapping.moveRestriction = 4;
        v = qx3dviewMovementUntouched;
        mapping.vectorByMouseMove(v, 40, 0, base);
        camera.worldToScreen(base + v, x1, y1);
        EXPECT_NEAR(x1, x0, 1e-6);
        EXPECT_NEAR(y1, y0, 1e-6);
        EXPECT_GT(v.y, 0.0);
    }
}

TEST(ViewMovementMapping, DrawingPlaneMoveStepsAlongTheGridDirections) {
    const QxCamera camera = qx3dviewMovementMakeCamera(topView);
    QxMouseMapping mapping = makeMapping(camera);
    mapping.moveRestriction = 11;
    mapping.moveStepActive = true;
    // Grid directions (0, 1, 0) and (-1, 0, 0).
    mapping.workingPlane =
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 50, 0), Qx3DPoint(-50, 0, 0));
    int dx, dy;
    dragFor(camera, Qx3DPoint(0, 0, 0), Qx3DPoint(-27, 13, 0), dx, dy);
    Qx3DPoint v = qx3dviewMovementUntouched;
    mapping.vectorByMouseMove(v, dx, dy, Qx3DPoint(0, 0, 0));
    expectPointNear(v, {-20, 10, 0});
}

// ---- Rotations by a drag ----

struct Sweep {
    int startX, startY, x, y;
};

// On the side view: a drag around the pivot (5, 0, 0) from radius r along +Y
// to the point at `degrees` about +X.
Sweep sweepAboutX(const QxCamera& camera, double degrees, double r = 80) {
    Sweep s;
    const double t = degrees * qx3dviewMovementPi / 180;
    pixelOf(camera, Qx3DPoint(5, r, 0), s.startX, s.startY);
    pixelOf(camera, Qx3DPoint(5, r * std::cos(t), r * std::sin(t)), s.x, s.y);
    return s;
}

void dragAngles(const QxMouseMapping& mapping, const Sweep& s, double angles[3]) {
    mapping.rotationByMouseDrag(angles, s.startX, s.startY, s.x, s.y, s.startX, s.startY,
                                Qx3DPoint(5, 0, 0));
}

TEST(ViewRotationMapping, QuarterTurnAboutTheXAxis) {
    const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
    struct Case {
        int restriction;
        double sweep;
        double expectedX;
    };
    // 3: UCS X; 15: the axis facing the viewer (X here); 6: the screen normal
    // (+X towards the viewer); 8: the specified axis.
    for (const Case c : {Case{3, 90, 90}, Case{3, -90, -90}, Case{15, 90, 90}, Case{15, -90, -90},
                         Case{6, 90, 90}, Case{8, 90, 90}, Case{8, -90, -90}}) {
        SCOPED_TRACE(testing::Message() << c.restriction << " " << c.sweep);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.rotationRestriction = c.restriction;
        mapping.specifiedRotationAxis = Qx3DPoint(100, 0, 0);
        double angles[3] = {7, 7, 7};
        dragAngles(mapping, sweepAboutX(camera, c.sweep), angles);
        EXPECT_NEAR(angles[0], c.expectedX, 1e-6);
        EXPECT_NEAR(angles[1], 0.0, 1e-6);
        EXPECT_NEAR(angles[2], 0.0, 1e-6);
    }
}

TEST(ViewRotationMapping, RotationStepTruncatesTheDragAngle) {
    const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
    QxMouseMapping mapping = makeMapping(camera);
    mapping.rotationRestriction = 3;
    double angles[3];
    dragAngles(mapping, sweepAboutX(camera, 100), angles);
    EXPECT_NEAR(angles[0], 100.0, 0.2);
    mapping.rotationStepActive = true;
    dragAngles(mapping, sweepAboutX(camera, 100), angles);
    EXPECT_DOUBLE_EQ(angles[0], 90.0);
    dragAngles(mapping, sweepAboutX(camera, -100), angles);
    EXPECT_DOUBLE_EQ(angles[0], -90.0);
    // A step below the tolerance turns nothing.
    mapping.rotationStep = 1e-5;
    dragAngles(mapping, sweepAboutX(camera, 100), angles);
    EXPECT_EQ(angles[0], 0.0);
}

TEST(ViewRotationMapping, RestrictionsWithoutRotationGiveZero) {
    const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
    for (const int restriction : {0, 1, 2, 7, 10, 16, -1}) {
        SCOPED_TRACE(restriction);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.rotationRestriction = restriction;
        double angles[3] = {7, 7, 7};
        dragAngles(mapping, sweepAboutX(camera, 90), angles);
        EXPECT_EQ(angles[0], 0.0);
        EXPECT_EQ(angles[1], 0.0);
        EXPECT_EQ(angles[2], 0.0);
    }
}

TEST(ViewRotationMapping, DragRayParallelToTheRotationPlaneGivesZero) {
    // About Y seen from the side: the plane through the pivot normal to Y
    // holds the viewing direction, so no pick ray crosses it.
    const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
    QxMouseMapping mapping = makeMapping(camera);
    mapping.rotationRestriction = 4;
    double angles[3] = {7, 7, 7};
    mapping.rotationByMouseDrag(angles, 400, 500, 600, 300, 400, 500, Qx3DPoint(0, 0, 0));
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[1], 0.0);
    EXPECT_EQ(angles[2], 0.0);
}

TEST(ViewRotationMapping, FreeDragTurnsAboutTheScreenAxes) {
    const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
    QxMouseMapping mapping = makeMapping(camera);
    mapping.rotationRestriction = 14;
    double angles[3];
    // A quarter of the width to the right turns about the screen's up axis,
    // world +Z on the side view.
    mapping.rotationByMouseDrag(angles, 0, 0, 750, 500, 500, 500, Qx3DPoint(0, 0, 0));
    EXPECT_NEAR(angles[0], 0.0, 1e-6);
    EXPECT_NEAR(angles[1], 0.0, 1e-6);
    EXPECT_NEAR(angles[2], 90.0, 1e-6);
    // No movement since the previous position: nothing.
    mapping.rotationByMouseDrag(angles, 0, 0, 750, 500, 750, 500, Qx3DPoint(0, 0, 0));
    EXPECT_EQ(angles[2], 0.0);
}

// ---- Rotations by a plain displacement ----

TEST(ViewRotationMapping, MouseMoveAngles) {
    struct Case {
        int restriction;
        int dx, dy, freeDx, freeDy;
        bool step;
        double x, y, z;
    };
    const Case cases[] = {
        {3, 500, 0, 0, 0, false, 180, 0, 0},
        {3, 250, 250, 0, 0, false, 0, 0, 0},
        {4, 250, 0, 0, 0, false, 0, 90, 0},
        {5, 0, -250, 0, 0, false, 0, 0, 90},
        {0, 250, 250, 0, 0, false, 0, -90, 90},
        {1, 250, 250, 0, 0, false, -90, 0, 90},
        {2, 250, 250, 0, 0, false, -90, 90, 0},
        {3, 300, 0, 0, 0, true, 90, 0, 0},
        {3, -300, 0, 0, 0, true, -90, 0, 0},
        {7, 500, 100, 9, 9, false, 0, 0, 0},
        {10, 500, 100, 9, 9, false, 0, 0, 0},
        // About the screen normal, +X towards the viewer on the side view.
        {6, 250, 0, 0, 0, false, 90, 0, 0},
        // Free: the free displacement, not dx, dy, turns about the screen axes.
        {14, 500, 500, 250, 0, false, 0, 0, 90},
        {14, 500, 500, 0, 0, false, 0, 0, 0},
    };
    const QxCamera camera = qx3dviewMovementMakeCamera(sideView);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.restriction << " " << c.dx << " " << c.dy);
        QxMouseMapping mapping = makeMapping(camera);
        mapping.rotationRestriction = c.restriction;
        mapping.rotationStepActive = c.step;
        double angles[3] = {7, 7, 7};
        mapping.rotationByMouseMove(angles, c.dx, c.dy, c.freeDx, c.freeDy);
        EXPECT_NEAR(angles[0], c.x, 1e-6);
        EXPECT_NEAR(angles[1], c.y, 1e-6);
        EXPECT_NEAR(angles[2], c.z, 1e-6);
    }
}

} // namespace

// ---- Through a shown view ----

namespace {

class ViewMovement : public ::testing::Test {
protected:
    ViewMovement() : host(1000, 1000) { aim(sideView); }
    ~ViewMovement() override { setCtrl(false); }

    void aim(ViewAngles angles) {
        QxCamera camera = qx3dviewMovementMakeCamera(angles);
        camera.orientation = host.view->camera().orientation;
        camera.inverseOrientation = host.view->camera().inverseOrientation;
        host.engine().setCamera(camera);
    }
    // The key state as the view reads it, driven like a user's key press.
    void setCtrl(bool down) {
        if (down)
            QTest::keyPress(&view, Qt::Key_Control, Qt::ControlModifier);
        else
            QTest::keyRelease(&view, Qt::Key_Control, Qt::NoModifier);
        ASSERT_EQ(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier), down);
    }

    ViewTestHost host;
    Qx3DView& view = *host.view;
};

TEST_F(ViewMovement, StepKeyFollowsCtrlAndTheInversionFlags) {
    aim(frontView);
    view.moveRestriction = 5;
    view.rotationRestriction = 3;
    struct Case {
        bool inverted;
        bool ctrl;
    };
    for (const Case c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.inverted << " " << c.ctrl);
        // The two inversions are independent of each other.
        view.moveStepInverted = c.inverted;
        view.rotationStepInverted = !c.inverted;
        setCtrl(c.ctrl);
        const bool moveSteps = c.ctrl != c.inverted;
        EXPECT_EQ(view.isMoveCtrlModeActive(), moveSteps);
        EXPECT_EQ(view.isCtrlModeActive(), !moveSteps);

        Qx3DPoint v = qx3dviewMovementUntouched;
        view.get3DVectorByMouseMove(v, 130, 0, Qx3DPoint(0, 0, 0));
        expectPointNear(v, {moveSteps ? 20.0 : 26.0, 0, 0});
        double ax = 0, ay = 0, az = 0;
        view.get3DRotationByMouseMove(300, 0, 0, 0, ax, ay, az);
        EXPECT_NEAR(ax, moveSteps ? 108.0 : 90.0, 1e-9);
    }
}

TEST_F(ViewMovement, HalfTheClientWidthTurnsHalfWay) {
    view.rotationRestriction = 3;
    double ax = 1, ay = 1, az = 1;
    view.get3DRotationByMouseMove(view.clientWidth() / 2, 0, 0, 0, ax, ay, az);
    EXPECT_NEAR(ax, 180.0, 1e-9);
    EXPECT_EQ(ay, 0.0);
    EXPECT_EQ(az, 0.0);
}

TEST_F(ViewMovement, MovesAreInTheDocumentsCurrentSystem) {
    // Turned a quarter about Z with its origin at (1, 2, 3): the system's Y is
    // world -X, along which the side view looks.
    const double toWorld[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    host.document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"turned", Qx3DTMatrix(toWorld)));
    ASSERT_TRUE(host.document->selectUserCoordinateSystem(1, false));
    setCtrl(true);
    int dx, dy;
    dragFor(view.camera(), Qx3DPoint(1, 2, 3), Qx3DPoint(0, 13, 27), dx, dy);
    Qx3DPoint v = qx3dviewMovementUntouched;
    view.get3DVectorByMouseMove(v, dx, dy, Qx3DPoint(0, 0, 0));
    expectPointNear(v, {0, 10, 20});

    // Along the system's X axis (world +Y): the base point's place on screen
    // comes from the system too.
    view.moveRestriction = 5;
    view.get3DVectorByMouseMove(v, 130, 0, Qx3DPoint(0, 0, 0));
    expectPointNear(v, {0, 20, 0});
}

TEST_F(ViewMovement, CursorAxesForMovesAndTheHeldFrameForRotations) {
    // The cursor turned a quarter about Z: its X axis is world +Y.
    host.views.cursorAngles[2] = qx3dviewMovementPi / 2;
    host.views.hasCursorFrame = true;
    host.views.cursorFrameAxes[0] = Qx3DPoint(1, 0, 0);
    host.views.cursorFrameAxes[1] = Qx3DPoint(0, 1, 0);
    host.views.cursorFrameAxes[2] = Qx3DPoint(0, 0, 1);

    view.moveRestriction = 13;
    Qx3DPoint v = qx3dviewMovementUntouched;
    view.get3DVectorByMouseMove(v, 130, 0, Qx3DPoint(0, 0, 0));
    expectPointNear(v, {0, 26, 0});

    // Rotation about the frame's X axis, which the side view faces.
    view.rotationRestriction = 11;
    const Sweep s = sweepAboutX(view.camera(), 90);
    double ax = 0, ay = 0, az = 0;
    view.get3DRotationByMouseDrag(ax, ay, az, s.startX, s.startY, s.x, s.y, s.startX, s.startY,
                                  Qx3DPoint(5, 0, 0));
    EXPECT_NEAR(ax, 90.0, 1e-6);
    EXPECT_NEAR(ay, 0.0, 1e-6);
    EXPECT_NEAR(az, 0.0, 1e-6);

    // Without the frame the axis is the angles' world +Y, whose plane the
    // side view sees edge-on: no rotation.
    host.views.hasCursorFrame = false;
    view.get3DRotationByMouseDrag(ax, ay, az, s.startX, s.startY, s.x, s.y, s.startX, s.startY,
                                  Qx3DPoint(5, 0, 0));
    EXPECT_EQ(ax, 0.0);
    EXPECT_EQ(ay, 0.0);
    EXPECT_EQ(az, 0.0);
}

} // namespace
