// The control-point move dialog's rules and the line, plane and scale tools
// on a real document.

#include "figures/core/QxControlPoint.h"
#include "interaction/QxAxisManipulator.h"
#include "operations/QxPlaneDisplayDrawer.h"
#include "tests/operations/control_point_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ControlPointToolsTest : public ControlPointFixture {
protected:
    // One polyline, every point selected in the operation.
    QxMoveControlPointsHandler& startWithAllSelected(const std::vector<Qx3DPoint>& points) {
        // The index is kept in the fixture, so a second call in one test adds another polyline and
        // figure then names the newer one.
        figure = addSelectedPolyline(points);
        QxMoveControlPointsHandler& handler = start({figure});
        std::vector<std::int32_t> all;
        for (std::size_t i = 0; i < points.size(); ++i)
            all.push_back(static_cast<std::int32_t>(i));
        // A rectangle over all of them.
        view.shiftDown = true;
        // Shift is down only for the press, which hits no point and so begins a rectangle. The
        // points are answered at the release, when the rectangle is evaluated.
        QxMousePoint press{10, 10};
        view.controlPointPickAnswer = {};
        handler.onLButtonDown(press, view);
        view.shiftDown = false;
        QxMousePoint end{390, 290};
        view.controlPointPickAnswer = all;
        handler.onLButtonUp(end, view);
        EXPECT_EQ(handler.selection().size(), points.size());
        return handler;
    }
    int figure = -1;
};

TEST_F(ControlPointToolsTest, ApplyRepeatsTheLastStep) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{1, 2, 3}, {5, 2, 3}});
    QxMoveControlPointsForm& form = handler.form();
    // The first apply moves by 1 and the second repeats that step, taking x from 1 to 2 to 3. The
    // field then shows the total of 2, not the step.
    form.values[0] = 1;
    form.apply();
    expectControlPointNear(positionsOf(figure)[0], {2, 2, 3});
    form.apply();
    expectControlPointNear(positionsOf(figure)[0], {3, 2, 3});
    expectControlPointNear(positionsOf(figure)[1], {7, 2, 3});
    EXPECT_FLOAT_EQ(form.values[0], 2.0f);
    EXPECT_TRUE(form.resetEnabled);
}

TEST_F(ControlPointToolsTest, TypedCoordinatesMoveTheReportedPointThere) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{1, 2, 3}, {5, 2, 3}});
    QxMoveControlPointsForm& form = handler.form();
    // The field is set before the toggle call, as a check box changes its value before its handler
    // runs. The three fields then show the first point's position instead of the move.
    form.showCoordinates = true;
    form.toggleShowCoordinates();
    EXPECT_FLOAT_EQ(form.values[0], 1.0f);
    EXPECT_EQ(form.groupTitle(), u"座標");
    form.values[0] = 4;
    form.values[1] = 0;
    form.values[2] = 3;
    // The typed target (4, 0, 3) less the reported point (1, 2, 3) gives a move of (3, -2, 0). It
    // applies to the whole selection, so the second point goes from (5, 2, 3) to (8, 0, 3).
    form.apply();
    expectControlPointNear(positionsOf(figure)[0], {4, 0, 3});
    expectControlPointNear(positionsOf(figure)[1], {8, 0, 3});
    EXPECT_FLOAT_EQ(form.moveAmount[0], 3.0f);
    EXPECT_FLOAT_EQ(form.moveAmount[1], -2.0f);

    // "0": back to the positions at selection, the button disabled.
    form.resetMove();
    expectControlPointNear(positionsOf(figure)[0], {1, 2, 3});
    EXPECT_FALSE(form.resetEnabled);
    EXPECT_FLOAT_EQ(form.values[0], 1.0f);
    EXPECT_FALSE(handler.hasPendingMove());
}

TEST_F(ControlPointToolsTest, ASecondDialogStartsFromTheRememberedValues) {
    {
        QxMoveControlPointsHandler& handler = startWithAllSelected({{0, 0, 0}, {1, 0, 0}});
        QxMoveControlPointsForm& form = handler.form();
        // These are the starting values, and they hold only if no earlier test has left its own
        // behind, which the fixture's restoring ensures.
        EXPECT_FLOAT_EQ(form.radius, 10.0f);
        EXPECT_TRUE(form.compact);
        form.radius = 3;
        form.axisLength = 7;
        form.radialProfile = 2;
        form.axialProfile = 1;
        form.deformationMode = 1;
        form.showCoordinates = true;
        form.hideGuide = true;
        form.compact = false;
        form.rangeSpecification = true;
        // Ending the operation is what stores the dialog's values. The handler and form references
        // are dead after this, hence the inner block.
        views.resetToDefaultInteraction();
    }
    QxMoveControlPointsHandler& again = start({figure}, true);
    const QxMoveControlPointsForm& form = again.form();
    EXPECT_FLOAT_EQ(form.radius, 3.0f);
    EXPECT_FLOAT_EQ(form.axisLength, 7.0f);
    EXPECT_EQ(form.radialProfile, 2);
    EXPECT_EQ(form.axialProfile, 1);
    EXPECT_EQ(form.deformationMode, 1);
    EXPECT_TRUE(form.showCoordinates);
    EXPECT_TRUE(form.hideGuide);
    EXPECT_FALSE(form.compact);
    // The range setting is the exception: it was turned on in the first dialog but is not carried
    // over to the second.
    EXPECT_FALSE(form.rangeSpecification);
    EXPECT_FALSE(again.guide().visible);
    EXPECT_EQ(form.caption(), u"制御点の移動（アニメーション）");
}

TEST_F(ControlPointToolsTest, ButtonsFollowTheSelection) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{0, 0, 0}, {1, 0, 0}});
    // This is a reference to the live form, so the checks after deselect see the updated buttons.
    const QxMoveControlPointsForm& form = handler.form();
    EXPECT_TRUE(form.deselectEnabled);
    EXPECT_TRUE(form.modeButtonsEnabled);
    EXPECT_TRUE(form.gatherEnabled);
    EXPECT_FALSE(form.resetEnabled);
    handler.form().deselect();
    EXPECT_TRUE(handler.selection().empty());
    EXPECT_FALSE(form.deselectEnabled);
    EXPECT_FALSE(form.moveFieldsEnabled);
}

// ---- Arrange on a line --------------------------------------------------------------

TEST_F(ControlPointToolsTest, LineFitFollowsThePoints) {
    struct Case {
        std::vector<Qx3DPoint> points;
        Qx3DPoint end1;
        Qx3DPoint end2;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0}, {2, 0, 0}},
        // x on y replaces the missing y on x.
        {{{1, 0, 0}, {1, 1, 0}, {1, 2, 0}}, {1, 0, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        // Each pass adds its own polyline and starts a new operation on it.
        QxMoveControlPointsHandler& handler = startWithAllSelected(c.points);
        handler.setMode(QxMoveControlPointsHandler::lineMode);
        const QxArrangeOnLineForm& line = handler.lineForm();
        EXPECT_TRUE(line.visible);
        const Qx3DPoint p1(line.point1[0], line.point1[1], line.point1[2]);
        const Qx3DPoint p2(line.point2[0], line.point2[1], line.point2[2]);
        // Either end may come first.
        const bool inOrder = (p1 - c.end1).length() < 1e-6;
        expectControlPointNear(inOrder ? p1 : p2, c.end1, 1e-6);
        expectControlPointNear(inOrder ? p2 : p1, c.end2, 1e-6);
        // The preview is 20 % longer than the segment.
        ASSERT_FALSE(views.temporaryFigures.empty());
        const auto& preview = views.temporaryFigures.back().points;
        // Both segments are 2 long, which makes the preview 2.4.
        EXPECT_NEAR((preview[1] - preview[0]).length(), 2.4, 1e-6);
        // The operation is ended and its previews cleared so that the next pass cannot find a
        // figure left from this one.
        views.installDefaultInteraction();
        views.temporaryFigures.clear();
    }
}

TEST_F(ControlPointToolsTest, AxisLineRunsThroughTheMeanFromMinimumToMaximum) {
    QxMoveControlPointsHandler& handler =
        startWithAllSelected({{0, 1, 2}, {4, 3, 0}, {2, 2, 1}});
    handler.setMode(QxMoveControlPointsHandler::lineMode);
    QxArrangeOnLineForm& line = handler.lineForm();
    // The mean of the points is (2, 2, 1) and x runs from 0 to 4. The line therefore keeps y = 2
    // and z = 1 and ends at those two x values.
    line.setAxisLine(0);
    expectControlPointNear({line.point1[0], line.point1[1], line.point1[2]}, {0, 2, 1}, 1e-6);
    expectControlPointNear({line.point2[0], line.point2[1], line.point2[2]}, {4, 2, 1}, 1e-6);
}

TEST_F(ControlPointToolsTest, LineArrangementIsOneStepAndEqualPointsAreRefused) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{5, 3, 0}, {2, 0, 4}});
    handler.setMode(QxMoveControlPointsHandler::lineMode);
    QxArrangeOnLineForm& line = handler.lineForm();
    // With both ends at the origin the line has no direction to project on. The refusal must leave
    // the tool open so that the input can be corrected.
    for (float& v : line.point1)
        v = 0;
    for (float& v : line.point2)
        v = 0;
    EXPECT_FALSE(line.ok());
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back(), u"Please input the line to arrange.");
    EXPECT_EQ(handler.mode(), QxMoveControlPointsHandler::lineMode);

    // The line now lies on the x axis, so projecting keeps x and clears y and z: (5, 3, 0) becomes
    // (5, 0, 0). Both points go into a single history entry, and one undo brings both back.
    line.point2[0] = 10;
    EXPECT_TRUE(line.ok());
    expectControlPointNear(positionsOf(figure)[0], {5, 0, 0});
    expectControlPointNear(positionsOf(figure)[1], {2, 0, 0});
    EXPECT_EQ(handler.mode(), QxMoveControlPointsHandler::moveMode);
    EXPECT_EQ(document->undoHistory().count(), 1);
    EXPECT_EQ(historyEntry(0), u"1 制御点の移動");
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(figure)[0], {5, 3, 0});
    expectControlPointNear(positionsOf(figure)[1], {2, 0, 4});
}

TEST_F(ControlPointToolsTest, TwoPicksGiveTheLineAndARightClickTakesTheFirstAgain) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{5, 3, 0}, {7, 3, 0}});
    handler.setMode(QxMoveControlPointsHandler::lineMode);
    QxMousePoint at{100, 100};
    // Each pick uses up one queued answer. pointInput tells which end the next click sets: it is 1
    // after the first pick, and the right click takes it back to 0.
    view.pointAnswers.push_back({true, {1, 1, 0}});
    handler.onLButtonDown(at, view);
    EXPECT_EQ(handler.lineForm().pointInput, 1);
    handler.onRButtonDown(at, view);
    EXPECT_EQ(handler.lineForm().pointInput, 0);
    view.pointAnswers.push_back({true, {0, 0, 0}});
    handler.onLButtonDown(at, view);
    view.pointAnswers.push_back({true, {0, 10, 0}});
    handler.onLButtonDown(at, view);
    // The second pick completes the line, and the input returns to the first end. The line is then
    // x = 0, so the double click sends (5, 3, 0) to (0, 3, 0).
    EXPECT_EQ(handler.lineForm().pointInput, 0);
    EXPECT_FLOAT_EQ(handler.lineForm().point2[1], 10.0f);
    // A double click arranges.
    handler.onLButtonDblClk(at, view);
    expectControlPointNear(positionsOf(figure)[0], {0, 3, 0});
}

// ---- Arrange on a plane --------------------------------------------------------------

TEST_F(ControlPointToolsTest, AxisPlanesSpanASquareAroundTheBoxCentre) {
    QxMoveControlPointsHandler& handler =
        startWithAllSelected({{0, -1, 0}, {4, 1, 2}, {2, 1, 1}});
    handler.setMode(QxMoveControlPointsHandler::planeMode);
    QxArrangeOnPlaneForm& plane = handler.planeForm();
    plane.setAxisPlane(0, QxArrangeOnPlaneForm::maximumKind);
    // The box runs from (0, -1, 0) to (4, 1, 2), with its centre at (2, 0, 1). Its longest side,
    // 4, sets the square, so y spans -2 to 2 and z spans -1 to 3 at the maximum x of 4. Three
    // corners are enough to fix the plane.
    const float expected[3][3] = {{4, -2, -1}, {4, 2, -1}, {4, -2, 3}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(plane.points[k][c], expected[k][c]) << k << c;
    EXPECT_EQ(views.temporaryDrawers.back(), static_cast<QxDrawer*>(&plane.planeDisplay()));

    // "平均" takes the mean coordinate, not the box centre.
    plane.setAxisPlane(1, QxArrangeOnPlaneForm::meanKind);
    // The y values -1, 1 and 1 have the mean 1/3, while the box centre would give 0.
    EXPECT_NEAR(plane.points[0][1], 1.0 / 3.0, 1e-6);

    // The mean plane has replaced the first choice, so the x plane must be set again before
    // arranging.
    plane.setAxisPlane(0, QxArrangeOnPlaneForm::maximumKind);
    EXPECT_TRUE(plane.ok());
    for (const Qx3DPoint& p : positionsOf(figure))
        EXPECT_NEAR(p.x, 4, 1e-9);
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(figure)[0], {0, -1, 0});
    expectControlPointNear(positionsOf(figure)[2], {2, 1, 1});
}

TEST_F(ControlPointToolsTest, CollinearPlanePointsAreRefused) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{0, 0, 0}, {1, 1, 1}});
    handler.setMode(QxMoveControlPointsHandler::planeMode);
    QxArrangeOnPlaneForm& plane = handler.planeForm();
    // The three points become (0, 0, 0), (1, 1, 1) and (2, 2, 2). They lie on one line and so
    // define no plane.
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            plane.points[k][c] = static_cast<float>(k);
    EXPECT_FALSE(plane.ok());
    EXPECT_EQ(prompts.messages.back(), u"投影する平面を指定して下さい。");
    expectControlPointNear(positionsOf(figure)[1], {1, 1, 1});
    EXPECT_EQ(handler.mode(), QxMoveControlPointsHandler::planeMode);
}

TEST_F(ControlPointToolsTest, FittedPlaneOfATiltedSquareLeavesItsPoints) {
    QxMoveControlPointsHandler& handler =
        startWithAllSelected({{0, 0, 0}, {2, 0, 2}, {2, 2, 2}, {0, 2, 0}});
    handler.setMode(QxMoveControlPointsHandler::planeMode);
    // The four points lie exactly in the plane x = z, so projecting them on the fitted plane must
    // change nothing beyond rounding.
    EXPECT_TRUE(handler.planeForm().ok());
    expectControlPointNear(positionsOf(figure)[1], {2, 0, 2}, 1e-6);
    expectControlPointNear(positionsOf(figure)[3], {0, 2, 0}, 1e-6);
    // Still recorded as one step.
    EXPECT_EQ(document->undoHistory().count(), 1);
}

// ---- Scale ------------------------------------------------------------------------

TEST_F(ControlPointToolsTest, FactorsScaleAboutTheCentreAndRepeat) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{3, 4, 5}, {1, 1, 1}});
    handler.setMode(QxMoveControlPointsHandler::scaleMode);
    QxScaleControlPointsForm& scale = handler.scaleForm();
    EXPECT_FLOAT_EQ(scale.centre[0], 2.0f);
    // The centre starts at the middle of the points, x = 2. Moving it to the origin makes each
    // scaled coordinate simply the factor times the old one.
    for (float& c : scale.centre)
        c = 0;
    scale.values[0] = 2;
    scale.apply();
    expectControlPointNear(positionsOf(figure)[0], {6, 4, 5}, 1e-6);
    // Repeating adds the last change of the factor and does not multiply by it: 2 becomes 3, so x
    // is 3 * 3 = 9 and not 12.
    scale.apply();
    expectControlPointNear(positionsOf(figure)[0], {9, 4, 5}, 1e-6);
    EXPECT_FLOAT_EQ(scale.values[0], 3.0f);

    // Leaving commits one step; undo returns every point.
    scale.close();
    EXPECT_EQ(handler.mode(), QxMoveControlPointsHandler::moveMode);
    EXPECT_EQ(document->undoHistory().count(), 1);
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(figure)[0], {3, 4, 5});
}

TEST_F(ControlPointToolsTest, SameRatioTakesTheFactorFarthestFromOne) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{3, 4, 5}, {1, 1, 1}});
    handler.setMode(QxMoveControlPointsHandler::scaleMode);
    QxScaleControlPointsForm& scale = handler.scaleForm();
    scale.values[0] = 1.5f;
    scale.values[1] = 0.2f;
    scale.values[2] = 1.0f;
    scale.sameRatio = true;
    // The distances from 1 are 0.5, 0.8 and 0, so 0.2 wins although 1.5 is the larger factor. All
    // three fields take it, and the y and z fields are then disabled.
    scale.toggleSameRatio();
    for (float v : scale.values)
        EXPECT_FLOAT_EQ(v, 0.2f);
    EXPECT_FALSE(scale.yzEnabled());
}

TEST_F(ControlPointToolsTest, ZeroFactorIsLimited) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{3, 4, 5}, {1, 4, 5}});
    handler.setMode(QxMoveControlPointsHandler::scaleMode);
    QxScaleControlPointsForm& scale = handler.scaleForm();
    // A factor of 0 would flatten the points together and lose their shape. It is raised to 5e-5,
    // so with the centre at x = 2 the first point stays just beyond it, at 2.00005.
    scale.applyFactors(0, 1, 1, false);
    EXPECT_FLOAT_EQ(scale.values[0], 5e-5f);
    EXPECT_GT(positionsOf(figure)[0].x, 2.0);
}

TEST_F(ControlPointToolsTest, DirectionStretchMovesAPointAtTheRadiusByTheLength) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{2, 0, 0}, {0, 2, 0}});
    handler.setMode(QxMoveControlPointsHandler::scaleMode);
    QxScaleControlPointsForm& scale = handler.scaleForm();
    scale.scaleByDirection = true;
    scale.toggleScaleByDirection();
    EXPECT_EQ(scale.resetText(), u"0");
    for (float& c : scale.centre)
        c = 0;
    scale.radius = 2;
    // The point at distance 2 along the direction moves by the full length of 1, from x = 2 to 3.
    // The other lies at a right angle to the direction and does not move.
    scale.applyDirection(1, 0, 0, false);
    expectControlPointNear(positionsOf(figure)[0], {3, 0, 0}, 1e-6);
    expectControlPointNear(positionsOf(figure)[1], {0, 2, 0}, 1e-6);

    // v = 0 is the identity: leaving records nothing.
    scale.applyDirection(0, 0, 0, false);
    scale.close();
    EXPECT_EQ(document->undoHistory().count(), 0);
    expectControlPointNear(positionsOf(figure)[0], {2, 0, 0}, 1e-6);
}

TEST_F(ControlPointToolsTest, ScaleDragUsesTheBoxSize) {
    QxMoveControlPointsHandler& handler = startWithAllSelected({{0, 0, 0}, {4, 2, 0}});
    handler.setMode(QxMoveControlPointsHandler::scaleMode);
    EXPECT_EQ(handler.getCursor(), QxMoveControlPointsHandler::scaleCursorId);
    QxMousePoint press{100, 100};
    handler.onLButtonDown(press, view);
    // 20 pixels right: 2 units on a box 4 wide, factor 1 + 2 * 2 / 4.
    QxMousePoint to{120, 100};
    handler.onMouseMove(to, view);
    handler.onLButtonUp(to, view);
    EXPECT_FLOAT_EQ(handler.scaleForm().values[0], 2.0f);
    EXPECT_FLOAT_EQ(handler.scaleForm().values[1], 1.0f);
    // The centre is (2, 1, 0), so a factor of 2 takes x from 4 to 2 + 2 * 2 = 6. The drag has no
    // vertical part, and y keeps its factor of 1.
    expectControlPointNear(positionsOf(figure)[1], {6, 2, 0}, 1e-6);
    // A right click returns to the identity.
    handler.onRButtonDown(to, view);
    expectControlPointNear(positionsOf(figure)[1], {4, 2, 0}, 1e-6);
    // Locks taken during the drag and the reset must all have been released again.
    EXPECT_EQ(views.lockDepth, 0);
}

} // namespace
