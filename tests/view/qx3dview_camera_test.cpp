// The editing view's per-view state: view angles, view types and their
// camera resets, snap targets, the drawing plane, the editing light and the
// clip plane handed to the renderer.

#include "document/QxUserCoordinateSystem.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "tests/view/view_test_host.h"
#include "view/QxZoomSphereDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Exercises an editing view through its commands and reads the resulting state back from its
// fields, its camera and its clip plane. The fixture builds a fresh host and view for every test,
// while the table-driven tests reuse that view from case to case and so first set values the
// command has to change or must leave alone. View angles are stored both in the view and in its
// camera, and the two copies have to stay equal. The last test builds its own host because it
// destroys the view.
void expectNamedPoint(const Qx3DPoint& actual, const Qx3DPoint& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// The view's angles and its camera's agree.
void expectAngles(Qx3DView& view, double a1, double a2, double a3) {
    EXPECT_DOUBLE_EQ(view.viewAngle1, a1);
    EXPECT_DOUBLE_EQ(view.viewAngle2, a2);
    EXPECT_DOUBLE_EQ(view.viewAngle3, a3);
    EXPECT_DOUBLE_EQ(view.camera().viewAngle1, a1);
    EXPECT_DOUBLE_EQ(view.camera().viewAngle2, a2);
    EXPECT_DOUBLE_EQ(view.camera().viewAngle3, a3);
}

class Qx3DViewCameraTest : public ::testing::Test {
protected:
    // Must stay declared before the reference below, which is bound to the view this host creates.
    ViewTestHost host{200, 150, false};
    Qx3DView& view = *host.view;
};

TEST_F(Qx3DViewCameraTest, StartsAsTheFreeViewWithTheDefaultPlane) {
    expectAngles(view, 0.0, -45.0, -45.0);
    EXPECT_EQ(view.viewType, 6);
    expectNamedPoint(view.drawingPlane.getVertex1(), {100, 0, 0}, "vertex 1");
    expectNamedPoint(view.drawingPlane.getVertex2(), {0, 100, 0}, "vertex 2");
    expectNamedPoint(view.workingPlane.getVertex2(), {0, 100, 0}, "working plane");
    // The getter hands out the field itself, not a copy, so a held reference sees later changes of
    // the plane.
    EXPECT_EQ(&view.getDrawingPlane(), &view.drawingPlane);
}

TEST_F(Qx3DViewCameraTest, ViewAnglesAreBroughtIntoRange) {
    struct Case {
        double in[3];
        double out[3];
    };
    // Angles beyond a half turn wrap by full turns: 190 becomes -170 and -190 becomes 170. Odd
    // half turns outside the range come back with the opposite sign, 540 as -180 and -540 as 180,
    // whereas exactly 180 and -180 are kept as given.
    const Case cases[] = {
        {{190, -190, 540}, {-170, 170, -180}},
        {{180, -180, 0}, {180, -180, 0}},
        {{360, -360, 720}, {0, 0, 0}},
        {{-540, 900, 45}, {180, -180, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in[0] << ", " << c.in[1] << ", " << c.in[2]);
        view.set3DViewAngles(c.in[0], c.in[1], c.in[2], false);
        expectAngles(view, c.out[0], c.out[1], c.out[2]);
    }
}

TEST_F(Qx3DViewCameraTest, AxisViewsIgnoreViewAnglesAndThreeDViewCommands) {
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        view.viewType = type;
        // Any value other than the 16 that setTopView() gives the free view would do; finding it
        // unchanged shows that the command was ignored.
        view.moveRestriction = 7;
        view.set3DViewAngles(10, 20, 30, false);
        view.setTopView();
        // Refused for axis views, unlike setPerspectiveOn() below, which is checked while the view
        // type is still 5 from the last round.
        view.setPerspective(true, 30);
        expectAngles(view, 0.0, -45.0, -45.0);
        EXPECT_EQ(view.moveRestriction, 7);
        EXPECT_FALSE(view.camera().perspective);
    }
    // Perspective on is for every view type.
    EXPECT_TRUE(view.setPerspectiveOn(30));
    EXPECT_TRUE(view.camera().perspective);
    // The angle is passed in degrees and stored in radians: 30 becomes about 0.5236.
    EXPECT_NEAR(view.camera().perspectiveAngle, 30 * std::numbers::pi / 180, 1e-12);
}

TEST_F(Qx3DViewCameraTest, SnapTargetsKeepOneTargetAndTheCursorAlone) {
    struct Case {
        bool figures, plane, cursor;
        bool outFigures, outPlane, outCursor;
    };
    // With no target asked for, figures are switched on. Figures and plane may be on together, but
    // the cursor survives only when it is the sole target: plane with cursor gives the plane,
    // figures with cursor gives the figures.
    const Case cases[] = {
        {false, false, false, true, false, false}, {false, true, true, false, true, false},
        {true, false, true, true, false, false},   {false, false, true, false, false, true},
        {true, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figures << c.plane << c.cursor);
        view.setSnapTargets(c.figures, c.plane, c.cursor, 2, 1, 2);
        EXPECT_EQ(view.snapOnFigures, c.outFigures);
        EXPECT_EQ(view.snapOnPlane, c.outPlane);
        EXPECT_EQ(view.snapOn3DCursor, c.outCursor);
        // The three modes are stored as passed, whichever targets end up switched on.
        EXPECT_EQ(view.figureSnapKind, 2);
        EXPECT_EQ(view.gridSnap, 1);
        EXPECT_EQ(view.cursorSnapMode, 2);
    }
}

TEST_F(Qx3DViewCameraTest, AxisViewTypesGetPlanViewSettings) {
    struct Case {
        int type;
        int moveRestriction;
        Qx3DPoint first, second;
    };
    // The types come in pairs that share a plane and a move restriction: 0 and 1 take Y and Z, 2
    // and 3 take Z and X, 4 and 5 take X and Y.
    const Case cases[] = {
        {0, 2, {0, 1, 0}, {0, 0, 1}}, {1, 2, {0, 1, 0}, {0, 0, 1}}, {2, 1, {0, 0, 1}, {1, 0, 0}},
        {3, 1, {0, 0, 1}, {1, 0, 0}}, {4, 0, {1, 0, 0}, {0, 1, 0}}, {5, 0, {1, 0, 0}, {0, 1, 0}},
    };
    const Qx3DPoint origin(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Perspective, figure snapping and a skewed plane are set up anew in each round, so the
        // reset has something to undo for every type.
        view.setPerspectiveOn(30);
        view.setSnapTargets(true, false, false, 1, 1, 0);
        view.drawingPlane = Qx3DTriangle(origin, Qx3DPoint(5, 5, 5), Qx3DPoint(7, 7, 7));
        view.viewType = c.type;
        view.resetCameraForViewType();
        EXPECT_FALSE(view.camera().perspective);
        // Only the perspective flag is cleared; the angle is kept.
        EXPECT_NEAR(view.camera().perspectiveAngle, 30 * std::numbers::pi / 180, 1e-12);
        EXPECT_FALSE(view.snapOnFigures);
        EXPECT_EQ(view.figureSnapKind, 0);
        EXPECT_TRUE(view.snapOnPlane);
        EXPECT_EQ(view.gridSnap, 0);
        EXPECT_FALSE(view.snapOn3DCursor);
        EXPECT_EQ(view.cursorSnapMode, 1);
        EXPECT_EQ(view.rotationRestriction, 6);
        EXPECT_EQ(view.moveRestriction, c.moveRestriction);
        expectNamedPoint(view.drawingPlane.getVertex0(), origin, "vertex 0 kept");
        // The plane keeps its corner and gets legs of 100 units along the axes: for type 0 the
        // corner (1, 2, 3) gives (1, 102, 3) and (1, 2, 103).
        expectNamedPoint(view.drawingPlane.getVertex1(), origin + c.first * 100.0, "vertex 1");
        expectNamedPoint(view.drawingPlane.getVertex2(), origin + c.second * 100.0, "vertex 2");
    }

    // The free view keeps everything.
    view.viewType = 6;
    view.moveRestriction = 16;
    view.setPerspectiveOn(30);
    view.resetCameraForViewType();
    EXPECT_TRUE(view.camera().perspective);
    EXPECT_EQ(view.moveRestriction, 16);
}

TEST_F(Qx3DViewCameraTest, TopSideAndFrontViewsOfTheThreeDView) {
    struct Case {
        // The lambdas in the table capture nothing, which lets them convert to this plain function
        // pointer.
        void (*command)(Qx3DView&);
        double angles[3];
        Qx3DPoint first, second;
    };
    const Case cases[] = {
        {[](Qx3DView& v) { v.setTopView(); }, {0, -90, -90}, {1, 0, 0}, {0, 1, 0}},
        {[](Qx3DView& v) { v.setSideView(); }, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {[](Qx3DView& v) { v.setFrontView(); }, {0, 0, -90}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // These three settings differ from what the commands must leave behind: perspective off
        // and the restrictions 16 and 15.
        view.setPerspectiveOn(40);
        view.moveRestriction = 3;
        view.rotationRestriction = 4;
        c.command(view);
        expectAngles(view, c.angles[0], c.angles[1], c.angles[2]);
        EXPECT_FALSE(view.camera().perspective);
        EXPECT_EQ(view.moveRestriction, 16);
        EXPECT_EQ(view.rotationRestriction, 15);
        // The expected corners are measured from the world origin, where the starting plane has
        // its first vertex.
        expectNamedPoint(view.drawingPlane.getVertex1(), c.first * 100.0, "vertex 1");
        expectNamedPoint(view.drawingPlane.getVertex2(), c.second * 100.0, "vertex 2");
    }
}

TEST_F(Qx3DViewCameraTest, PlaneCommandsFollowTheCurrentCoordinateSystem) {
    // A system turned a quarter about Z: its X is world Y, its Y world -X.
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0, 0, std::numbers::pi / 2);
    host.document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"turned", turn));
    // Without the turned system selected, the plane commands below would follow another one, so
    // the test stops here on failure.
    ASSERT_TRUE(host.document->selectUserCoordinateSystem(1, false));

    view.setPlaneToUcsXY();
    expectNamedPoint(view.drawingPlane.getVertex1(), {0, 100, 0}, "X axis");
    expectNamedPoint(view.drawingPlane.getVertex2(), {-100, 0, 0}, "Y axis");
    // The system's Y axis, world -X, moves from second to first leg, and its Z axis, which the
    // turn leaves alone, becomes the second.
    view.setPlaneToUcsYZ();
    expectNamedPoint(view.drawingPlane.getVertex1(), {-100, 0, 0}, "Y axis");
    expectNamedPoint(view.drawingPlane.getVertex2(), {0, 0, 100}, "Z axis");

    const Qx3DTriangle plane(Qx3DPoint(1, 1, 1), Qx3DPoint(2, 1, 1), Qx3DPoint(1, 2, 1));
    view.setDrawingPlane(plane);
    // A plane set directly is taken as it is: its legs keep their length of 1 instead of being
    // stretched to 100.
    expectNamedPoint(view.getDrawingPlane().getVertex0(), {1, 1, 1}, "set plane");
    expectNamedPoint(view.getDrawingPlane().getVertex2(), {1, 2, 1}, "set plane");
}

TEST_F(Qx3DViewCameraTest, RendererClipPlaneHasTheOppositeSignAndNoOffset) {
    // Filled with 9 so that an element the call leaves unwritten cannot pass for an expected 0 or
    // 1.
    double plane[4] = {9, 9, 9, 9};
    view.clipMode = 0;
    EXPECT_FALSE(view.getClipPlane(plane));

    view.clipMode = 1;
    EXPECT_TRUE(view.getClipPlane(plane));
    // The starting working plane lies in XY through the origin, so its normal is +Z. Mode 1
    // returns that normal and mode 2 its negative.
    EXPECT_DOUBLE_EQ(plane[0], 0);
    EXPECT_DOUBLE_EQ(plane[1], 0);
    EXPECT_DOUBLE_EQ(plane[2], 1);
    EXPECT_DOUBLE_EQ(plane[3], 0);

    view.clipMode = 2;
    EXPECT_TRUE(view.getClipPlane(plane));
    EXPECT_DOUBLE_EQ(plane[2], -1);
    // A negated zero passes too, since -0.0 compares equal to 0.
    EXPECT_DOUBLE_EQ(plane[3], 0);

    // A plane off the origin: d = -n · p0, negated in mode 2.
    view.workingPlane = Qx3DTriangle(Qx3DPoint(0, 0, 5), Qx3DPoint(1, 0, 5), Qx3DPoint(0, 1, 5));
    // Still in mode 2. The working plane now has n = (0, 0, 1) and p0 = (0, 0, 5), so d is -5 in
    // mode 1 and 5 here.
    EXPECT_TRUE(view.getClipPlane(plane));
    EXPECT_DOUBLE_EQ(plane[3], 5);
    view.clipMode = 1;
    EXPECT_TRUE(view.getClipPlane(plane));
    EXPECT_DOUBLE_EQ(plane[3], -5);
}

TEST_F(Qx3DViewCameraTest, EditLightDirectionIsTheTurnedXAxis) {
    // With the headlight off the direction stays in world coordinates, whatever the view's
    // orientation.
    host.engine().setHeadlight(false);
    view.setEditLightDirection(0, 90);
    EXPECT_DOUBLE_EQ(view.editLightAngle2, 90);
    // Ry(90°) turns +X onto -Z.
    expectNamedPoint(view.getEditLightDirection(), {0, 0, -1}, "fixed light");

    // A light that follows the camera is turned by the view matrix.
    host.engine().setHeadlight(true);
    Qx3DTMatrix m;
    view.getViewMatrix(m);
    // A direction must not pick up the matrix's translation, so it is formed as the difference of
    // two transformed points, in which the translation cancels.
    const Qx3DPoint turned = Qx3DPoint(0, 0, -1).transformed(m) - Qx3DPoint(0, 0, 0).transformed(m);
    const Qx3DPoint light = view.getEditLightDirection();
    EXPECT_NEAR(light.x, turned.x, 1e-6);
    EXPECT_NEAR(light.y, turned.y, 1e-6);
    EXPECT_NEAR(light.z, turned.z, 1e-6);
}

TEST_F(Qx3DViewCameraTest, TextureKindOutsideTheSevenIsIgnored) {
    view.setTextureKind(6);
    EXPECT_EQ(view.textureKind, 6);
    view.setTextureKind(7);
    // Kept at 6 after both calls, which shows that a bad value is dropped and not clamped:
    // clamping -1 would have given 0.
    view.setTextureKind(-1);
    EXPECT_EQ(view.textureKind, 6);
}

// Checks that a view's destructor unregisters its overlay. The list receives the raw pointer from
// sphereOverlay.get(), which would dangle once the view is gone.
TEST(Qx3DViewLifetime, ViewDestroyedDuringASphereZoomTakesItsSphereOutOfEveryView) {
    ViewTestHost host(200, 150, false);
    Qx3DView& view = *host.view;
    // What the sphere zoom's start does.
    host.views.addTemporaryDrawer(view.sphereOverlay.get());
    view.sphereZooming = true;
    // Cleared before the view is destroyed, so that the host's view list does not keep a main view
    // that no longer exists.
    host.views.mainView = nullptr;
    host.view.reset();
    // From here on the local view reference is dangling, so only the host's records are examined.
    EXPECT_TRUE(host.views.called("removeTemporaryDrawer"));
    EXPECT_TRUE(host.views.temporaryDrawers.empty());
}

} // namespace
