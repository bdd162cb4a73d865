// The perspective, gaze-point and eye-direction tools on a real camera: what
// each does to the main camera while running and when it ends by OK,
// Cancel or another command, and the OK checks of their forms.

#include "geometry/QxCamera.h"
#include "tests/interaction/interaction_test_support.h"
#include "tests/interaction/pick_operation_fixture.h"
#include "view/QxEyeDirectionHandler.h"
#include "view/QxGazePointHandler.h"
#include "view/QxViewAngleHandler.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using interaction_test::expectPoint;

// The camera keeps its angle in radians and the form in degrees, so camera checks convert here
// first.
double perspectiveToolDegrees(const QxCamera& camera) {
    return camera.perspectiveAngle * 180.0 / std::numbers::pi;
}

// Each tool is started on the fixture's view. Results are read from the form, from view.camera()
// or from what views has recorded.
class ViewAngleToolsTest : public PickOperationFixture {
protected:
    // Ends the running tool without OK or Cancel. The factory hands back no handler, so the checks
    // that follow see only what the ending did.
    void startSomethingElse() { views.startInteraction(17, [] { return nullptr; }); }
    void drag(QxInteractionHandler& handler, bool right, QxMousePoint from, QxMousePoint to) {
        if (right)
            handler.onRButtonDown(from, view);
        else
            handler.onLButtonDown(from, view);
        // A single move goes straight to the end point, and the release comes at that same point.
        // The result must therefore depend on the distance from the press, not on the number of
        // moves.
        handler.onMouseMove(to, view);
        if (right)
            handler.onRButtonUp(to, view);
        else
            handler.onLButtonUp(to, view);
    }
};

// The view type has to be set before the tool starts, because the start chooses by it whether to
// switch the projection.
TEST_F(ViewAngleToolsTest, StartingOnAParallelFrontViewLeavesItsProjection) {
    view.viewType = 2;
    auto& tool = start<QxViewAngleHandler>();
    EXPECT_FALSE(view.camera().perspective);
    EXPECT_FLOAT_EQ(tool.form().distance, 0.0f);
    startSomethingElse();
    // The end applies the dialog's values, which switches to perspective.
    EXPECT_TRUE(view.camera().perspective);
}

TEST_F(ViewAngleToolsTest, StartingOnTheFreeViewSwitchesToPerspective) {
    auto& tool = start<QxViewAngleHandler>();
    EXPECT_TRUE(view.camera().perspective);
    EXPECT_NEAR(tool.form().angle, 20.0, 1e-4);
    EXPECT_NEAR(tool.form().distance, view.camera().perspectiveNear, 1e-4);
}

TEST_F(ViewAngleToolsTest, RightDragLeftByHalfTheWidthGivesTheSmallestAngle) {
    auto& tool = start<QxViewAngleHandler>();
    drag(tool, true, {500, 500}, {0, 500});
    EXPECT_FLOAT_EQ(tool.form().angle, 0.00005f);
    EXPECT_NEAR(perspectiveToolDegrees(view.camera()), 1.0, 1e-9);
    EXPECT_FALSE(view.captured);
}

TEST_F(ViewAngleToolsTest, LeftDragScalesTheDistanceToTheScreen) {
    auto& tool = start<QxViewAngleHandler>();
    // Read after the start, which switches the free view to perspective, and before the drag,
    // which changes the value.
    const double start = view.camera().perspectiveNear;
    // g = 2 * 250 / 1000 + 1 = 1.5.
    drag(tool, false, {500, 500}, {750, 500});
    // The form holds floats, so its tolerance is wider than the camera's.
    EXPECT_NEAR(tool.form().distance, 1.5 * start, 1e-5);
    EXPECT_NEAR(view.camera().perspectiveNear, 1.5 * start, 1e-9);
}

TEST_F(ViewAngleToolsTest, CancelAfterAppliesRestoresTheStartButStaysInPerspective) {
    view.viewType = 2;
    auto& tool = start<QxViewAngleHandler>();
    tool.form().angle = 40.0f;
    tool.form().distance = 3.0f;
    // Apply writes the form's values to the camera and leaves the tool running, so Cancel below
    // has something to take back.
    tool.form().pressApply();
    EXPECT_NEAR(perspectiveToolDegrees(view.camera()), 40.0, 1e-5);
    EXPECT_NEAR(view.camera().perspectiveNear, 3.0, 1e-5);
    tool.form().pressCancel();
    EXPECT_FALSE(running());
    // Cancel brings back the 20 degrees from before the apply, but not the parallel projection
    // that a view of type 2 starts with.
    EXPECT_TRUE(view.camera().perspective);
    EXPECT_NEAR(perspectiveToolDegrees(view.camera()), 20.0, 1e-9);
}

TEST_F(ViewAngleToolsTest, PerspectiveOkChecksTheAngleThenTheDistance) {
    struct Case {
        float angle;
        float distance;
        const char16_t* refusal;
    };
    // The row with both values at zero shows the order of the checks: the angle's message wins. A
    // distance of 0.00001 is refused although it is positive, so the limit lies above zero.
    const Case cases[] = {
        {95.0f, 1.0f, u"パース角度は、0度から90度の間の角度を指定してください。"},
        {0.0f, 0.0f, u"パース角度は、0度から90度の間の角度を指定してください。"},
        {30.0f, 0.00001f, u"画面までの距離は、0より大きな値を指定して下さい。"},
        {30.0f, 2.0f, u""},
    };
    for (const Case& c : cases) {
        QxViewAngleForm form;
        int ended = 0;
        form.endOperation = [&] { ++ended; };
        // Starts as false so that a true value afterwards can only come from an accepted OK.
        form.applyOnClose = false;
        form.angle = c.angle;
        form.distance = c.distance;
        EXPECT_EQ(form.pressOk(), std::u16string(c.refusal));
        // An empty refusal text marks the accepted row. Only there may the operation end, and
        // exactly once.
        EXPECT_EQ(ended, c.refusal[0] == 0 ? 1 : 0);
        EXPECT_EQ(form.applyOnClose, c.refusal[0] == 0);
    }
}

TEST_F(ViewAngleToolsTest, GazeCancelPutsTheStartBackAnotherCommandKeepsTheApplied) {
    for (bool cancel : {true, false}) {
        // The record outlives a pass of the loop, so it is emptied to let the counts below start
        // from zero.
        views.gazePoints.clear();
        auto& tool = start<QxGazePointHandler>();
        // Taken before the click and the apply, since this is the point Cancel has to put back.
        const Qx3DPoint opening = tool.startingGazePoint();
        ASSERT_EQ(views.temporaryFigures.size(), 1u);
        EXPECT_EQ(views.temporaryFigures[0].rgb, 255u);
        click(tool, {3, 4, 5});
        // A click only fills the fields and moves the red point.
        EXPECT_TRUE(views.gazePoints.empty());
        expectPoint(views.temporaryFigures.back().points[0], {3, 4, 5});
        tool.form().pressApply();
        ASSERT_EQ(views.gazePoints.size(), 1u);
        expectPoint(views.gazePoints[0], {3, 4, 5});
        if (cancel)
            tool.form().pressCancel();
        else
            startSomethingElse();
        // Cancel sends the opening point as a second gaze point after the applied one. Another
        // command sends nothing, so the applied (3, 4, 5) stays last.
        EXPECT_EQ(views.gazePoints.size(), cancel ? 2u : 1u);
        expectPoint(views.gazePoints.back(), cancel ? opening : Qx3DPoint(3, 4, 5));
        EXPECT_TRUE(views.temporaryFigures.empty());
    }
}

TEST_F(ViewAngleToolsTest, EyeRightClickBeforeTheFirstPointDoesNothing) {
    auto& tool = start<QxEyeDirectionHandler>();
    // No eye point exists yet, so there is no step to take back and the next click still gives the
    // eye.
    rightClick(tool);
    EXPECT_TRUE(tool.form().nextClickGivesEye);
    click(tool, {10, 0, 0});
    EXPECT_FALSE(tool.form().nextClickGivesEye);
    move(tool, 300, 300);
    EXPECT_TRUE(tool.bandShown());
    // With the eye already placed, a right click goes back one step: the band disappears and the
    // eye is asked for again.
    rightClick(tool);
    EXPECT_TRUE(tool.form().nextClickGivesEye);
    EXPECT_FALSE(tool.bandShown());
}

TEST_F(ViewAngleToolsTest, EyeTwoClicksPlaceTheCameraOnOk) {
    auto& tool = start<QxEyeDirectionHandler>();
    click(tool, {50, 0, 0});
    click(tool, {0, 0, 0});
    // The direction is the second point minus the first: 0 - 50 = -50 in x.
    EXPECT_FLOAT_EQ(tool.form().direction[0], -50.0f);
    EXPECT_EQ(tool.form().pressOk(), u"");
    EXPECT_FALSE(running());
    ASSERT_TRUE(view.camera().perspective);
    Qx3DPoint eye, direction, up;
    ASSERT_TRUE(view.camera().getEyePointAndDirection(eye, direction, up));
    expectPoint(eye, {50, 0, 0});
    expectPoint(direction.normalized(), {-1, 0, 0});
    // Looking along -x is the view angles (0, 0, 0).
    EXPECT_TRUE(views.called("set3DViewAngles"));
    EXPECT_NEAR(views.lastViewAngles[1], 0.0, 1e-9);
    EXPECT_NEAR(views.lastViewAngles[2], 0.0, 1e-9);
}

TEST_F(ViewAngleToolsTest, EyeOkRefusesADirectionWithEveryComponentBelowTheTolerance) {
    // The two lengths lie on either side of the 0.00005 limit: 0.00001 is refused and 0.0001
    // accepted.
    for (float x : {0.00001f, 0.0001f}) {
        QxEyeDirectionForm form(nullptr);
        int ended = 0;
        form.endOperation = [&] { ++ended; };
        form.direction = {x, 0.0f, 0.0f};
        const bool accepted = x > 0.00005f;
        EXPECT_EQ(form.pressOk(),
                  accepted ? u""
                           : u"眺める方向には、長さが0より大きいベクトルを指定してください。");
        EXPECT_EQ(ended, accepted ? 1 : 0);
    }
}

TEST_F(ViewAngleToolsTest, EyeCancelLeavesTheCamera) {
    // A copy, not a reference, so it keeps the opening values whatever the tool does to the view's
    // camera.
    const QxCamera before = view.camera();
    auto& tool = start<QxEyeDirectionHandler>();
    tool.form().direction = {1, 0, 0};
    tool.form().pressCancel();
    EXPECT_EQ(view.camera().perspective, before.perspective);
    expectPoint(view.camera().gazeCentre, before.gazeCentre);
    EXPECT_TRUE(views.temporaryDrawers.empty());
}

} // namespace
