// The move-joint operation (mode 73) on a real document with the recording
// view manager and a scripted 1000 x 1000 view: drag scales by kind, the
// pending record replayed from the press, one history entry per action,
// the sliders and "0", the announcement switch and the command 33224.

#include "figures/groups/QxJointStateUndoRecord.h"
#include "interaction/QxOptionWindow.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxMoveJointHandler.h"
#include "tests/operations/group_list_test_support.h"

#include <cmath>

namespace {

// One full turn in radians. It is what a rotate joint (kind 2) is expected to gain from a drag of
// 1000 pixels in the 1000 x 1000 view.
constexpr double moveJointTestTurn = 6.28318530717959;

// Each test starts the operation with start(), then drives the returned handler through mouse
// events or its form, and reads the result from the joint's values, the history and the recording
// view manager.
class MoveJointHandlerTest : public GroupListFixture {
protected:
    // The operation started by 33224 on the joint.
    QxMoveJointHandler* start(QxGroupNode* joint) {
        // The command takes its joint from the document's current node, so the node has to be set
        // first. Starting the operation clears it again, which is why every start sets it anew.
        document->setCurrentGroupNode(joint);
        onMoveJoint(*document);
        // The cast gives null when no handler or one of another type is current, so a refused
        // command shows up as a null pointer in the tests that check for it.
        return dynamic_cast<QxMoveJointHandler*>(views.currentInteractionHandler());
    }
    // One press, one move and one release make exactly one pose, measured from the press point.
    // With from equal to to, the move is still sent.
    void drag(QxInteractionHandler& handler, QxMousePoint from, QxMousePoint to,
              bool right = false) {
        if (right)
            handler.onRButtonDown(from, view);
        else
            handler.onLButtonDown(from, view);
        handler.onMouseMove(to, view);
        if (right)
            handler.onRButtonUp(to, view);
        else
            handler.onLButtonUp(to, view);
    }
    // The checked at() throws when the joint has fewer values than the test expects, so a wrong
    // value count fails instead of reading past the end.
    static double value(const QxGroupNode* joint, int i = 0) {
        return joint->values.at(static_cast<std::size_t>(i));
    }
};

TEST_F(MoveJointHandlerTest, CommandStartsModeSeventyThreeOnTheCurrentJointSelectedAlone) {
    QxGroupNode* other = addNode(u"other", 2);
    QxGroupNode* joint = addNode(u"joint", 2);
    // A different joint is selected beforehand, to show that starting replaces the group list
    // selection instead of adding to it.
    views.groupListSelection = {other};
    QxMoveJointHandler* handler = start(joint);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.currentInteractionMode(), 73);
    EXPECT_EQ(handler->posedJoint(), joint);
    EXPECT_EQ(document->currentGroupNode(), nullptr);
    EXPECT_EQ(views.groupListSelection, std::vector<QxGroupNode*>{joint});
    // The undo floor lasts as long as the operation: it is up from the start and gone again once
    // the default interaction is back.
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    EXPECT_EQ(views.statusMessages.back(), u"ドラッグ：関節を動かします。");
    EXPECT_EQ(handler->getCursor(), 154);

    // The same command on another joint replaces the operation.
    QxMoveJointHandler* second = start(other);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->posedJoint(), other);
    EXPECT_EQ(views.currentInteractionMode(), 73);

    // Without a current joint nothing happens.
    onMoveJoint(*document);
    // The previous start has already cleared the current node, so this call finds no joint. The
    // running operation has to survive it, checked by pointer and not just by mode.
    EXPECT_EQ(views.currentInteractionHandler(), second);
    views.resetToDefaultInteraction();
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

// The command acts exactly when its rule enables it: on a chosen joint of
// any kind, never on nothing or on a plain group.
TEST_F(MoveJointHandlerTest, CommandIsAvailableExactlyOnAChosenJoint) {
    struct AvailabilityCase {
        const char* name;
        int kind; // -1: nothing chosen
        bool available;
    };
    for (const AvailabilityCase& row :
         {AvailabilityCase{"nothing", -1, false}, AvailabilityCase{"group", 0, false},
          AvailabilityCase{"move", 1, true}, AvailabilityCase{"rotate", 2, true},
          AvailabilityCase{"free move/rotate", 6, true}}) {
        // Going back to mode 0 before each row lets the later mode check tell whether this row's
        // command started anything, instead of seeing the operation of the row before.
        views.resetToDefaultInteraction();
        document->setCurrentGroupNode(row.kind < 0 ? nullptr : addNode(u"node", row.kind));
        // The rule is asked before the command runs, because a successful start clears the current
        // node and would turn the answer to false.
        EXPECT_EQ(canMoveJoint(*document), row.available) << row.name;
        onMoveJoint(*document);
        EXPECT_EQ(views.currentInteractionMode() != 0, row.available) << row.name;
        // Once started, the joint is no longer chosen.
        if (row.available) {
            EXPECT_FALSE(canMoveJoint(*document)) << row.name;
        }
    }
    views.resetToDefaultInteraction();
}

// The shares of width and height add up before they are scaled by kind. For a rotate joint {500,
// 500} gives 0.5 + 0.5 = 1, one turn; for kind 1 a width is worth 2.0, so -250 pixels give -0.25 *
// 2.0 = -0.5.
TEST_F(MoveJointHandlerTest, DragChangesTheValueByTheShareOfTheViewCrossed) {
    struct Case {
        int kind;
        QxMousePoint to;
        double expected;
    };
    const Case cases[] = {
        {2, {1000, 0}, moveJointTestTurn}, // a full width: one turn
        {2, {0, 1000}, moveJointTestTurn}, // a full height: one turn too
        {2, {500, 500}, moveJointTestTurn},
        {1, {1000, 0}, 2.0},
        {1, {-250, 0}, -0.5},
        {3, {500, 0}, 2.0}, // from 1.0
    };
    for (const Case& c : cases) {
        // A new joint for each row starts from its rest value, which is 1.0 for kind 3 and 0 for
        // the other kinds here, so no row builds on the one before.
        QxGroupNode* joint = addNode(u"joint", c.kind);
        QxMoveJointHandler* handler = start(joint);
        ASSERT_NE(handler, nullptr);
        drag(*handler, {0, 0}, c.to);
        EXPECT_NEAR(value(joint), c.expected, 1e-6) << c.kind << " " << c.to.x << "," << c.to.y;
    }
}

TEST_F(MoveJointHandlerTest, RotateJointTurnsOnceAcrossAndOnceMoreDown) {
    QxGroupNode* joint = addNode(u"joint", 2);
    QxMoveJointHandler* handler = start(joint);
    drag(*handler, {0, 0}, {1000, 0});
    // The second drag continues from the value the first one left, and its x offset of 10 does not
    // count because only the distance from its own press does. The sum of two turns is kept as it
    // is, not wrapped back to zero.
    drag(*handler, {10, 0}, {10, 1000});
    EXPECT_NEAR(value(joint), 2 * moveJointTestTurn, 1e-5);
    EXPECT_EQ(historyCount(), 2);
}

TEST_F(MoveJointHandlerTest, MoveJointDistanceDoesNotDependOnTheZoom) {
    for (const double radius : {5.0, 500.0}) {
        // The two radii differ a hundredfold, yet the same drag of 1000 pixels has to give 2.0
        // both times. A distance taken from the visible range would differ by that factor.
        view.camera().setViewRangeBySphere(Qx3DPoint(0, 0, 0), radius, true);
        QxGroupNode* joint = addNode(u"joint", 1);
        QxMoveJointHandler* handler = start(joint);
        drag(*handler, {100, 100}, {1100, 100});
        EXPECT_NEAR(value(joint), 2.0, 1e-6) << radius;
    }
}

TEST_F(MoveJointHandlerTest, EveryMoveReplaysFromThePressAndUndoGivesThePressValuesBack) {
    QxGroupNode* joint = addNode(u"joint", 1);
    const int member = addMemberPoint(joint, {0, 0, 0});
    QxMoveJointHandler* handler = start(joint);
    QxMousePoint press{0, 0};
    handler->onLButtonDown(press, view);
    EXPECT_TRUE(view.captured);
    EXPECT_EQ(handler->getCursor(), 155);
    // The pointer goes back from 300 to 200 on purpose. Measured from the press the values are
    // 0.2, 0.6 and 0.4; if each move were added to the pose before it, the second would already
    // give 0.8.
    for (const int x : {100, 300, 200}) {
        QxMousePoint at{x, 0};
        handler->onMouseMove(at, view);
        EXPECT_NEAR(value(joint), 2.0 * x / 1000.0, 1e-6);
        ASSERT_NE(handler->pendingRecord(), nullptr);
    }
    // While the drag runs nothing is announced.
    EXPECT_TRUE(views.announcedJoints.empty());
    // The announcement switch is off between press and release, so the many poses of a drag reach
    // no listener. The release turns it on again and announces the joint once the step is
    // complete.
    EXPECT_FALSE(views.notifyOnFigureRemoval);
    QxMousePoint release{200, 0};
    handler->onLButtonUp(release, view);
    EXPECT_TRUE(views.notifyOnFigureRemoval);
    EXPECT_FALSE(view.captured);
    EXPECT_EQ(handler->pendingRecord(), nullptr);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"関節の移動");
    ASSERT_FALSE(views.announcedJoints.empty());
    EXPECT_EQ(views.announcedJoints.back(), std::vector<QxGroupNode*>{joint});
    // The member point is carried along by the joint: 200 of 1000 pixels at 2.0 per width move it
    // by 0.4 in x.
    EXPECT_NEAR(vertex(member).x, 0.4, 1e-6);

    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    // The value is compared exactly, so undo has to bring back the press value itself. The vertex
    // gets a tolerance because it went through the geometry and back.
    EXPECT_EQ(value(joint), 0.0);
    EXPECT_NEAR(vertex(member).x, 0.0, 1e-9);
    EXPECT_TRUE(document->undoHistory().redoNextEdit());
    EXPECT_NEAR(value(joint), 0.4, 1e-6);
}

TEST_F(MoveJointHandlerTest, ClickWithoutMovingLeavesNoEntry) {
    QxGroupNode* joint = addNode(u"joint", 2);
    QxMoveJointHandler* handler = start(joint);
    // This drag uses the right button, which poses the joint just as the left one does.
    drag(*handler, {5, 5}, {5, 5}, true);
    // A move to the press point still poses: an entry; a bare click does not.
    EXPECT_EQ(historyCount(), 1);
    QxMousePoint p{7, 7};
    handler->onRButtonDown(p, view);
    handler->onRButtonUp(p, view);
    EXPECT_EQ(historyCount(), 1);
}

TEST_F(MoveJointHandlerTest, PathJointStaysOnItsPathAndAZeroLengthPathKeepsTheValue) {
    QxGroupNode* path = addNode(u"path", 5);
    // A straight path from (0, 0, 0) to (1, 0, 0) with knots from 0 to 1, so the joint's value is
    // the curve parameter and has to stay within 0 and 1.
    path->setMovePath(
        QxNurbsCurve({0, 0, 1, 1}, 1, {Qx4DPoint(0, 0, 0, 1), Qx4DPoint(1, 0, 0, 1)}, false));
    QxMoveJointHandler* handler = start(path);
    // Ten view lengths are far more than the path holds. The value stops exactly at the end of the
    // path and neither runs on nor wraps; the next drag stops at 0 in the same way.
    drag(*handler, {0, 0}, {5000, 5000});
    EXPECT_EQ(value(path), 1.0);
    drag(*handler, {0, 0}, {-9000, 0});
    EXPECT_EQ(value(path), 0.0);

    QxGroupNode* still = addNode(u"still", 5);
    // Both control points coincide, so the path has no length that a drag could be measured
    // against. The drag has to leave 0.5 as it is instead of producing a jump or a value that is
    // not finite.
    still->setMovePath(
        QxNurbsCurve({0, 0, 1, 1}, 1, {Qx4DPoint(2, 2, 2, 1), Qx4DPoint(2, 2, 2, 1)}, false));
    const double half = 0.5;
    still->setJointParameters(&half);
    handler = start(still);
    drag(*handler, {0, 0}, {300, 0});
    EXPECT_EQ(value(still), 0.5);
}

TEST_F(MoveJointHandlerTest, FreeRotationJointTurnsItsDirectionWithTheViewsRotation) {
    struct Case {
        double angles[3];
        double tilt;
        double direction;
    };
    // The scripted angles are in degrees and the expected values in radians. The rows fit an x
    // axis turned by the rotation: 90 about z takes it to y (direction 0), -90 about y takes it to
    // z (direction a quarter turn). At 180 it points backwards, where the direction is expected to
    // be 0.
    const Case cases[] = {
        {{0, 0, 90}, 1.5707963, 0.0},
        {{0, -90, 0}, 1.5707963, 1.5707963},
        {{0, 90, 0}, 1.5707963, -1.5707963},
        {{0, 0, 180}, 3.1415927, 0.0},
    };
    for (const Case& c : cases) {
        QxGroupNode* joint = addNode(u"free", 4);
        // The script stands in for the view's own calculation and ignores the mouse positions, so
        // the drag distance has no effect here. The move is needed only to make the handler ask
        // for a rotation.
        view.rotationFunction = [&c](double angles[3], int, int, int, int, int, int,
                                     const Qx3DPoint&) {
            for (int i = 0; i < 3; ++i)
                angles[i] = c.angles[i];
        };
        QxMoveJointHandler* handler = start(joint);
        drag(*handler, {0, 0}, {10, 0});
        EXPECT_NEAR(value(joint, 0), c.tilt, 1e-6);
        EXPECT_NEAR(value(joint, 1), c.direction, 1e-6);
    }
}

TEST_F(MoveJointHandlerTest, SlidersAreClampedToTheLimitsAndCommitWhenTheScrollEnds) {
    QxGroupNode* joint = addNode(u"joint", 2);
    joint->limitsEnabled = true;
    // The limits are given in radians, -30 to 90 degrees for value 0. They are set before the
    // start, so the form is opened with them in force.
    joint->setJointParameterLimits(-30 * QxGroupNode::pi / 180, 90 * QxGroupNode::pi / 180, 0);
    QxMoveJointHandler* handler = start(joint);
    QxMoveJointForm& form = handler->form();
    EXPECT_EQ(form.sliderCount, 1);
    EXPECT_EQ(form.frameId(), 1788);
    EXPECT_EQ(form.type, u"回転");
    EXPECT_EQ(form.value, u"0.0度");
    // A slider position is the angle in degrees plus 180: 0 degrees stands at 180, 20 at 200 and
    // 90 at 270.
    EXPECT_EQ(form.sliders[0], 180);

    form.sliders[0] = 200;
    form.slidersScrolled();
    EXPECT_NEAR(value(joint), 20 * 0.0174532925199433, 1e-12);
    EXPECT_EQ(form.value, u"20.0度");
    form.sliders[0] = 300; // 120 degrees: beyond the upper limit
    form.slidersScrolled();
    EXPECT_NEAR(value(joint), 90 * QxGroupNode::pi / 180, 1e-12);
    // The clamped value is written back to the slider, so the position shown and the joint agree
    // at 90 degrees after a request for 120.
    EXPECT_EQ(form.sliders[0], 270);
    // Both scroll steps share one pending record, and nothing enters the history until the scroll
    // ends. The single undo below therefore goes from 90 degrees straight back to 0.
    EXPECT_EQ(historyCount(), 0);
    ASSERT_NE(handler->pendingRecord(), nullptr);
    form.scrollEnded();
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(handler->pendingRecord(), nullptr);

    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(value(joint), 0.0);
}

TEST_F(MoveJointHandlerTest, ZeroButtonGivesTheRestValueByKindInOneEntry) {
    struct Case {
        int kind;
        std::vector<double> rest;
        std::u16string text;
    };
    const Case cases[] = {
        {1, {0.0}, u"0.000"},
        {2, {0.0}, u"0.0度"},
        {3, {1.0}, u"1.000倍"},
        {4, {0.0, 0.0}, u"傾き0.0度　方向0.0度"},
    };
    for (const Case& c : cases) {
        QxGroupNode* joint = addNode(u"joint", c.kind);
        // A pose away from rest, with as many values as the kind has: two for kind 4, one for the
        // others. The button has to reset each of them.
        std::vector<double> posed(c.rest.size(), 0.7);
        joint->setJointParameters(posed.data());
        QxMoveJointHandler* handler = start(joint);
        const int before = historyCount();
        handler->form().zeroPressed();
        EXPECT_EQ(joint->values, c.rest) << c.kind;
        // The document is shared by the rows, so its history keeps growing and the count is
        // compared with the one taken just before the press.
        EXPECT_EQ(historyCount(), before + 1);
        EXPECT_EQ(handler->form().value, c.text);
    }
}

TEST_F(MoveJointHandlerTest, AnnouncedJointDropsThePendingRecordWithoutUndoingIt) {
    QxGroupNode* joint = addNode(u"joint", 2);
    QxMoveJointHandler* handler = start(joint);
    handler->form().sliders[0] = 270;
    handler->form().slidersScrolled();
    ASSERT_NE(handler->pendingRecord(), nullptr);
    // Someone else's record over the joint announces it.
    QxJointStateUndoRecord other({joint}, &views);
    other.undo();
    EXPECT_EQ(handler->pendingRecord(), nullptr);
    EXPECT_NEAR(value(joint), QxGroupNode::pi / 2, 1e-9);
    EXPECT_EQ(handler->form().value, u"90.0度");

    // Announcements of other joints, or while the switch is off, pass by.
    handler->form().sliders[0] = 200;
    // A second pose gives the handler a new pending record, so the two checks below have something
    // that could wrongly be dropped.
    handler->form().slidersScrolled();
    QxGroupNode* stranger = addNode(u"stranger", 2);
    QxJointStateUndoRecord strangers({stranger}, &views);
    strangers.undo();
    EXPECT_NE(handler->pendingRecord(), nullptr);
    views.notifyOnFigureRemoval = false;
    other.redo();
    EXPECT_NE(handler->pendingRecord(), nullptr);
    views.notifyOnFigureRemoval = true;
}

TEST_F(MoveJointHandlerTest, EndingTheOperationDuringADragKeepsTheStepAsOneEntry) {
    QxGroupNode* joint = addNode(u"joint", 1);
    QxMoveJointHandler* handler = start(joint);
    QxMousePoint press{0, 0};
    QxMousePoint at{500, 0};
    handler->onLButtonDown(press, view);
    handler->onMouseMove(at, view);
    // No button release is sent. Ending the operation has to finish the drag itself: keep the pose
    // (500 pixels, 1.0), write the entry, release the mouse, turn announcements on and take down
    // the undo floor.
    views.resetToDefaultInteraction();
    EXPECT_NEAR(value(joint), 1.0, 1e-6);
    EXPECT_EQ(historyCount(), 1);
    EXPECT_TRUE(views.notifyOnFigureRemoval);
    EXPECT_FALSE(view.captured);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

TEST_F(MoveJointHandlerTest, BoneChainFiguresAreBracketedFromTheTopBone) {
    QxGroupNode* top = addNode(u"top", 2, nullptr, true);
    QxGroupNode* middle = addNode(u"middle", 2, top, true);
    QxGroupNode* lower = addNode(u"lower", 2, middle, true);
    QxGroupNode* plain = addNode(u"plain", 2, lower, false);
    const int a = addMemberPoint(top, {1, 0, 0});
    const int b = addMemberPoint(plain, {2, 0, 0});
    // The start is in the middle of the chain, yet the figure of the bone above it is expected
    // too. The walk goes up to the top bone and from there down through the whole tree, including
    // the plain joint at the end.
    QxMoveJointHandler* handler = start(middle);
    const std::vector<QxModelFigure*> figures = handler->collectAffectedFigures();
    // The size is checked besides the two finds, so a figure collected twice would be noticed.
    EXPECT_EQ(figures.size(), 2u);
    EXPECT_NE(std::find(figures.begin(), figures.end(), figureAt(a)), figures.end());
    EXPECT_NE(std::find(figures.begin(), figures.end(), figureAt(b)), figures.end());

    // A joint that is not a bone moves only its own subtree.
    QxMoveJointHandler* own = start(plain);
    EXPECT_EQ(own->collectAffectedFigures(), std::vector<QxModelFigure*>{figureAt(b)});
}

} // namespace
