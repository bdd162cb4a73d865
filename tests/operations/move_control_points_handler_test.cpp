// The control-point move operation on a real document: picking, rectangle
// selection, drags, typed moves, the pending record over the undo floor.

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxMemberEntry.h"
#include "operations/QxControlPointFalloff.h"
#include "operations/QxControlPointMoveStart.h"
#include "tests/operations/control_point_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In these tests 10 pixels to the right move a point 1 unit along x, and 20 pixels upward, a
// negative mouse y, move it 2 units along y. The expected positions of the drags follow from this.
class MoveControlPointsHandlerTest : public ControlPointFixture {
protected:
    // Two polylines sharing their first point (0, 0, 0): control points 0-2
    // belong to the first, 3-5 to the second.
    void addTwoPolylines() {
        first = addSelectedPolyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        second = addSelectedPolyline({{0, 0, 0}, {0, 10, 0}, {0, 20, 0}});
    }
    int first = -1;
    int second = -1;
};

TEST_F(MoveControlPointsHandlerTest, StartListsEveryPointAndLocksTheHistory) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    ASSERT_EQ(handler.controlPoints().size(), 6u);
    // Each control point carries its place in the handler's list as its mode. The numbers run on
    // from the first figure to the second, in the order given to start().
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(handler.controlPoints()[i]->getMode(), static_cast<int>(i));
    EXPECT_EQ(views.handleDrawers.size(), 6u);
    // Nothing has been moved yet, so there is no step to undo, and the floor keeps the steps made
    // before the operation out of reach.
    EXPECT_FALSE(document->undoHistory().isEnabled());
    EXPECT_FALSE(document->undoHistory().historyBox().isEnabled());
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    // Typed moves need a selection, so the fields wait for the first click.
    EXPECT_FALSE(handler.form().moveFieldsEnabled);
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック、ドラッグ：制御点を指定、または移動します。＋Shift：前の選択が解除されません。 "
              u"+Ctrl：選択を解除します。右クリック、ドラッグ：選択を解除します。");

    // Ending has to undo all of the start: the floor, the disabled history, the drawers and the
    // locks. Any one left behind would affect the next operation.
    views.resetToDefaultInteraction();
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    EXPECT_TRUE(document->undoHistory().isEnabled());
    EXPECT_TRUE(views.handleDrawers.empty());
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(MoveControlPointsHandlerTest, ClickOnASharedPointSelectsBothThenMovesTheReference) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    // The pick reports the point of each figure, and a point elsewhere.
    clickPoints(handler, {0, 3, 1});
    EXPECT_EQ(handler.selection(), (std::vector<int>{0, 3}));
    EXPECT_EQ(handler.referenceIndex(), 0);
    EXPECT_TRUE(handler.controlPoints()[3]->isSelected());
    EXPECT_TRUE(handler.form().moveFieldsEnabled);

    // Clicking a point that is already selected keeps the selection and only moves the reference
    // to the first point reported, here 3.
    clickPoints(handler, {3, 0});
    EXPECT_EQ(handler.selection(), (std::vector<int>{0, 3}));
    EXPECT_EQ(handler.referenceIndex(), 3);
}

TEST_F(MoveControlPointsHandlerTest, ShiftClickAddsAndCtrlDragRemoves) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    clickPoints(handler, {1});
    view.shiftDown = true;
    clickPoints(handler, {2});
    view.shiftDown = false;
    EXPECT_EQ(handler.selection(), (std::vector<int>{1, 2}));
    // The point added last becomes the reference.
    EXPECT_EQ(handler.referenceIndex(), 2);

    // A Ctrl drag draws a rectangle; its points leave the selection.
    view.ctrlDown = true;
    QxMousePoint press{100, 100};
    handler.onLButtonDown(press, view);
    // Ctrl is let go right after the press: what the rectangle does is settled at the press, not
    // at the release.
    view.ctrlDown = false;
    QxMousePoint end{140, 120};
    handler.onMouseMove(end, view);
    EXPECT_EQ(view.bands.size(), 1u);
    // Point 4 was never selected, so removing it changes nothing. Only 2 leaves, and 1 remains.
    view.controlPointPickAnswer = {2, 4};
    handler.onLButtonUp(end, view);
    EXPECT_EQ(handler.selection(), (std::vector<int>{1}));
    EXPECT_TRUE(view.bands.empty());
    EXPECT_FALSE(handler.controlPoints()[2]->isSelected());
}

TEST_F(MoveControlPointsHandlerTest, DragsAccumulateInOneStepThatUndoesWhilePending) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    // A first set, moved and committed by selecting another.
    drag(handler, {2}, 10, 0);
    expectControlPointNear(positionsOf(first)[2], {21, 0, 0});
    // The move already shows in the figure but is still pending, so the history holds no step yet.
    EXPECT_TRUE(document->undoHistory().position() < 0);
    // Selecting another point commits the pending move, and with a step of its own the operation
    // enables the history.
    clickPoints(handler, {4});
    EXPECT_EQ(document->undoHistory().count(), 1);
    EXPECT_TRUE(document->undoHistory().isEnabled());

    // Two drags of the selection from empty space: the second continues
    // from where the first ended.
    drag(handler, {}, 10, 0);
    drag(handler, {}, 0, -20);
    expectControlPointNear(positionsOf(second)[1], {1, 12, 0});
    EXPECT_EQ(document->undoHistory().count(), 1);

    // Undo while pending: the pending step is committed and undone alone.
    ASSERT_TRUE(document->undoLastEdit());
    // Both drags go back at once, because they were gathered in one pending record. The earlier
    // step of point 2 is untouched.
    expectControlPointNear(positionsOf(second)[1], {0, 10, 0});
    expectControlPointNear(positionsOf(first)[2], {21, 0, 0});
    // The pending move was recorded before it was undone, so it stays in the history as a second
    // step that can be redone.
    EXPECT_EQ(document->undoHistory().count(), 2);
    EXPECT_EQ(historyEntry(1), u"2 制御点の移動");
    // Only the operation's own steps can be undone.
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(first)[2], {20, 0, 0});
    EXPECT_FALSE(document->undoLastEdit());
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(MoveControlPointsHandlerTest, AltDragAndCtrlTypedMoveMoveWithoutLinkedPoints) {
    addTwoPolylines();
    struct Case {
        bool alt;
        bool ctrl;
        bool typed;
        // Whether the points linked to the moved one are to be carried along.
        bool carry;
    };
    // Alt switches the linked points off for a drag, Ctrl does so for a typed move. Each kind of
    // move is also run without its key, where the linked points are carried.
    const Case cases[] = {{false, false, false, true},
                          {true, false, false, false},
                          {false, false, true, true},
                          {false, true, true, false}};
    QxMoveControlPointsHandler& handler = start({first, second});
    for (const Case& c : cases) {
        // The click comes before the keys are set, because Ctrl held at a click would take the
        // point out of the selection.
        clickPoints(handler, {1});
        view.altDown = c.alt;
        view.ctrlDown = c.ctrl;
        if (c.typed) {
            handler.moveSelectionBy({0, 0, 1}, true);
        } else {
            QxMousePoint press{200, 150};
            view.controlPointPickAnswer = {1};
            handler.onLButtonDown(press, view);
            QxMousePoint to{210, 150};
            handler.onMouseMove(to, view);
            handler.onLButtonUp(to, view);
        }
        view.altDown = false;
        view.ctrlDown = false;
        ASSERT_NE(handler.pendingRecord(), nullptr);
        // One point is selected, so the record holds one flag.
        ASSERT_EQ(handler.pendingRecord()->carryLinked.size(), 1u);
        EXPECT_EQ(handler.pendingRecord()->carryLinked[0], c.carry) << c.alt << c.ctrl << c.typed;
        EXPECT_EQ(handler.independentMove(), !c.carry);
        // Closes the record, so that the next case starts a new one with its own flag instead of
        // adding to this one.
        handler.commitAndClearSelection();
    }
}

TEST_F(MoveControlPointsHandlerTest, TypedZeroRestoresAndLeavesNoRecord) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    clickPoints(handler, {1});
    handler.moveSelectionBy({0, 0, 4}, true);
    expectControlPointNear(positionsOf(first)[1], {10, 0, 4});
    // The amount counts from where the points started and is not added to the move before, or z
    // would stay near 4. An amount as small as 1e-5 is taken as zero, which puts the point back
    // and drops the pending move.
    handler.moveSelectionBy({0, 0, 1e-5}, true);
    expectControlPointNear(positionsOf(first)[1], {10, 0, 0});
    EXPECT_FALSE(handler.hasPendingMove());
}

TEST_F(MoveControlPointsHandlerTest, FalloffDragMovesNeighboursByTheProfile) {
    const int line = addSelectedPolyline({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}, {5, 0, 0}});
    QxMoveControlPointsHandler& handler = start({line});
    // Switches from moving the selection alone to moving its surroundings too, within the radius
    // and axis length set below.
    handler.form().deformationMode = 1;
    handler.form().radius = 10;
    handler.form().axisLength = 10;
    clickPoints(handler, {0});
    // D = (2, 0, 0): point 1 lies 5 across, point 2 10 across, point 3 5 ahead.
    handler.moveSelectionBy({2, 0, 0}, true);
    // The picked point 0 takes the full 2. Point 1 lies at half the radius, so its weight is 0.5
    // and it moves 1. Point 2 lies on the rim at 10 and stays. Point 3 lies at half the axis
    // length and moves from 5 to 6.
    const std::vector<Qx3DPoint> p = positionsOf(line);
    expectControlPointNear(p[0], {2, 0, 0});
    expectControlPointNear(p[1], {1, 5, 0});
    expectControlPointNear(p[2], {0, 10, 0});
    expectControlPointNear(p[3], {6, 0, 0});
    // Every moved point is recorded: undo returns them all.
    handler.commitPendingMove();
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(line)[1], {0, 5, 0});
    expectControlPointNear(positionsOf(line)[3], {5, 0, 0});
}

TEST_F(MoveControlPointsHandlerTest, RegionDragSizesTheInfluenceCylinder) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    // A parallel view whose window shows 20 x 15 model units.
    view.camera().perspective = false;
    view.camera().left = -10;
    view.camera().right = 10;
    view.camera().bottom = -7.5;
    view.camera().top = 7.5;
    // While this is set, a drag neither selects nor moves points but measures the cylinder.
    handler.form().rangeSpecification = true;
    QxMousePoint press{100, 100};
    handler.onLButtonDown(press, view);
    QxMousePoint end{200, 140};
    handler.onMouseMove(end, view);
    // The range drag draws two bands, where the selection rectangle draws one.
    EXPECT_EQ(view.bands.size(), 2u);
    handler.onLButtonUp(end, view);
    // The drag spans 100 by 40 pixels. At 20 pixels to a unit that is 5 by 2 units: the width
    // gives the axis length 5, and the height is the cylinder's diameter, so the radius is 1.
    EXPECT_FLOAT_EQ(handler.form().axisLength, 5.0f);
    EXPECT_FLOAT_EQ(handler.form().radius, 1.0f);
    // The setting serves one drag and then clears itself, so the next drag selects or moves again.
    EXPECT_FALSE(handler.form().rangeSpecification);
    EXPECT_TRUE(view.bands.empty());
}

TEST_F(MoveControlPointsHandlerTest, CaptureLostDuringADragKeepsTheMoveAndTheLockBalanced) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    view.controlPointPickAnswer = {1};
    QxMousePoint press{200, 150};
    handler.onLButtonDown(press, view);
    QxMousePoint to{230, 150};
    handler.onMouseMove(to, view);
    // Taken in the middle of the drag. Equal growth of both counts from here, with a final depth
    // of 0, shows that the drag held no lock between two mouse moves.
    const int locks = views.lockCount;
    const int unlocks = views.unlockCount;
    // Takes the place of the button release, which never comes in this test.
    view.releaseMouseCapture();
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(views.lockCount - locks, views.unlockCount - unlocks);
    EXPECT_FALSE(views.nestingError);
    // 30 pixels are 3 units, so the point stands at 10 + 3 = 13. Losing the capture keeps the move
    // and does not take it back.
    expectControlPointNear(positionsOf(first)[1], {13, 0, 0});
    // The next drag continues from the kept move.
    drag(handler, {1}, 10, 0);
    // 13 + 1 = 14. A drag that started again from the original position would give 11.
    expectControlPointNear(positionsOf(first)[1], {14, 0, 0});
}

TEST_F(MoveControlPointsHandlerTest, AnimationPositionChangeEndsThePlainOperation) {
    addTwoPolylines();
    start({first, second});
    // The operation was started without animation, so a change of the frame ends it instead of
    // moving on to the new time.
    views.handler->onAnimationFrameChanging();
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_EQ(views.interactionMode, 0);
}

TEST_F(MoveControlPointsHandlerTest, ArrangeModesDisallowUndoAndTheMoveModeGivesItBack) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    clickPoints(handler, {1});
    handler.form().values[2] = 1;
    handler.form().apply();
    // The typed move is only pending and no step has been recorded, so the history is still
    // disabled. The click on point 2 commits it and enables the history.
    EXPECT_FALSE(document->undoHistory().isEnabled());
    clickPoints(handler, {2});
    EXPECT_TRUE(document->undoHistory().isEnabled());
    handler.setMode(QxMoveControlPointsHandler::planeMode);
    // A step to undo exists now, yet the plane mode disables the history all the same. Going back
    // to the move mode has to enable it again, or that step could not be undone.
    EXPECT_FALSE(document->undoHistory().isEnabled());
    EXPECT_FALSE(handler.form().visible);
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック：3点で配列させる平面を指定します。右クリック：直前の点を解除します。");
    handler.setMode(QxMoveControlPointsHandler::moveMode);
    EXPECT_TRUE(document->undoHistory().isEnabled());
    EXPECT_TRUE(handler.form().visible);
}

TEST_F(MoveControlPointsHandlerTest, GatherMovesThePointsToTheirMeanAsOneStep) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    clickPoints(handler, {2});
    view.shiftDown = true;
    clickPoints(handler, {5});
    view.shiftDown = false;
    handler.form().gather();
    // The mean of (20, 0, 0) and (0, 20, 0) is (10, 10, 0).
    expectControlPointNear(positionsOf(first)[2], {10, 10, 0});
    expectControlPointNear(positionsOf(second)[2], {10, 10, 0});
    // Gathering commits at once and clears the selection, so no pending move is left for a later
    // click to record.
    EXPECT_TRUE(handler.selection().empty());
    EXPECT_EQ(document->undoHistory().count(), 1);
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(first)[2], {20, 0, 0});
}

TEST_F(MoveControlPointsHandlerTest, MoveToAPointTakesTheSnappedPointForTheReference) {
    addTwoPolylines();
    QxMoveControlPointsHandler& handler = start({first, second});
    handler.form().moveToPoint = true;
    // Clicks over empty space only select.
    view.pointAnswers.push_back({false});
    clickPoints(handler, {1});
    view.shiftDown = true;
    view.pointAnswers.push_back({false});
    clickPoints(handler, {2});
    view.shiftDown = false;
    expectControlPointNear(positionsOf(first)[1], {10, 0, 0});
    // Point 2 is the reference; the release picks (20, 5, 0).
    view.controlPointPickAnswer = {2};
    QxMousePoint press{200, 150};
    handler.onLButtonDown(press, view);
    // Queued after the press, so that it answers the release.
    view.pointAnswers.push_back({true, {20, 5, 0}, {0, 0, 1}});
    QxMousePoint to{250, 150};
    handler.onMouseMove(to, view);
    handler.onLButtonUp(to, view);
    // The snapped point sets the move, not the 50 pixels of the drag. The reference goes from (20,
    // 0, 0) to (20, 5, 0), and point 1 takes the same 5 along y.
    expectControlPointNear(positionsOf(first)[2], {20, 5, 0});
    expectControlPointNear(positionsOf(first)[1], {10, 5, 0});
}

} // namespace

TEST(ControlPointFalloffTest, WeightsFollowTheCylinderAndItsProfiles) {
    struct Case {
        int radial;
        int axial;
        Qx3DPoint vertex;
        // The share of d that the vertex receives: 1 moves it fully, 0 leaves it in place.
        double expectedWeight;
    };
    const Qx3DPoint d(0, 0, 2);
    const Qx3DPoint origin(0, 0, 0);
    // Radius and axis length are both 10. At distance 5 the linear profile gives 1 - 0.5 = 0.5 and
    // the quadratic one 0.5 * 0.5 = 0.25. Beyond the cylinder the weight must be 0 whatever the
    // profile: at 12, unlimited formulas would give -0.2 and 0.04. A vertex behind the origin
    // counts like one ahead.
    const Case cases[] = {
        {QxControlPointFalloff::spline, QxControlPointFalloff::spline, {5, 0, 0}, 0.5},
        {QxControlPointFalloff::spline, QxControlPointFalloff::spline, {10, 0, 0}, 0.0},
        {QxControlPointFalloff::spline, QxControlPointFalloff::spline, {0, 0, 5}, 0.5},
        {QxControlPointFalloff::spline, QxControlPointFalloff::spline, {0, 0, -5}, 0.5},
        {QxControlPointFalloff::spline, QxControlPointFalloff::spline, {0, 0, 0}, 1.0},
        {QxControlPointFalloff::linear, QxControlPointFalloff::constant, {5, 0, 0}, 0.5},
        {QxControlPointFalloff::quadratic, QxControlPointFalloff::constant, {5, 0, 0}, 0.25},
        {QxControlPointFalloff::constant, QxControlPointFalloff::linear, {0, 0, 12}, 0.0},
        {QxControlPointFalloff::constant, QxControlPointFalloff::quadratic, {0, 0, 12}, 0.0},
        {QxControlPointFalloff::constant, QxControlPointFalloff::constant, {0, 0, 12}, 0.0},
        {QxControlPointFalloff::constant, QxControlPointFalloff::constant, {0, 3, 9}, 1.0},
        {QxControlPointFalloff::constant, QxControlPointFalloff::constant, {0, 11, 0}, 0.0},
    };
    for (const Case& c : cases) {
        const QxControlPointFalloff falloff(10, 10, c.radial, c.axial);
        const Qx3DPoint out = falloff.displacement(c.vertex, d, origin);
        // d is 2 long along z, so the expected z is twice the weight, and no displacement may
        // appear across the axis.
        EXPECT_NEAR(out.z, 2 * c.expectedWeight, 1e-12)
            << c.radial << " " << c.axial << " " << c.vertex.x << "," << c.vertex.y << ","
            << c.vertex.z;
        EXPECT_NEAR(out.x, 0, 1e-12);
    }
    const QxControlPointFalloff falloff(10, 10, 0, 0);
    // A zero move gives the cylinder no direction. The result must be exactly zero even for a
    // vertex close to the origin, not the outcome of a division by zero length.
    const Qx3DPoint none = falloff.displacement({1, 0, 0}, {0, 0, 0}, origin);
    EXPECT_EQ(none, Qx3DPoint(0, 0, 0));
}

namespace {

class AnimatedControlPointsTest : public ControlPointFixture {
protected:
    // A polyline in a joint (kind 1 at the origin) at animation time 0.5.
    void addJointPolyline() {
        line = addSelectedPolyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        auto* node = new QxGroupNode(u"joint", 1);
        node->updateTransforms();
        document->getGroupList().push_back(node);
        QxModelFigure* figure = document->getFigureList()[static_cast<std::size_t>(line)];
        ASSERT_TRUE(node->addMember(figure, false));
        // The time at which moves are written as path keys and at which pathValue() reads them.
        node->poseTime = 0.5;
        joint = node;
    }
    // Returns the offset that the joint holds for one control point, measured from the point's
    // unmoved place and not as a position. at(0) throws if the joint returns no offset.
    Qx3DPoint pathValue(int index) {
        std::vector<Qx3DPoint> offsets;
        joint->getControlPointOffsets(document->getFigureList()[static_cast<std::size_t>(line)],
                                      {index}, offsets, true);
        return offsets.at(0);
    }
    int line = -1;
    QxGroupNode* joint = nullptr;
};

TEST_F(AnimatedControlPointsTest, MovesBecomePathKeysInOneAnimatedStep) {
    addJointPolyline();
    // The polyline qualifies for the animated operation because it is a member of the joint.
    EXPECT_EQ(gatherControlPointFigures(*document, true), (std::vector<int>{line}));
    QxMoveControlPointsHandler& handler = start({line}, true);
    clickPoints(handler, {1});
    handler.form().values[1] = 2;
    handler.form().apply();
    expectControlPointNear(positionsOf(line)[1], {10, 2, 0});
    // The figure shows the position (10, 2, 0), while the path keeps only the offset (0, 2, 0)
    // from (10, 0, 0).
    expectControlPointNear(pathValue(1), {0, 2, 0});
    // A second apply replaces the first: the path holds the total move.
    handler.form().apply();
    // The form keeps its typed 2, so the second apply brings the total to 4. The key holds that
    // total, not the last amount.
    expectControlPointNear(pathValue(1), {0, 4, 0});
    handler.form().updateButtons();
    EXPECT_TRUE(handler.form().pathButtonsEnabled);

    // Selecting another point commits both applies as a single step, under the name used for
    // animated moves.
    clickPoints(handler, {2});
    ASSERT_EQ(document->undoHistory().count(), 1);
    EXPECT_EQ(historyEntry(0), u"1 制御点の移動(アニメーション)");
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(line)[1], {10, 0, 0});
    // Undo has to take back the path along with the position, or the next pose would move the
    // point again.
    expectControlPointNear(pathValue(1), {0, 0, 0});
}

TEST_F(AnimatedControlPointsTest, ResetAndDeleteOfPaths) {
    addJointPolyline();
    QxMoveControlPointsHandler& handler = start({line}, true);
    clickPoints(handler, {1});
    handler.form().values[2] = 3;
    handler.form().apply();
    clickPoints(handler, {1});
    // Reset: the point returns, its path reads zero at the time.
    handler.form().resetAnimationPositions();
    expectControlPointNear(positionsOf(line)[1], {10, 0, 0});
    expectControlPointNear(pathValue(1), {0, 0, 0});
    EXPECT_TRUE(handler.selection().empty());
    // Two steps: the move that was still pending, then the reset.
    EXPECT_EQ(document->undoHistory().count(), 2);

    // Delete: the path goes, the point stays; undo brings the path back.
    clickPoints(handler, {1});
    handler.form().deletePaths();
    QxMemberEntry* entry = nullptr;
    QxModelFigure* figure = document->getFigureList()[static_cast<std::size_t>(line)];
    ASSERT_TRUE(joint->findMemberEntry(entry, figure));
    ASSERT_TRUE(entry->controlPointPaths);
    // A null entry means that this control point has no path, while the list of paths itself
    // remains.
    EXPECT_EQ((*entry->controlPointPaths)[1], nullptr);
    EXPECT_EQ(historyEntry(2), u"3 制御点の移動経路の削除");
    ASSERT_TRUE(document->undoLastEdit());
    // The entry is looked up again, since the pointer found before the undo need not still be the
    // current one.
    ASSERT_TRUE(joint->findMemberEntry(entry, figure));
    EXPECT_NE((*entry->controlPointPaths)[1], nullptr);
    expectControlPointNear(positionsOf(line)[1], {10, 0, 0});
}

TEST_F(AnimatedControlPointsTest, CommandsStartOnlyOnQualifyingFigures) {
    // This polyline belongs to no joint, so the animated command must refuse it with a message,
    // while the plain one accepts it.
    const int loose = addSelectedPolyline({{0, 0, 0}, {1, 0, 0}});
    startControlPointMove(*document, views, true);
    EXPECT_EQ(views.handler, nullptr);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back(),
              u"この操作は、関節（ボーン以外）に属している図形を選択、または部分選択してから行ってください。");
    startControlPointMove(*document, views, false);
    EXPECT_EQ(views.interactionMode, 26);
    ASSERT_NE(views.handler, nullptr);
    EXPECT_EQ(dynamic_cast<QxMoveControlPointsHandler*>(views.handler)->figureIndices(),
              (std::vector<int>{loose}));
    // The same command again ends it.
    startControlPointMove(*document, views, false);
    // The command works as a switch: given while its own operation runs, it ends that operation
    // and does not start a new one.
    EXPECT_EQ(views.handler, nullptr);
}

} // namespace
