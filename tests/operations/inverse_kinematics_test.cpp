// Inverse kinematics: the markers' places, the solve on joint chains, the
// re-skinning of member figures and the operation's drags, pins and ends on
// a real document with the recording view manager.

#include "figures/groups/QxJointStateUndoRecord.h"
#include "operations/QxIkJointMarker.h"
#include "operations/QxInverseKinematics.h"
#include "operations/QxInverseKinematicsHandler.h"
#include "tests/operations/group_list_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using motion_test::expectNear;

// Checks the inverse kinematics solver on small joint chains and then the mouse operation that
// drives it. The first fixture builds joints, records the state that a solve starts from and calls
// the solver directly. The derived fixture starts the operation through the view manager, scripts
// which markers a pick finds and how pixels map to world vectors, and sends mouse events to the
// handler. Results are read back from joint values, marker places, member vertices and the undo
// history. The joints must be recorded before a solve, and pick answers must be set before the
// mouse event that uses them.
class InverseKinematicsTest : public GroupListFixture {
protected:
    // A joint at the position with axis x (of the given length) and
    // reference z.
    QxGroupNode* joint(int kind, const Qx3DPoint& position, QxGroupNode* parent = nullptr,
                       double axisLength = 1.0) {
        QxGroupNode* node = addNode(u"j", kind, parent);
        node->position = position;
        node->setJointAxis({axisLength, 0, 0});
        // The position and axis are assigned after addNode has made the node, so the transforms
        // are brought up to date last.
        node->updateTransforms();
        return node;
    }
    // Solves for the marker from the current state as a drag would.
    std::unique_ptr<QxCompoundUndoRecord> solve(QxGroupNode* node, int end,
                                                const Qx3DPoint& target) {
        // Records anew on each call, so a second solve starts from the pose that the first one
        // left. A test that wants one common starting pose records once and calls
        // solveInverseKinematics itself.
        recorded.record(ikRecordedSet(node, end));
        return solveInverseKinematics(*node, end, target, recorded);
    }
    // Measures from the marker's place at the time of the call, so it can follow a solve directly.
    double distance(QxGroupNode* node, int end, const Qx3DPoint& target) const {
        return (ikMarkerPosition(*node, end) - target).length();
    }

    // Kept in the fixture so that a test can still restore the starting state after solve has
    // returned.
    QxIkRecordedJoints recorded;
};

TEST_F(InverseKinematicsTest, MarkersStandAtTheJointOrAtItsEndByKind) {
    struct Case {
        const char* name;
        int kind;
        std::vector<double> values;
        Qx3DPoint end;
    };
    const double half = QxGroupNode::pi / 2;
    // With the base at (1,1,1) and an axis of length 2, the move joint's end is at x = 1 + 2 * (1
    // + p0), which gives 3 and 5. The scale joint's end is at 1 + 2 * p0, which gives 1 and 3. The
    // quarter turn takes (2,0,0) to (0,2,0), hence (1,3,1).
    const Case cases[] = {
        {"move p0 0", 1, {0.0}, {3, 1, 1}},
        {"move p0 1 doubles the offset", 1, {1.0}, {5, 1, 1}},
        {"scale p0 0", 3, {0.0}, {1, 1, 1}},
        {"scale p0 1", 3, {1.0}, {3, 1, 1}},
        {"rotate a quarter turn about z", 2, {half}, {1, 3, 1}},
        {"free rotation turned about z", 4, {half, 0.0}, {1, 3, 1}},
        {"move path without a path", 5, {0.5}, {1, 1, 1}},
        {"free move/rotate moves by p0..p2", 6, {1, 2, 3, 0.5, 0.5, 0.5}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kind 6 gets a unit axis and the other kinds a length of 2. Its end is the base plus
        // (1,2,3), so neither the axis nor the three turning values show in the result.
        QxGroupNode* node = joint(c.kind, {1, 1, 1}, nullptr, c.kind == 6 ? 1.0 : 2.0);
        node->values = c.values;
        // The position marker stays at the joint's own position whatever the parameters are.
        expectNear(ikMarkerPosition(*node, 0), {1, 1, 1});
        expectNear(ikMarkerPosition(*node, 1), c.end, 1e-9);
    }
}

TEST_F(InverseKinematicsTest, APinnedJointsMarkerIsGreyUnlessSelected) {
    QxGroupNode* node = joint(2, {0, 0, 0});
    QxIkJointMarker marker(0, node, 1);
    EXPECT_EQ(marker.colorFor(0x0000FF, 0x00FF00), 0x0000FFu);
    node->ikLocked = true;
    EXPECT_EQ(marker.colorFor(0x0000FF, 0x00FF00), QxIkJointMarker::lockedColor);
    marker.setSelected(true);
    // Selection wins over the pin: the joint is still locked here, yet the selected colour is
    // used.
    EXPECT_EQ(marker.colorFor(0x0000FF, 0x00FF00), 0x00FF00u);
    double box[6];
    marker.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The box has no width in x, because the marker is a point. The joint stands at the origin
    // with a unit axis, so its end is at x = 1.
    EXPECT_EQ(box[0], box[3]);
    EXPECT_DOUBLE_EQ(box[0], 1.0);
}

TEST_F(InverseKinematicsTest, RotateSumsKeepTheirRemainderByTwoPi) {
    // 3.5 is below a full turn and stays as it is. 6.5 - 2 * pi is about 0.2168, and -6.5 gives
    // the same amount with its sign kept, not a positive angle.
    EXPECT_DOUBLE_EQ(ikRotateRemainder(3.0 + 0.5), 3.5);
    EXPECT_NEAR(ikRotateRemainder(6.0 + 0.5), 0.2168, 1e-4);
    EXPECT_NEAR(ikRotateRemainder(-6.0 - 0.5), -0.2168, 1e-4);
}

TEST_F(InverseKinematicsTest, RotateChainsBringTheirEndToReachableTargets) {
    // A target one sweep can reach exactly is met within 0.0001.
    {
        // The joint stands at x = 5 with a unit axis, so (5,1,0) lies exactly on the circle of its
        // end, a quarter turn away.
        QxGroupNode* single = joint(2, {5, 0, 0});
        solve(single, 1, {5, 1, 0});
        EXPECT_LT(distance(single, 1, {5, 1, 0}), 0.0001);
        EXPECT_NEAR(single->values[0], QxGroupNode::pi / 2, 1e-9);
    }
    // Two unit joints reach 2 from the origin. The targets lie at about 1.41, 1.5, 1.12 and 1.63,
    // so the chain has to bend for each of them.
    const Qx3DPoint targets[] = {{1, 1, 0}, {0, 1.5, 0}, {-1, 0.5, 0}, {1.2, -1.1, 0}};
    QxGroupNode* upper = joint(2, {0, 0, 0});
    QxGroupNode* lower = joint(2, {1, 0, 0}, upper);
    // One recording serves the whole loop. Calling the solve helper instead would record the pose
    // left by the previous target.
    recorded.record(ikRecordedSet(lower, 1));
    for (const Qx3DPoint& target : targets) {
        SCOPED_TRACE(target.y);
        // Every solve starts from the recorded state.
        solveInverseKinematics(*lower, 1, target, recorded);
        EXPECT_LT(distance(lower, 1, target), 1e-6);
        // Angles summed over many steps must stay below a full turn in either direction.
        for (QxGroupNode* n : {upper, lower})
            EXPECT_LT(std::fabs(n->values[0]), 2 * QxGroupNode::pi);
    }
}

TEST_F(InverseKinematicsTest, PositionMarkerStartsWithTheNearestJointAbove) {
    QxGroupNode* upper = joint(2, {0, 0, 0});
    QxGroupNode* group = addNode(u"g", 0, upper);
    QxGroupNode* lower = joint(2, {1, 0, 0}, group);
    // The plain group between the two joints is passed over, so the search ends at upper. An end
    // marker begins with its own joint instead.
    EXPECT_EQ(firstIkJoint(lower, 0), upper);
    EXPECT_EQ(firstIkJoint(lower, 1), lower);
    solve(lower, 0, {0, 1, 0});
    EXPECT_LT(distance(lower, 0, {0, 1, 0}), 0.0001);
    // The lower joint cannot move its own position, so its value must stay exactly 0 and the
    // quarter turn falls to upper alone.
    EXPECT_EQ(lower->values[0], 0.0);
    EXPECT_NEAR(upper->values[0], QxGroupNode::pi / 2, 1e-6);
}

TEST_F(InverseKinematicsTest, APositionMarkerWithoutJointAboveTranslatesItsSubtree) {
    QxGroupNode* top = joint(2, {1, 0, 0});
    QxGroupNode* child = joint(1, {2, 0, 0}, top);
    const int member = addMemberPoint(child, {2, 1, 0});
    // The marker goes from (1,0,0) to (1,5,0), a shift of (0,5,0). The child moves from (2,0,0) to
    // (2,5,0) and the member point from (2,1,0) to (2,6,0), while the joint values stay 0.
    const auto record = solve(top, 0, {1, 5, 0});
    expectNear(top->position, {1, 5, 0});
    expectNear(child->position, {2, 5, 0});
    EXPECT_EQ(top->values[0], 0.0);
    EXPECT_EQ(child->values[0], 0.0);
    expectNear(vertex(member), {2, 6, 0});
    // Undoing the solve and going back to the press state restores all.
    record->undo();
    recorded.restore();
    expectNear(vertex(member), {2, 1, 0});
    expectNear(child->position, {2, 0, 0});
}

TEST_F(InverseKinematicsTest, PinnedJointsKeepTheirParametersWhileTheirAncestorsTurn) {
    QxGroupNode* a = joint(2, {0, 0, 0});
    QxGroupNode* b = joint(2, {1, 0, 0}, a);
    QxGroupNode* c = joint(2, {2, 0, 0}, b);
    b->ikLocked = true;
    c->ikLocked = true;
    // The target lies at 3, the full length of the straight arm. With b and c pinned it is met by
    // a quarter turn of a alone, and the pinned values must stay exactly 0.
    solve(c, 1, {0, 3, 0});
    EXPECT_EQ(b->values[0], 0.0);
    EXPECT_EQ(c->values[0], 0.0);
    EXPECT_NEAR(a->values[0], QxGroupNode::pi / 2, 1e-4);
    EXPECT_LT(distance(c, 1, {0, 3, 0}), 0.0001);
}

TEST_F(InverseKinematicsTest, MoveJointsSlideAndLimitsHoldThem) {
    QxGroupNode* slider = joint(1, {0, 0, 0}, nullptr, 2.0);
    // The end stands at 2 * (1 + p0) on x, so reaching 5 needs p0 = 1.5.
    solve(slider, 1, {5, 0, 0});
    EXPECT_LT(distance(slider, 1, {5, 0, 0}), 0.001);
    EXPECT_NEAR(slider->values[0], 1.5, 1e-3);

    // The first solve left 1.5, which lies outside the limits set next, so the value goes back to
    // 0 first.
    slider->values[0] = 0.0;
    slider->limitsEnabled = true;
    slider->setJointParameterLimits(0.0, 0.5, 0);
    solve(slider, 1, {5, 0, 0});
    // The limit stops the joint at its upper bound. The end then stands at x = 3, short of the
    // target at 5.
    EXPECT_DOUBLE_EQ(slider->values[0], 0.5);
}

TEST_F(InverseKinematicsTest, PathJointsMoveOnlyAsTheFirstJoint) {
    QxGroupNode* path = joint(5, {0, 0, 0});
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 4; ++i)
        points.emplace_back(i * 2.0, 0, 0, 1);
    // The evenly spaced control points 0, 2, 4 and 6 make x = 6t along this cubic. The point
    // nearest to (3,2,0) is at x = 3, hence the parameter 0.5 expected below.
    path->movePath = std::make_unique<QxNurbsCurve>(
        std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false);
    QxGroupNode* arm = joint(2, {0, 0, 0}, path);
    // Above the first joint: untouched.
    solve(arm, 1, {0, 1, 0});
    EXPECT_EQ(path->values[0], 0.0);
    // As the first joint: the nearest point of its path.
    solve(path, 1, {3, 2, 0});
    EXPECT_NEAR(path->values[0], 0.5, 1e-4);
}

TEST_F(InverseKinematicsTest, FreeMoveRotateJointsTurnButNeverMove) {
    QxGroupNode* free = joint(6, {0, 0, 0});
    QxGroupNode* tip = joint(2, {2, 0, 0}, free);
    // Non-zero moving parameters make an unwanted change visible, because the solve has to leave
    // them exactly as they are.
    free->values = {0.5, 0.25, 0.0, 0.0, 0.0, 0.0};
    solve(tip, 0, {0, 2, 0});
    EXPECT_EQ(free->values[0], 0.5);
    EXPECT_EQ(free->values[1], 0.25);
    EXPECT_EQ(free->values[2], 0.0);
    // How the turn is shared between the last two parameters is left open; it is enough that the
    // joint has clearly turned.
    EXPECT_GT(std::fabs(free->values[5]) + std::fabs(free->values[4]), 0.1);
}

TEST_F(InverseKinematicsTest, FreeRotationJointsFollowAndStayContinuous) {
    QxGroupNode* ball = joint(4, {0, 0, 0});
    QxGroupNode* tip = joint(2, {2, 0, 0}, ball);
    solve(tip, 0, {0, 0, 2});
    EXPECT_LT(distance(tip, 0, {0, 0, 2}), 0.001);
    // The next solve records this pose as its start, so the tilt is compared with where the joint
    // now stands, not with the rest pose.
    const double tilt = ball->values[1];
    // A nearby target keeps the tilt on the same side (no jump by pi).
    solve(tip, 0, {0.1, 0.1, 2});
    EXPECT_LT(std::fabs(ball->values[1] - tilt), QxGroupNode::pi / 2);
}

TEST_F(InverseKinematicsTest, AtTheTargetNothingTurnsButFiguresAreStillReskinned) {
    QxGroupNode* upper = joint(2, {0, 0, 0});
    QxGroupNode* lower = joint(2, {1, 0, 0}, upper);
    addMemberPoint(lower, {1.5, 0, 0});
    // The arm is 2 long and its end is already at (2,0,0), so both values must stay exactly 0. The
    // record is still returned, because the lower joint has a member point to skin.
    const auto record = solve(lower, 1, {2, 0, 0});
    EXPECT_EQ(upper->values[0], 0.0);
    EXPECT_EQ(lower->values[0], 0.0);
    ASSERT_NE(record, nullptr);
}

// ---- The operation ----

class InverseKinematicsOperationTest : public InverseKinematicsTest {
protected:
    // Gives null when no handler of this type is running after the start call, so the callers
    // assert on the result before using it.
    QxInverseKinematicsHandler* start() {
        startInverseKinematics(views);
        auto* handler = dynamic_cast<QxInverseKinematicsHandler*>(views.currentInteractionHandler());
        // Without this route, releasing the capture in the view would not reach the handler, and
        // the tests of a lost capture rely on that.
        if (handler != nullptr)
            view.routeCaptureTo(*handler);
        return handler;
    }
    void press(QxInteractionHandler& h, int x, int y, bool right = false) {
        QxMousePoint p{x, y};
        right ? h.onRButtonDown(p, view) : h.onLButtonDown(p, view);
    }
    void release(QxInteractionHandler& h, int x, int y, bool right = false) {
        QxMousePoint p{x, y};
        right ? h.onRButtonUp(p, view) : h.onLButtonUp(p, view);
    }
    void move(QxInteractionHandler& h, int x, int y) {
        QxMousePoint p{x, y};
        h.onMouseMove(p, view);
    }
    // A two-joint arm along x with a member point at the lower end; a drag
    // of (dx, dy) pixels moves the world target by (dx, dy) / 100.
    void makeArm() {
        upper = joint(2, {0, 0, 0});
        lower = joint(2, {1, 0, 0}, upper);
        member = addMemberPoint(lower, {2, 0, 0});
        // Pixel y grows downwards and world y upwards, so dy changes its sign. A drag from
        // (500,500) to (400,400) gives (-1,1,0), which takes the arm's end from (2,0,0) to
        // (1,1,0).
        view.vectorFunction = [](int dx, int dy, const Qx3DPoint&) {
            return Qx3DPoint(dx / 100.0, -dy / 100.0, 0);
        };
    }

    // The arm's nodes and the member's index are unset until makeArm has run, so a test calls it
    // before start.
    QxGroupNode* upper = nullptr;
    QxGroupNode* lower = nullptr;
    int member = -1;
};

TEST_F(InverseKinematicsOperationTest, StartsThroughTheStartCallWithMarkersAndTheUndoFloor) {
    makeArm();
    addNode(u"group", 0);
    QxInverseKinematicsHandler* handler = start();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.currentInteractionMode(), 75);
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    EXPECT_FALSE(document->undoHistory().isEnabled());
    // Two joints give two markers each; the plain group adds none.
    ASSERT_EQ(handler->markers().size(), 4u);
    EXPECT_EQ(views.handleDrawers.size(), 4u);
    EXPECT_EQ(handler->markers()[3]->getMode(), 3);
    std::u16string help;
    handler->getHelpText(help);
    EXPECT_EQ(help, u"左ドラッグ：マウスで関節を選択します。");
    // The start command again ends it.
    startInverseKinematics(views);
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    EXPECT_TRUE(views.handleDrawers.empty());
}

TEST_F(InverseKinematicsOperationTest, DraggingAnEndMarkerIsOneHistoryEntryAndUndoRestores) {
    makeArm();
    QxInverseKinematicsHandler* handler = start();
    ASSERT_NE(handler, nullptr);
    view.controlPointPickAnswer = {3}; // the lower joint's end marker
    press(*handler, 500, 500);
    EXPECT_EQ(handler->selectedMarker(), handler->markers()[3].get());
    EXPECT_TRUE(handler->manipulatorShown());
    // Target (1, 1, 0): the chain bends and the member follows.
    move(*handler, 400, 400);
    // Repeating the same point must leave the target at (1,1,0): the offset counts from the press
    // and does not add up over moves.
    move(*handler, 400, 400);
    EXPECT_LT(distance(lower, 1, {1, 1, 0}), 0.0001);
    expectNear(vertex(member), {1, 1, 0}, 1e-3);
    release(*handler, 400, 400);
    // Both moves and the release together make a single entry.
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"インバースキネマティクス");
    EXPECT_TRUE(document->undoHistory().isEnabled());

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(upper->values[0], 0.0);
    EXPECT_EQ(lower->values[0], 0.0);
    expectNear(lower->position, {1, 0, 0});
    expectNear(vertex(member), {2, 0, 0}, 1e-9);
    // The floor: nothing before the operation's start.
    EXPECT_FALSE(document->undoLastEdit());
    // The redo has to bring back the member figure as well as the joint values.
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    expectNear(vertex(member), {1, 1, 0}, 1e-3);
}

TEST_F(InverseKinematicsOperationTest, LostCaptureOrAnEndMidDragGivesThePressStateBack) {
    makeArm();
    // The second pass uses the same arm, so it also depends on the first pass having restored
    // everything.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        QxInverseKinematicsHandler* handler = start();
        ASSERT_NE(handler, nullptr);
        view.controlPointPickAnswer = {3};
        press(*handler, 500, 500);
        move(*handler, 450, 300);
        // Shows that the drag has really bent the chain; otherwise the zeros checked below would
        // hold anyway.
        EXPECT_NE(upper->values[0], 0.0);
        if (replace) {
            // Drops the route to the handler first, so that replacing the operation has to restore
            // the state by itself and not by way of the capture callback.
            view.onCaptureReleased = nullptr;
            views.installDefaultInteraction();
        } else {
            view.releaseMouseCapture();
        }
        EXPECT_EQ(upper->values[0], 0.0);
        EXPECT_EQ(lower->values[0], 0.0);
        expectNear(lower->position, {1, 0, 0});
        expectNear(vertex(member), {2, 0, 0}, 1e-9);
        EXPECT_EQ(historyCount(), 0);
        // The route still points at the handler that the next line ends, so it is cleared before
        // that. The next start sets it again.
        view.onCaptureReleased = nullptr;
        views.installDefaultInteraction();
    }
}

TEST_F(InverseKinematicsOperationTest, JointAnnouncementsAreOffDuringADragAndBackAfterIt) {
    makeArm();
    QxInverseKinematicsHandler* handler = start();
    ASSERT_NE(handler, nullptr);
    view.controlPointPickAnswer = {3};
    struct Case {
        bool switchOnBefore;
        bool endByCaptureLoss;
    };
    // The rows cover a normal release and a lost capture with the switch on, and a release with it
    // off. The last one shows that the old setting is put back, not simply switched on.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.switchOnBefore << c.endByCaptureLoss);
        views.notifyOnFigureRemoval = c.switchOnBefore;
        const std::size_t announcedBefore = views.announcedJoints.size();
        // A released drag leaves the arm bent for the next row, so the value to return to is read
        // at each press and is not assumed to be 0.
        const double pressValue = upper->values[0];
        press(*handler, 500, 500);
        // The switch goes off at the press, before the first move can change a joint.
        EXPECT_FALSE(views.notifyOnFigureRemoval);
        move(*handler, 450, 300);
        move(*handler, 400, 400);
        EXPECT_FALSE(views.notifyOnFigureRemoval);
        EXPECT_EQ(views.announcedJoints.size(), announcedBefore);
        if (c.endByCaptureLoss) {
            view.releaseMouseCapture();
            EXPECT_EQ(upper->values[0], pressValue);
        } else {
            release(*handler, 400, 400);
        }
        EXPECT_EQ(views.notifyOnFigureRemoval, c.switchOnBefore);
        if (!c.switchOnBefore)
            continue;
        // The drag's end announces the chain once.
        ASSERT_EQ(views.announcedJoints.size(), announcedBefore + 1);
        const std::vector<QxGroupNode*>& announced = views.announcedJoints.back();
        EXPECT_NE(std::find(announced.begin(), announced.end(), upper), announced.end());
        EXPECT_NE(std::find(announced.begin(), announced.end(), lower), announced.end());
    }
    // The last row left the switch off, so it is turned on again for the final check.
    views.notifyOnFigureRemoval = true;
    // Ending the operation mid-drag puts the switch back too.
    const double pressValue = upper->values[0];
    press(*handler, 500, 500);
    move(*handler, 450, 300);
    view.onCaptureReleased = nullptr;
    views.installDefaultInteraction();
    EXPECT_TRUE(views.notifyOnFigureRemoval);
    EXPECT_EQ(upper->values[0], pressValue);
}

TEST_F(InverseKinematicsOperationTest, FixModePinsByLeftClickAndReleasesByRight) {
    makeArm();
    QxInverseKinematicsHandler* handler = start();
    ASSERT_NE(handler, nullptr);
    view.controlPointPickAnswer = {3};
    press(*handler, 500, 500);
    release(*handler, 500, 500);
    ASSERT_NE(handler->selectedMarker(), nullptr);

    handler->form().setFixJoints(true);
    EXPECT_EQ(handler->selectedMarker(), nullptr);
    // Fix mode rebuilds the list with one position marker per joint, so indices and marker
    // pointers from before are no longer valid.
    ASSERT_EQ(handler->markers().size(), 2u);
    EXPECT_EQ(handler->markers()[1]->end(), 0);
    std::u16string help;
    handler->getHelpText(help);
    EXPECT_EQ(help, u"左ドラッグ：マウスで選択した関節を動かないように固定します。右ドラッグ："
                    u"選択した関節の固定を解除します。");

    // In the rebuilt list index 1 is the lower joint, as the lock checked below shows.
    view.controlPointPickAnswer = {1};
    press(*handler, 200, 200);
    release(*handler, 200, 200);
    EXPECT_TRUE(lower->ikLocked);
    EXPECT_FALSE(upper->ikLocked);
    EXPECT_EQ(lastRecordName(), u"IK時の関節ロック");
    press(*handler, 200, 200, true);
    release(*handler, 200, 200, true);
    EXPECT_FALSE(lower->ikLocked);
    // Pinning and releasing are separate entries: the first undo brings the pin back and the
    // second takes it away again.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(lower->ikLocked);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(lower->ikLocked);

    handler->form().setFixJoints(false);
    EXPECT_EQ(handler->markers().size(), 4u);
}

TEST_F(InverseKinematicsOperationTest, RightReleaseOnTheSelectedMarkerDropsTheSelection) {
    makeArm();
    QxInverseKinematicsHandler* handler = start();
    ASSERT_NE(handler, nullptr);
    // A left rectangle from empty space selects the first picked marker.
    press(*handler, 100, 100);
    view.controlPointPickAnswer = {1, 3};
    // The picks were set after the press, so the press found nothing and began a rectangle. Of the
    // two markers inside it, index 1 comes first and is selected.
    move(*handler, 160, 130);
    release(*handler, 160, 130);
    EXPECT_EQ(handler->selectedMarker(), handler->markers()[1].get());
    // The scripted picks still hold marker 1, so the right rectangle covers the selected marker
    // and drops it.
    press(*handler, 100, 100, true);
    move(*handler, 150, 150);
    release(*handler, 150, 150, true);
    EXPECT_EQ(handler->selectedMarker(), nullptr);
    EXPECT_FALSE(handler->manipulatorShown());
    EXPECT_EQ(historyCount(), 0);
}

} // namespace
