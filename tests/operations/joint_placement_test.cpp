// Placing a new joint after the add dialog: two clicks for the axis-aimed
// kinds, a click for the free move/rotate joint and a picked curve for the
// move-path joint, each committed as one history entry or taken back out.

#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "operations/QxGroupListCommands.h"
#include "operations/QxJointPlacement.h"
#include "operations/QxJointPlacementStart.h"
#include "operations/QxPickMovePathCurveHandler.h"
#include "operations/QxSetFreeMoveRotateJointPositionHandler.h"
#include "operations/QxSetJointAxisHandler.h"
#include "tests/operations/group_list_test_support.h"

#include <gtest/gtest.h>

namespace {

using motion_test::expectNear;

// Places new joints through the operations that follow the add dialog. newJoint scripts the dialog
// and returns the pending node, current fetches the running handler, and the click helpers feed it
// scripted world points or picks. The node and its joint figure are in the document while
// placement runs, with the undo history switched off. OK commits them as one entry, cancelling
// takes them out again, and ending by another command depends on whether a placement was made. The
// placement operations must be installed before a joint is created and stay installed until the
// running one has ended.
class JointPlacementTest : public GroupListFixture {
protected:
    JointPlacementTest() { installJointPlacementOperations(); }
    ~JointPlacementTest() override {
        // Some tests finish with a placement still running. It is ended here while its operations
        // are still installed, and they are removed afterwards.
        views.installDefaultInteraction();
        removeJointPlacementOperations();
    }

    // "新規グループ/関節" for a joint of the kind (1 … 6), optionally under
    // `parent`; gives the new node, which the placement operation holds.
    QxGroupNode* newJoint(int kind, QxGroupNode* parent = nullptr) {
        GroupListScriptedAddDialog dialog;
        // Kinds count from 1 while the form's choice counts from 0, so kind 2 becomes choice 1.
        dialog.script = [kind](QxAddGroupForm& form) {
            form.settings.groupOrJoint = 1;
            form.chooseKind(kind - 1);
            return true;
        };
        // The tree has to know the parent before it can be selected. The command takes the parent
        // from that selection, and an empty one puts the joint at the top level.
        rebuildExpanded();
        if (parent != nullptr)
            selectOnly({parent});
        else
            tree.clearSelection();
        onNewGroup(*document, tree, true);
        return views.pendingGroupNode;
    }
    template <class Handler>
    Handler* current() {
        // Gives null when nothing is running or when the running handler is of another type, so it
        // also checks which operation was started.
        return dynamic_cast<Handler*>(views.currentInteractionHandler());
    }
    void click(QxInteractionHandler& handler, int x, int y, bool right = false) {
        QxMousePoint p{x, y};
        if (right) {
            handler.onRButtonDown(p, view);
            handler.onRButtonUp(p, view);
        } else {
            handler.onLButtonDown(p, view);
            handler.onLButtonUp(p, view);
        }
    }
    // Queues one world point for the one click that follows. The pixel position does not matter,
    // because the answer is scripted.
    void clickAt(QxInteractionHandler& handler, const Qx3DPoint& world) {
        view.pointAnswers.push_back({true, world});
        click(handler, 10, 10);
    }
    // Adds a straight cubic from (1,y,0) to (4,y,0) and returns its index. That index holds as
    // long as no figure before it leaves the list.
    int addCurve(double y, bool selected = false) {
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < 4; ++i)
            points.emplace_back(i + 1.0, y, 0, 1);
        auto* figure = new QxNurbsCurveFigure(
            new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false), nullptr);
        document->addFigure(figure);
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
};

TEST_F(JointPlacementTest, AxisAimedJointsTakeTheirFrameFromTwoClicks) {
    struct Case {
        int kind;
        Qx3DPoint p, q;
        Qx3DPoint position, axisWhilePlacing, referenceWhilePlacing;
        Qx3DPoint axisAfterOk, referenceAfterOk;
    };
    // In the first row Q - P is (3,4,0) with length 5, so the reference is (0,0,5) and becomes
    // (0,0,2.5) after OK. In the rotate row M is (0,0,2) and Q - M is (0,0,2), so both directions
    // have length 2 and stay so.
    const Case cases[] = {
        // Move joint: axis Q − P, reference across it in the plane of the
        // old reference, halved after OK.
        {1, {1, 2, 3}, {4, 6, 3}, {1, 2, 3}, {3, 4, 0}, {0, 0, 5}, {3, 4, 0}, {0, 0, 2.5}},
        {3, {0, 0, 0}, {0, 2, 0}, {0, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 2, 0}, {0, 0, 1}},
        {4, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0, 1}},
        // Rotate joint: the midpoint, the reference Q − M as the turning
        // axis and the axis across it, as long, also after OK.
        {2, {0, 0, 0}, {0, 0, 4}, {0, 0, 2}, {2, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0, 2}},
        // The old reference parallel to the direction: the fallbacks.
        {1, {0, 0, 0}, {0, 0, 3}, {0, 0, 0}, {0, 0, 3}, {-3, 0, 0}, {0, 0, 3}, {-1.5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QxGroupNode* node = newJoint(c.kind);
        ASSERT_NE(node, nullptr);
        auto* handler = current<QxSetJointAxisHandler>();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(views.currentInteractionMode(), 70);
        EXPECT_FALSE(document->undoHistory().isEnabled());
        // Counted once the joint is already pending, so the one entry added later comes from OK.
        // Earlier rows leave their joints and entries in the same document.
        const int entries = historyCount();

        clickAt(*handler, c.p);
        EXPECT_TRUE(handler->form().firstPending);
        clickAt(*handler, c.q);
        EXPECT_FALSE(handler->form().firstPending);
        EXPECT_TRUE(handler->form().accepted);
        // The second click already writes the frame to the node, before OK. That is why the
        // directions are checked twice, with different values for some kinds.
        expectNear(node->position, c.position, 1e-6);
        expectNear(node->axis, c.axisWhilePlacing, 1e-6);
        expectNear(node->referenceDirection, c.referenceWhilePlacing, 1e-6);

        // OK ends the operation, so the handler is not used after this line; the node stays valid
        // because the document now keeps it.
        handler->form().pressOk();
        EXPECT_EQ(views.currentInteractionHandler(), nullptr);
        EXPECT_TRUE(document->undoHistory().isEnabled());
        EXPECT_EQ(views.pendingGroupNode, nullptr);
        expectNear(node->position, c.position, 1e-6);
        expectNear(node->axis, c.axisAfterOk, 1e-6);
        expectNear(node->referenceDirection, c.referenceAfterOk, 1e-6);
        EXPECT_EQ(historyCount(), entries + 1);
        EXPECT_EQ(lastRecordName(), u"新規グループ/関節");
        EXPECT_TRUE(listsNode(node));
    }
}

TEST_F(JointPlacementTest, RightClickLetsTheFirstPointGoAndTheLineFollowsOnlyAPendingPoint) {
    QxGroupNode* node = newJoint(1);
    auto* handler = current<QxSetJointAxisHandler>();
    ASSERT_NE(handler, nullptr);
    QxMousePoint move{40, 50};
    handler->onMouseMove(move, view);
    EXPECT_FALSE(handler->rubberBand().shown());

    // This point must leave no trace: after the right click the next two clicks count as first and
    // second again.
    clickAt(*handler, {9, 9, 9});
    handler->onMouseMove(move, view);
    EXPECT_TRUE(handler->rubberBand().shown());
    click(*handler, 40, 50, true);
    EXPECT_FALSE(handler->rubberBand().shown());
    EXPECT_TRUE(view.bands.empty());
    EXPECT_FALSE(handler->form().firstPending);
    // A right click with nothing pending does nothing.
    click(*handler, 40, 50, true);

    clickAt(*handler, {1, 0, 0});
    clickAt(*handler, {1, 5, 0});
    expectNear(node->position, {1, 0, 0});
    // The axis is (1,5,0) - (1,0,0) = (0,5,0); with the dropped point it would have been
    // different.
    expectNear(node->axis, {0, 5, 0}, 1e-6);

    // No point under the mouse: the click does nothing.
    view.pointAnswers.push_back({false});
    // The scripted answer has no point, so the click must not be taken as a first point.
    click(*handler, 10, 10);
    EXPECT_FALSE(handler->form().firstPending);
}

TEST_F(JointPlacementTest, TypedValuesAndADoubleClickCommitAsOk) {
    QxGroupNode* node = newJoint(1);
    auto* handler = current<QxSetJointAxisHandler>();
    ASSERT_NE(handler, nullptr);
    handler->form().position = {5, 5, 5};
    handler->form().direction = {0, 0, 4};
    QxMousePoint p{1, 1};
    // The typed values were not applied beforehand, so the double click has to read them from the
    // form as OK does.
    handler->onLButtonDblClk(p, view);
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    expectNear(node->position, {5, 5, 5});
    expectNear(node->axis, {0, 0, 4});
    // The direction (0,0,4) is parallel to the old reference, so the reference falls back to
    // (-4,0,0) and OK halves it to (-2,0,0).
    expectNear(node->referenceDirection, {-2, 0, 0});
    EXPECT_EQ(lastRecordName(), u"新規グループ/関節");
}

TEST_F(JointPlacementTest, EndingBeforeAnyPlacementTakesTheJointBackOut) {
    // Kinds 1 and 2 use the axis operation, 5 the path pick and 6 the position click, so the
    // removal is checked for each of the three handlers.
    for (const int kind : {1, 2, 5, 6}) {
        SCOPED_TRACE(kind);
        const std::size_t figures = document->getFigureList().size();
        QxGroupNode* node = newJoint(kind);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->jointFigure, nullptr);
        EXPECT_TRUE(listsNode(node));
        // The joint's figure is listed while placement is still running, so ending it has to
        // remove the figure as well as the node.
        EXPECT_EQ(document->getFigureList().size(), figures + 1);
        views.resetToDefaultInteraction();
        EXPECT_EQ(views.pendingGroupNode, nullptr);
        EXPECT_TRUE(document->getGroupList().empty());
        EXPECT_EQ(document->getFigureList().size(), figures);
        EXPECT_EQ(historyCount(), 0);
        EXPECT_TRUE(document->undoHistory().isEnabled());
        EXPECT_TRUE(views.temporaryDrawers.empty());
    }
}

TEST_F(JointPlacementTest, CancelAfterAPlacementStillTakesTheJointOut) {
    newJoint(2);
    auto* handler = current<QxSetJointAxisHandler>();
    ASSERT_NE(handler, nullptr);
    clickAt(*handler, {0, 0, 0});
    clickAt(*handler, {0, 0, 2});
    // The two clicks have already placed the joint, but Cancel outweighs that. Ending by another
    // command would commit a placed joint instead.
    handler->form().pressCancel();
    EXPECT_TRUE(document->getGroupList().empty());
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(JointPlacementTest, FreeMoveRotateJointStandsWhereClickedWithTheWorldFrame) {
    QxGroupNode* node = newJoint(6);
    auto* handler = current<QxSetFreeMoveRotateJointPositionHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.currentInteractionMode(), 72);
    // Turns the axis away from x first, so that the check below shows the click putting the world
    // frame back.
    node->setJointAxis({0, 1, 0});
    view.pointAnswers.push_back({true, {5, 6, 7}});
    // The right button places the joint here, unlike in the axis operation, where it lets the
    // first point go.
    click(*handler, 3, 3, true);
    expectNear(node->position, {5, 6, 7});
    expectNear(node->axis, {1, 0, 0});
    expectNear(node->referenceDirection, {0, 0, 1});
    EXPECT_TRUE(handler->form().accepted);
    // Another command ends it: a placed joint is committed.
    views.resetToDefaultInteraction();
    EXPECT_TRUE(listsNode(node));
    EXPECT_EQ(lastRecordName(), u"新規グループ/関節");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->getGroupList().empty());
}

TEST_F(JointPlacementTest, TypedFreeMoveRotatePositionAppliesAndCommits) {
    QxGroupNode* node = newJoint(6);
    auto* handler = current<QxSetFreeMoveRotateJointPositionHandler>();
    ASSERT_NE(handler, nullptr);
    // These values are exact in single precision, so the conversion to double adds no rounding
    // error.
    handler->form().position = {1.5f, -2, 0.25f};
    // Moves the joint but keeps the operation running. The later OK takes the newly typed position
    // without another apply, and both changes end up in one entry.
    handler->form().apply();
    expectNear(node->position, {1.5, -2, 0.25});
    handler->form().position = {3, 3, 3};
    handler->form().pressOk();
    expectNear(node->position, {3, 3, 3});
    EXPECT_EQ(historyCount(), 1);
}

TEST_F(JointPlacementTest, PathPickChoosesACurveWhichLeavesTheDocumentWithOneUndo) {
    const int kept = addPoint({0, 0, 0}, true);
    const int first = addCurve(0);
    const int second = addCurve(5);
    // The pointer is kept because the index stops naming this curve once OK takes it out of the
    // document.
    QxModelFigure* secondFigure = figureAt(second);
    QxGroupNode* node = newJoint(5);
    auto* handler = current<QxPickMovePathCurveHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.currentInteractionMode(), 71);
    // The start clears the selection made earlier, and OK gives it back at the end.
    EXPECT_FALSE(figureAt(kept)->isSelected());
    EXPECT_FALSE(handler->form().okEnabled);

    // A click on a point figure: nothing chosen.
    view.pickAnswer = {kept};
    click(*handler, 20, 20);
    EXPECT_FALSE(handler->form().okEnabled);
    EXPECT_EQ(handler->chosenFigure(), -1);

    view.pickAnswer = {first};
    click(*handler, 20, 20);
    EXPECT_TRUE(handler->form().okEnabled);
    EXPECT_TRUE(figureAt(first)->isSelected());
    ASSERT_FALSE(view.figurePicks.empty());
    // A plain click picks in a box 5 wide and by depth, while the rectangle below picks without
    // depth.
    EXPECT_EQ(view.figurePicks.back().width, 5);
    EXPECT_TRUE(view.figurePicks.back().byDepth);

    // A rectangle holding a point and the second curve: the second curve.
    view.pickAnswer = {kept, second};
    QxMousePoint down{10, 10};
    QxMousePoint up{50, 40};
    handler->onLButtonDown(down, view);
    handler->onMouseMove(up, view);
    EXPECT_TRUE(handler->rubberBand().shown());
    handler->onLButtonUp(up, view);
    EXPECT_FALSE(handler->rubberBand().shown());
    // Dragging from (10,10) to (50,40) gives a box of 40 x 30, and the pick takes its centre, x =
    // (10 + 50) / 2 = 30.
    EXPECT_EQ(view.figurePicks.back().width, 40);
    EXPECT_EQ(view.figurePicks.back().height, 30);
    EXPECT_EQ(view.figurePicks.back().x, 30);
    EXPECT_FALSE(view.figurePicks.back().byDepth);
    // The point in the rectangle is passed over, and the new curve replaces the earlier choice
    // along with its selection.
    EXPECT_EQ(handler->chosenFigure(), second);
    EXPECT_FALSE(figureAt(first)->isSelected());
    EXPECT_TRUE(figureAt(second)->isSelected());

    // A drag of 1 x 30 pixels is a click at the release point.
    view.pickAnswer = {second};
    handler->onLButtonDown(down, view);
    QxMousePoint thin{11, 40};
    handler->onLButtonUp(thin, view);
    // The drag is only 1 pixel wide, so its height of 30 does not make it a rectangle. The pick is
    // centred on x = 11, where the button came up.
    EXPECT_EQ(view.figurePicks.back().width, 5);
    EXPECT_EQ(view.figurePicks.back().x, 11);

    // The list now holds the point, two curves and the pending joint's figure, 4 in all. OK takes
    // out the chosen curve and leaves 3.
    const std::size_t figures = document->getFigureList().size();
    handler->form().pressOk();
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    EXPECT_EQ(document->getFigureList().size(), figures - 1);
    // The point and the first curve come before the removed one, so their indices still hold.
    EXPECT_TRUE(figureAt(kept)->isSelected());
    EXPECT_FALSE(figureAt(first)->isSelected());
    ASSERT_NE(node->movePath, nullptr);
    // The joint stands at the start of the chosen curve, its first control point (1,5,0).
    expectNear(node->position, {1, 5, 0}, 1e-9);
    expectNear(node->axis, {1, 0, 0});
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"新規グループ/関節");

    // One undo: the curve is back, the joint and its joint figure are gone.
    ASSERT_TRUE(document->undoLastEdit());
    // The count stays at 3, because the curve comes back while the joint figure goes. The checks
    // that follow tell this apart from an undo that did nothing.
    EXPECT_EQ(document->getFigureList().size(), figures - 1);
    EXPECT_TRUE(listsFigure(secondFigure));
    EXPECT_TRUE(document->getGroupList().empty());
}

TEST_F(JointPlacementTest, PathPickCancelForgetsTheCurveButTheCloseBoxKeepsIt) {
    const int curve = addCurve(0);
    newJoint(5);
    auto* handler = current<QxPickMovePathCurveHandler>();
    ASSERT_NE(handler, nullptr);
    view.pickAnswer = {curve};
    click(*handler, 20, 20);
    // Takes back the joint but not the curve, which stays in the document without its selection.
    handler->form().pressCancel();
    EXPECT_TRUE(document->getGroupList().empty());
    EXPECT_EQ(document->getFigureList().size(), 1u);
    EXPECT_FALSE(figureAt(curve)->isSelected());

    QxGroupNode* node = newJoint(5);
    handler = current<QxPickMovePathCurveHandler>();
    ASSERT_NE(handler, nullptr);
    // The scripted pick still names the same curve, and the index holds because the cancelled
    // joint's figure is gone.
    click(*handler, 20, 20);
    // Closing the window with a curve chosen commits as OK does, unlike Cancel above.
    handler->form().closeWindow();
    EXPECT_TRUE(listsNode(node));
    EXPECT_NE(node->movePath, nullptr);
    EXPECT_EQ(historyCount(), 1);
}

TEST_F(JointPlacementTest, LostCaptureDropsThePathRectangle) {
    addCurve(0);
    newJoint(5);
    auto* handler = current<QxPickMovePathCurveHandler>();
    ASSERT_NE(handler, nullptr);
    // newJoint does not connect the capture to the handler, so the loss below would not reach it
    // without this line.
    view.routeCaptureTo(*handler);
    QxMousePoint down{10, 10};
    QxMousePoint move{60, 60};
    handler->onLButtonDown(down, view);
    handler->onMouseMove(move, view);
    EXPECT_TRUE(handler->rubberBand().shown());
    view.releaseMouseCapture();
    EXPECT_FALSE(handler->rubberBand().shown());
    // The release arrives after the capture was lost and must not finish the dropped rectangle as
    // a pick.
    handler->onLButtonUp(move, view);
    EXPECT_EQ(handler->chosenFigure(), -1);
}

} // namespace
