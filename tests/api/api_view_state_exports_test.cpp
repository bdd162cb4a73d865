// The view-manager and view exports of display state over a recording view
// manager with four scripted views (top, 3D, front, side): colours, texture
// kinds, switches, the edit light, the current coordinate system and eye
// position, the views' types, projection, angles and conversions.

#include "api/public/km_api.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "tests/api/api_test_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A scripted view that answers the rotation of a mouse movement and its
// widget with values the test can recognise.
class ViewStateRotatingView : public QxScriptedView {
public:
    // Each angle echoes its own input, so arguments passed in the wrong places would show: a move
    // of 3, 4 with free movement 5, 6 must come back as 3, 4 and 5 + 6 = 11.
    void get3DRotationByMouseMove(int dx, int dy, int freeDx, int freeDy, double& angleX,
                                  double& angleY, double& angleZ) override {
        angleX = dx;
        angleY = dy;
        angleZ = freeDx + freeDy;
    }
    // The view's own address serves as a recognisable widget handle; the plain scripted views are
    // expected to give null instead.
    void* widgetHandle() override { return this; }
};

// Puts four scripted views behind one fake view manager and fetches a handle for each through the
// exports. The tests compare what an export returns with what the fake recorded in its public
// fields and call list.
class ApiViewStateExportsTest : public ::testing::Test {
protected:
    ApiViewStateExportsTest() {
        // The position in this list matters: the main 3D view sits at index 1, which is the "entry
        // 1" the angle test refers to.
        views.interactionViews = {&topView, &mainView, &frontView, &sideView};
        views.mainInteractionView = &mainView;
        views.documentForViews = &fixture.document;
        fixture.document.setViewManager(&views);
        // Without this reset, the assignment below would build the new context while the old one
        // still existed, because make_unique runs before the old pointer is dropped.
        fixture.context.reset();
        fixture.context = std::make_unique<QxApiContext>(fixture.document, &views, nullptr);
        // The getters take no context argument, so they can run only once the context that knows
        // the view manager is in place.
        top = km_viewManager_getTopView();
        main = km_viewManager_get3DView();
        front = km_viewManager_getFrontView();
        side = km_viewManager_getSideView();
    }
    // Teardown runs backwards: handles are released while their context still exists, then the
    // context goes, then the document lets go of the view manager. The last step is needed because
    // views is declared after fixture and is therefore destroyed first, which would leave the
    // document with a dangling pointer.
    ~ApiViewStateExportsTest() override {
        for (km_handle h : {top, main, front, side})
            km_object_decrementRefCount(h);
        fixture.context.reset();
        fixture.document.setViewManager(nullptr);
    }
    CMy3DViewDoc& document() { return fixture.document; }

    ApiTestDocument fixture;
    FakeViewManager views;
    QxScriptedView topView;
    ViewStateRotatingView mainView;
    QxScriptedView frontView;
    QxScriptedView sideView;
    km_handle top = nullptr;
    km_handle main = nullptr;
    km_handle front = nullptr;
    km_handle side = nullptr;
};

TEST_F(ApiViewStateExportsTest, BackgroundColoursReadBackAsSetWithoutTheChangedFlag) {
    struct Rgb {
        uint8_t r, g, b;
    };
    for (const Rgb c : {Rgb{0, 128, 255}, Rgb{1, 254, 7}, Rgb{255, 255, 255}, Rgb{0, 0, 0}}) {
        // Cleared on each pass so that the flag checked below can only come from this one call.
        document().clearSceneChanged();
        km_viewManager_setBackgroundColor(c.r, c.g, c.b);
        EXPECT_FALSE(document().isSceneChanged());
        // No test colour contains 9, so a getter that left an output unwritten would fail the
        // comparison.
        uint8_t r = 9, g = 9, b = 9;
        km_viewManager_getBackgroundColor(&r, &g, &b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
    EXPECT_NEAR(views.backgroundColour[1], 0 / 255.9, 1e-7);
    // Four colours give exactly four recorded calls, so reading a colour back must not set it
    // again.
    EXPECT_EQ(views.count("setViewBackgroundColour"), 4);
}

TEST_F(ApiViewStateExportsTest, TextureKindsSwitchesAndTheRenderingArea) {
    struct Case {
        int32_t kind;
        bool accepted;
    };
    // The cases below build on each other from this start: 7 and -1 are refused, 3 is accepted
    // once and refused when repeated, and 6 is accepted and stays as the final kind.
    views.mainViewTextureType = 0;
    for (const Case c : {Case{0, false}, Case{7, false}, Case{-1, false}, Case{3, true},
                         Case{3, false}, Case{6, true}}) {
        document().clearSceneChanged();
        EXPECT_EQ(km_viewManager_setDrawingTextureType(c.kind) != 0, c.accepted) << c.kind;
        // A refused kind must also leave the document unchanged, so the flag has to match the
        // return value in both directions.
        EXPECT_EQ(document().isSceneChanged(), c.accepted) << c.kind;
    }
    EXPECT_EQ(km_viewManager_getDrawingTextureType(), 6);

    km_viewManager_setAxisVisible(0);
    EXPECT_FALSE(km_viewManager_isAxisVisible());
    // Any non-zero value has to count as on, not just 1.
    km_viewManager_setAxisVisible(2);
    EXPECT_TRUE(km_viewManager_isAxisVisible());

    document().clearSceneChanged();
    km_viewManager_setWireFrameDrawing(1);
    EXPECT_TRUE(km_viewManager_isWireFrameDrawing());
    EXPECT_TRUE(document().isSceneChanged());
    // Drawing threads must be waited for before the wire-frame mode changes, so the order of the
    // two recorded calls is checked, not just their presence.
    EXPECT_LT(views.indexOf("waitForDrawingThreads"), views.indexOf("setFaceWireFrame"));

    km_viewManager_setRenderingAreaVisible(1);
    EXPECT_TRUE(km_viewManager_isRenderingAreaVisible());
    km_viewManager_setTextureDrawing(0);
    EXPECT_FALSE(km_viewManager_isTextureDrawing());
}

TEST_F(ApiViewStateExportsTest, TheEditLightTurnsIntoAnglesAndBack) {
    const double s = 1 / std::sqrt(2.0);
    struct Case {
        double x, y, z;
    };
    // The last two directions are not unit length. They check that only the direction survives the
    // trip through the angles: (-3, 0, 0) has length 3 and must read back as (-1, 0, 0).
    for (const Case c : {Case{0, 1, 0}, Case{s, 0, -s}, Case{-3, 0, 0}, Case{0, 0, 2}}) {
        km_viewManager_setEditLightDirection(c.x, c.y, c.z);
        double x = 0, y = 0, z = 0;
        km_viewManager_getEditlightDirection(&x, &y, &z);
        const double length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        EXPECT_NEAR(x, c.x / length, 1e-6);
        EXPECT_NEAR(y, c.y / length, 1e-6);
        EXPECT_NEAR(z, c.z / length, 1e-6);
    }
    // Taken after the last accepted direction, so the comparison below can be exact: a refused
    // vector must not write the angle at all.
    const float before = views.editLightAngle1;
    km_viewManager_setEditLightDirection(0.00001, 0, 0);
    EXPECT_EQ(views.editLightAngle1, before) << "too short: unchanged";
    km_viewManager_setEditLightRotation(1);
    EXPECT_TRUE(km_viewManager_isEditLightRotation());
    km_viewManager_setEditLightRotation(0);
    EXPECT_FALSE(km_viewManager_isEditLightRotation());
    EXPECT_TRUE(views.called("repaintMainView"));
    // Any lock the exports took must have been released again, or drawing would stay blocked.
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(ApiViewStateExportsTest, CoordinateSystemsBecomeCurrentOnlyFromTheModel) {
    EXPECT_TRUE(km_viewManager_isWorldCoordinateSystem());
    views.clearCalls();
    // The world system is already current, so the change reports false and must not reset the
    // interaction in progress.
    EXPECT_FALSE(km_viewManager_changeToWorldCoordinateSystem());
    EXPECT_FALSE(views.called("resetToDefaultInteraction")) << "the operation is kept";

    // Made but never added to the model, which is what makes the change below fail.
    km_handle unadded = km_model_makeUserCoordinateSystem();
    EXPECT_FALSE(km_viewManager_changeToUserCoordinateSystem(unadded));
    km_handle added = km_model_makeUserCoordinateSystem();
    ASSERT_TRUE(km_model_addUserCoordinateSystem(added));
    EXPECT_FALSE(km_viewManager_changeToUserCoordinateSystem(main)) << "wrong kind";
    ASSERT_TRUE(km_viewManager_changeToUserCoordinateSystem(added));
    // The first system added gets index 1; index 0 is the one selected further down to leave it.
    EXPECT_EQ(document().getCurrentUserCoordinateSystemIndex(), 1);
    EXPECT_FALSE(km_viewManager_isWorldCoordinateSystem());
    EXPECT_FALSE(km_viewManager_changeToUserCoordinateSystem(added)) << "already current";
    EXPECT_TRUE(views.called("resetToDefaultInteraction"));

    // Points given in the current system map to where their world points do.
    ASSERT_TRUE(km_userCoordinateSystem_setCoordinateSystem(added, 1, 2, 3, 1, 0, 0, 0, 1, 0));
    // Leaves system 1 and selects it again, so the matrices below are read after a fresh selection
    // with the origin and axes just set.
    document().selectUserCoordinateSystem(0, false);
    document().selectUserCoordinateSystem(1, false);
    double r[4][4], w[4][4];
    // The exports write through an array of four row pointers, so each 4x4 array needs one.
    double* ucsRows[4] = {r[0], r[1], r[2], r[3]};
    double* worldRows[4] = {w[0], w[1], w[2], w[3]};
    km_view_getCurrentUCSToScreenMatrix(main, ucsRows);
    km_view_getWCSToScreenMatrix(main, worldRows);
    // The fourth column is where the user system's origin lands. That origin is world point (1, 2,
    // 3), so it must equal the world matrix applied to (1, 2, 3, 1).
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r[i][3], w[i][0] * 1 + w[i][1] * 2 + w[i][2] * 3 + w[i][3], 1e-9) << i;

    ASSERT_TRUE(km_viewManager_changeToWorldCoordinateSystem());
    EXPECT_TRUE(km_viewManager_isWorldCoordinateSystem());
    km_object_decrementRefCount(unadded);
    km_object_decrementRefCount(added);
}

TEST_F(ApiViewStateExportsTest, ACurrentEyePositionFitsTheViewsAndSetsTheCamera) {
    km_handle eye = km_model_makeEyePosition();
    km_eyePosition_setName(eye, u"視点");
    km_eyePosition_setEyeDirectionByAngles(eye, 0, 10, 20);
    ASSERT_TRUE(km_eyePosition_setViewRangeBySphere(eye, 1, 2, 3, 4));
    km_viewManager_setCurrentEyePosition(eye) /* unregistered handles are taken */;
    EXPECT_EQ(views.lastAppliedViewpointName, u"視点");
    EXPECT_EQ(views.lastViewAngles[1], 10);
    EXPECT_EQ(views.lastViewAngles[2], 20);
    // Elements 0 and 3 are the two x limits of the box. A sphere at x = 1 with radius 4 spans -3
    // to 5, whose middle is 1.
    EXPECT_NEAR((views.lastFitBox[0] + views.lastFitBox[3]) / 2, 1, 1e-9) << "fitted to its box";
    // The camera must be applied after the fit, so that the fit does not come last and override
    // it.
    EXPECT_LT(views.indexOf("fitToBox"), views.indexOf("applyViewpointToMainCamera"));
    EXPECT_TRUE(views.called("redrawAll"));
    // Otherwise the fitToBox call recorded above would still be found and the wrong-kind check
    // would fail.
    views.clearCalls();
    km_viewManager_setCurrentEyePosition(main);
    EXPECT_FALSE(views.called("fitToBox")) << "wrong kind";
    km_object_decrementRefCount(eye);
}

TEST_F(ApiViewStateExportsTest, ViewTypesProjectionAnglesAndConversions) {
    struct TypeCase {
        km_handle view;
        int32_t type;
    };
    // Type numbers do not follow the list positions: the main view is second in the list but has
    // type 0, while the top view is first and has type 1.
    for (const TypeCase c : {TypeCase{main, 0}, TypeCase{top, 1}, TypeCase{front, 2},
                             TypeCase{side, 3}, TypeCase{nullptr, -1}}) {
        EXPECT_EQ(km_view_getType(c.view), c.type);
    }
    km_handle eye = km_model_makeEyePosition();
    EXPECT_EQ(km_view_getType(eye), -1) << "wrong kind";

    struct PerspectiveCase {
        km_handle view;
        double angle;
        bool accepted;
    };
    // The top view is refused even with a usable angle, and 0 and 91 are out of range. The
    // accepted case comes last, leaving the main view in perspective for the checks below; its 85
    // is accepted but held at 80 by the camera.
    for (const PerspectiveCase c : {PerspectiveCase{top, 30, false}, PerspectiveCase{main, 0, false},
                                    PerspectiveCase{main, 91, false},
                                    PerspectiveCase{main, 85, true}}) {
        EXPECT_EQ(km_view_setPerspective(c.view, 1, c.angle) != 0, c.accepted) << c.angle;
    }
    EXPECT_TRUE(km_view_isPerspective(main));
    EXPECT_NEAR(km_view_getPerspectiveAngle(main), 80, 1e-9) << "the camera clamps";
    EXPECT_FALSE(km_view_isPerspective(top)) << "only the main view answers";
    EXPECT_EQ(km_view_getPerspectiveAngle(top), 0);

    // Angles: set only through entry 1, read from every view's camera.
    EXPECT_FALSE(km_view_set3DViewAngles(top, 1, 2, 3));
    ASSERT_TRUE(km_view_set3DViewAngles(main, 10, 20, 30));
    EXPECT_EQ(views.lastViewAngles[2], 30);
    // Written straight into the camera, past the export, so reading 45 rather than the 20 set
    // above proves that the getter asks the camera.
    mainView.camera().viewAngle2 = 45;
    double a = 0, b = 0, c = 0;
    km_view_get3DViewAngles(main, &a, &b, &c);
    EXPECT_EQ(b, 45);

    // The main view looks from a point along a direction.
    ASSERT_TRUE(km_view_setViewpointAndDirection(main, 10, 0, 0, -1, 0, 0));
    // The arguments are those just accepted for the main view, so the refusal depends on the view
    // alone.
    EXPECT_FALSE(km_view_setViewpointAndDirection(front, 10, 0, 0, -1, 0, 0));
    double px, py, pz, dx, dy, dz;
    km_view_getViewpointAndDirection(main, &px, &py, &pz, &dx, &dy, &dz);
    EXPECT_LT(dx, 0) << "looking along -x";
    EXPECT_NEAR(dy, 0, 1e-9);

    // Rotations and the widget come from the view.
    double rx = 0, ry = 0, rz = 0;
    km_view_get3DRotationByMouseMove(main, 3, 4, 5, 6, &rx, &ry, &rz);
    EXPECT_EQ(rx, 3);
    EXPECT_EQ(ry, 4);
    EXPECT_EQ(rz, 11);
    // The outputs still hold 3, 4 and 11 from the previous call, so reading 0 proves that they
    // were overwritten.
    km_view_get3DRotationByMouseMove(top, 3, 4, 0, 0, &rx, &ry, &rz);
    EXPECT_EQ(rx, 0) << "a view without rotation settings gives zeros";
    EXPECT_EQ(km_view_getHWND(main), static_cast<void*>(&mainView));
    EXPECT_EQ(km_view_getHWND(top), nullptr);

    // Bad handles leave the out values alone.
    rx = 7;
    for (km_handle bad : {km_handle{nullptr}, eye}) {
        km_view_get3DRotationByMouseMove(bad, 1, 1, 1, 1, &rx, &ry, &rz);
        km_view_get3DViewAngles(bad, &rx, &ry, &rz);
        km_view_get3DVectorByMouseMove(bad, 1, 1, &rx, &ry, &rz, 0, 0, 0);
        // With a null row array, the handle has to be refused before any row is touched.
        km_view_getCurrentUCSToScreenMatrix(bad, nullptr);
        EXPECT_EQ(km_view_getHWND(bad), nullptr);
        EXPECT_FALSE(km_view_setPerspective(bad, 1, 30));
        EXPECT_FALSE(km_view_set3DViewAngles(bad, 1, 1, 1));
        EXPECT_FALSE(km_view_setViewpointAndDirection(bad, 0, 0, 0, 1, 0, 0));
        EXPECT_EQ(km_view_makeEyePosition(bad), nullptr);
    }
    EXPECT_EQ(rx, 7);
    // Released only now because it also served as the live wrong-kind handle in the loop.
    km_object_decrementRefCount(eye);
}

} // namespace
