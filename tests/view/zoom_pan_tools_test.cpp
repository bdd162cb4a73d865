// The zoom and pan tools on a real camera: sphere zoom and its saved view,
// click and rectangle zoom, drag zoom limits, the rotation drag and the
// sphere drawer's life.

#include "geometry/QxCamera.h"
#include "tests/interaction/interaction_test_support.h"
#include "tests/interaction/pick_operation_fixture.h"
#include "view/QxPanRotateHandler.h"
#include "view/QxViewCameraEdits.h"
#include "view/QxZoomClickHandler.h"
#include "view/QxZoomDragHandler.h"
#include "view/QxZoomSphereHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using interaction_test::expectPoint;

// Drives the tools with real button and move calls on an 800 by 600 view, whose centre pixel is
// (400, 300).
class ZoomPanToolsTest : public PickOperationFixture {
protected:
    ZoomPanToolsTest() {
        // The view keeps one fixed target for capture loss while tests start several tools in
        // turn, so the proxy looks up the current handler at the moment of the loss.
        view.routeCaptureTo(handlerProxy);
        view.camera().setViewportSize(800, 600);
    }
    void press(QxInteractionHandler& handler, bool right, int x, int y) {
        QxMousePoint at{x, y};
        if (right)
            handler.onRButtonDown(at, view);
        else
            handler.onLButtonDown(at, view);
    }
    void release(QxInteractionHandler& handler, bool right, int x, int y) {
        QxMousePoint at{x, y};
        if (right)
            handler.onRButtonUp(at, view);
        else
            handler.onLButtonUp(at, view);
    }
    // Exactly one move lies between press and release, and the release is at the same pixel as
    // that move.
    void dragTo(QxInteractionHandler& handler, bool right, QxMousePoint from, QxMousePoint to) {
        press(handler, right, from.x, from.y);
        move(handler, to.x, to.y);
        release(handler, right, to.x, to.y);
    }
    // The centre of the camera's view box, taken as the midpoint of its two opposite corners,
    // stored as three values each.
    Qx3DPoint gaze() {
        double box[6];
        QxViewCameraEdits::viewBox(view.camera(), box);
        return {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    }
    // Forwards the view's capture loss to the running operation.
    struct Proxy : QxInteractionHandler {
        FakeViewManager* views = nullptr;
        void onCaptureLost(QxInteractionView& v) override {
            // A capture loss can arrive when no operation is installed, and is then dropped.
            if (views->currentInteractionHandler())
                views->currentInteractionHandler()->onCaptureLost(v);
        }
    } handlerProxy;
    void SetUp() override { handlerProxy.views = &views; }
};

TEST_F(ZoomPanToolsTest, SphereClickWithoutMoveFitsAZeroBoxAndSavesTheView) {
    auto& tool = start<QxZoomSphereHandler>();
    // Zoom and pan start away from 1 and 0, so that their reset by the fit can be seen.
    view.camera().setZoomAndPan(2.0, 0.5, 0.5);
    // The point under the pixel on a drawing plane facing the viewer.
    view.drawingPlane = Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 100, 0), Qx3DPoint(0, 0, 100));
    Qx3DPoint onPlane, normal;
    int figure = 0, part = 0;
    // The expected point is read before the click, because the fit changes the zoom and with it
    // the point under this pixel.
    ASSERT_TRUE(view.get3DPointByMouse(onPlane, normal, figure, part, 100, 100));
    press(tool, false, 100, 100);
    EXPECT_EQ(views.temporaryDrawers.size(), 1u);
    release(tool, false, 100, 100);
    EXPECT_TRUE(views.temporaryDrawers.empty());
    // With no movement the sphere has no radius, so both corners of the fitted box are the clicked
    // point.
    const double expected[6] = {onPlane.x, onPlane.y, onPlane.z, onPlane.x, onPlane.y, onPlane.z};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(views.lastViewRangeBox[k], expected[k], 1e-6);
    EXPECT_DOUBLE_EQ(view.camera().expandRatio, 1.0);
    EXPECT_DOUBLE_EQ(view.camera().panX, 0.0);
    EXPECT_TRUE(tool.hasSavedView());
    // The saved view holds the zoom from before the fit, 2.0, while the camera is already at 1.0.
    EXPECT_DOUBLE_EQ(tool.savedView().expandRatio, 2.0);
}

TEST_F(ZoomPanToolsTest, SphereRightClickWorksOnceAfterAZoomOnly) {
    auto& tool = start<QxZoomSphereHandler>();
    // Nothing has been zoomed yet, so there is no view to go back to and the right click must not
    // fit anything.
    press(tool, true, 0, 0);
    EXPECT_FALSE(views.called("fitToBox"));
    view.pointAnswers.push_back({true, {0, 0, 0}});
    dragTo(tool, false, {400, 300}, {500, 300});
    // The first right click goes back to the saved view and uses it up. The second finds nothing,
    // so the counts stay at one fit, from the zoom, and one viewpoint change.
    press(tool, true, 0, 0);
    press(tool, true, 0, 0);
    EXPECT_EQ(views.count("fitToBox"), 1);
    EXPECT_EQ(views.count("applyViewpointToMainCamera"), 1);
}

TEST_F(ZoomPanToolsTest, SphereCaptureLossTakesTheDrawerOutOfTheViews) {
    auto& tool = start<QxZoomSphereHandler>();
    view.pointAnswers.push_back({true, {0, 0, 0}});
    press(tool, false, 400, 300);
    // The drag ends here without a button release, so the drawer must leave the views by this
    // route as well.
    view.releaseMouseCapture();
    EXPECT_FALSE(tool.isDragging());
    EXPECT_TRUE(views.temporaryDrawers.empty());
    // Another command ends the tool; the drawer is freed once, by its owner.
    views.startInteraction(17, [] { return nullptr; });
    EXPECT_TRUE(views.temporaryDrawers.empty());
}

TEST_F(ZoomPanToolsTest, ClickZoomClickRectangleAndRightClick) {
    struct Case {
        QxMousePoint from, to;
        bool right;
        double factor;
    };
    // The first drag is 50 pixels high but only 1 wide and still counts as a click. Two pixels
    // each way already make a rectangle, zoomed by min(400, 300) = 300. The second rectangle, 200
    // by 100, gives min(4, 6) = 4. The right button ignores the rectangle and shrinks by 1.5.
    const Case cases[] = {
        {{400, 300}, {401, 350}, false, 1.5},
        {{100, 100}, {300, 200}, false, std::min(800.0 / 200.0, 600.0 / 100.0)},
        {{100, 100}, {102, 102}, false, std::min(800.0 / 2.0, 600.0 / 2.0)},
        {{100, 100}, {300, 200}, true, 1.0 / 1.5},
    };
    for (const Case& c : cases) {
        view.camera().setZoomAndPan(2.0, 0.25, 0.0);
        auto& tool = start<QxZoomClickHandler>();
        // Parallel projection: the target pixel comes to the view's centre.
        const double targetX = c.right || c.factor == 1.5 ? c.to.x : (c.from.x + c.to.x) / 2.0;
        // A click, or any right-button drag, centres on the release pixel, while a rectangle
        // centres on its middle: (200, 150) for the second case.
        const double targetY = c.right || c.factor == 1.5 ? c.to.y : (c.from.y + c.to.y) / 2.0;
        // Measured before the drag, since the zoom changes how pixels map to the world.
        const Qx3DPoint shift =
            view.camera().screenToWorld(targetX, targetY) - view.camera().screenToWorld(400, 300);
        const Qx3DPoint before = gaze();
        dragTo(tool, c.right, c.from, c.to);
        EXPECT_NEAR(view.camera().expandRatio, 2.0 * c.factor, 1e-9);
        // Centring moves the gaze point and leaves the pan alone.
        EXPECT_DOUBLE_EQ(view.camera().panX, 0.25);
        expectPoint(gaze(), before + shift);
        EXPECT_FALSE(tool.bandShown());
        // Ends this tool, so that the next case starts a new one.
        views.installDefaultInteraction();
    }
}

TEST_F(ZoomPanToolsTest, PerspectiveClickZoomKeepsTheRoll) {
    view.camera().viewAngle1 = 10.0;
    view.camera().setViewRangeBySphere({0, 0, 0}, 10, true);
    QxViewCameraEdits::switchToPerspective(view.camera(), 20.0);
    auto& tool = start<QxZoomClickHandler>();
    // The click is off centre, so the camera has to turn towards it. The new angles must carry the
    // roll of 10 along instead of resetting it.
    dragTo(tool, false, {300, 200}, {300, 200});
    ASSERT_TRUE(views.called("set3DViewAngles"));
    EXPECT_DOUBLE_EQ(views.lastViewAngles[0], 10.0);
}

TEST_F(ZoomPanToolsTest, DragZoomLimitsAndPanReset) {
    struct Case {
        int dy;
        double expected;
    };
    // From a zoom of 2.0, 200 pixels up reach the lower limit of 0.001, and 600 pixels down
    // multiply it by four.
    const Case cases[] = {{-200, 0.001}, {600, 8.0}};
    for (const Case& c : cases) {
        view.camera().setZoomAndPan(2.0, 0.5, 0.5);
        auto& tool = start<QxZoomDragHandler>();
        press(tool, false, 400, 300);
        // The drag may run past the view's edge, as the second case does at y = 900, so cursor
        // wrapping is on from press to release.
        EXPECT_TRUE(view.wrapCursor);
        move(tool, 400, 300 + c.dy);
        EXPECT_NEAR(view.camera().expandRatio, c.expected, 1e-12);
        EXPECT_DOUBLE_EQ(view.camera().panX, 0.0);
        release(tool, false, 400, 300 + c.dy);
        EXPECT_FALSE(view.wrapCursor);
        EXPECT_FALSE(view.captured);
        views.installDefaultInteraction();
    }
}

TEST_F(ZoomPanToolsTest, RotationDragOfHalfTheShorterSideTurnsAQuarter) {
    auto& tool = start<QxPanRotateHandler>();
    EXPECT_EQ(tool.getCursor(), 145);
    press(tool, true, 100, 300);
    EXPECT_EQ(tool.getCursor(), 156);
    // 300 pixels is half of the shorter side, 600, and gives 90 degrees. Only the size of the turn
    // is checked, not its sign.
    move(tool, 400, 300);
    release(tool, true, 400, 300);
    ASSERT_TRUE(views.called("set3DViewAngles"));
    // A horizontal drag turns about the screen's vertical (world Z here).
    EXPECT_NEAR(views.lastViewAngles[0], 0.0, 1e-6);
    EXPECT_NEAR(views.lastViewAngles[1], 0.0, 1e-6);
    EXPECT_NEAR(std::abs(views.lastViewAngles[2]), 90.0, 1e-6);
}

TEST_F(ZoomPanToolsTest, PanDragMakesTheSceneFollowTheCursor) {
    auto& tool = start<QxPanRotateHandler>();
    // The world point under the press pixel must lie under the cursor after the move, so the
    // second lookup goes through the panned camera.
    const Qx3DPoint underPress = view.camera().screenToWorld(100, 100);
    press(tool, false, 100, 100);
    EXPECT_EQ(tool.getCursor(), 147);
    move(tool, 200, 150);
    const Qx3DPoint underCursor = view.camera().screenToWorld(200, 150);
    expectPoint(underCursor, underPress);
    // Losing the capture does not end panning; the left release does.
    view.releaseMouseCapture();
    EXPECT_EQ(tool.getCursor(), 147);
    release(tool, false, 200, 150);
    EXPECT_EQ(tool.getCursor(), 145);
}

} // namespace
