// The free move/rotate joint operation (mode 74) on a real document with the
// recording view manager and a scripted view: "適用" and its repeat step,
// the "0" buttons, translation and rotation drags with and without a
// highlighted manipulator part, the pending record and the announcements.

#include "figures/groups/QxJointStateUndoRecord.h"
#include "interaction/QxAxisManipulator.h"
#include "operations/QxMoveFreeMoveRotateJointHandler.h"
#include "operations/QxMoveJointHandler.h"
#include "tests/operations/group_list_test_support.h"

#include <array>
#include <cmath>

namespace {

// Radians per degree. The form's rotation edits hold degrees while the last three joint parameters
// hold radians: 30 in an edit is about 0.5236 in the joint.
constexpr double freeJointTestDegree = 0.0174532925199433;

class MoveFreeJointHandlerTest : public GroupListFixture {
protected:
    // The window's size and mode outlive one operation, so they are reset around each test;
    // otherwise a test could start with what an earlier one chose.
    MoveFreeJointHandlerTest() { QxMoveFreeMoveRotateJointForm::resetRemembered(); }
    ~MoveFreeJointHandlerTest() override {
        // The running operation ends before the reset, so that nothing its window leaves behind
        // reaches the next test.
        views.installDefaultInteraction();
        QxMoveFreeMoveRotateJointForm::resetRemembered();
    }

    // The command works on the document's current group node, so the node is set first. The result
    // is null when the handler now running is of another type.
    QxMoveFreeMoveRotateJointHandler* start(QxGroupNode* joint) {
        document->setCurrentGroupNode(joint);
        onMoveJoint(*document);
        return dynamic_cast<QxMoveFreeMoveRotateJointHandler*>(views.currentInteractionHandler());
    }
    QxGroupNode* addFreeJoint(const Qx3DPoint& at = {0, 0, 0}) {
        QxGroupNode* joint = addNode(u"free", 6);
        joint->position = at;
        joint->updateTransforms();
        return joint;
    }
    // Three translations along the joint's axes come first, then three rotations.
    static std::array<double, 6> values(const QxGroupNode* joint) {
        std::array<double, 6> out{};
        joint->getJointParameters(out.data());
        return out;
    }
    // Press, moves through the points, release.
    void drag(QxInteractionHandler& handler, std::vector<QxMousePoint> path) {
        QxMousePoint press{0, 0};
        handler.onLButtonDown(press, view);
        for (QxMousePoint& p : path)
            handler.onMouseMove(p, view);
        // An empty path makes a plain click, with the release on the press point.
        QxMousePoint release = path.empty() ? press : path.back();
        handler.onLButtonUp(release, view);
    }
};

TEST_F(MoveFreeJointHandlerTest, CommandStartsModeSeventyFourWithTheManipulatorAtTheJoint) {
    QxGroupNode* joint = addFreeJoint({1, 2, 3});
    const std::array<double, 6> posed{1, 0, 0, 0, 0, 0};
    joint->setJointParameters(posed.data());
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.currentInteractionMode(), 74);
    EXPECT_TRUE(views.called("addOverlayDrawer"));
    // The joint stands at (1, 2, 3) and its first parameter adds 1 along x, so the manipulator
    // belongs at the moved place, not at the bare position.
    motion_test::expectNear(handler->manipulator().origin, {2, 2, 3});
    EXPECT_EQ(views.statusMessages.back(),
              u"左ドラッグ：関節の移動量を指定します。 右クリック：移動をリセットします。");
    EXPECT_TRUE(handler->form().compact);
    EXPECT_EQ(handler->form().mode, 0);
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());

    // The size and the mode carry over to the next window.
    handler->form().compact = false;
    handler->form().mode = 1;
    views.resetToDefaultInteraction();
    EXPECT_TRUE(views.called("clearOverlayDrawers"));
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    handler = start(joint);
    EXPECT_FALSE(handler->form().compact);
    EXPECT_EQ(handler->form().mode, 1);
}

TEST_F(MoveFreeJointHandlerTest, ApplyTwiceWithoutEditingAddsTheStepAgain) {
    QxGroupNode* joint = addFreeJoint();
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    QxMoveFreeMoveRotateJointForm& form = handler->form();
    form.edits[0] = 10.0f;
    form.edits[5] = 30.0f;
    form.apply();
    EXPECT_EQ(values(joint)[0], 10.0);
    EXPECT_NEAR(values(joint)[5], 30 * freeJointTestDegree, 1e-7);
    // Nothing was edited since the first apply, so its step of 10 and 30 degrees is added again.
    // Each apply makes its own history entry here, unlike the figure move, where a whole run makes
    // one.
    form.apply();
    EXPECT_EQ(values(joint)[0], 20.0);
    EXPECT_NEAR(values(joint)[5], 60 * freeJointTestDegree, 1e-7);
    EXPECT_EQ(form.edits[0], 20.0f);
    EXPECT_EQ(historyCount(), 2);
    EXPECT_EQ(lastRecordName(), u"関節の移動");
    motion_test::expectNear(handler->manipulator().origin, {20, 0, 0});
}

TEST_F(MoveFreeJointHandlerTest, ZeroButtonsApplyEvenWhenTheEditsShowZeros) {
    QxGroupNode* joint = addFreeJoint();
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    // The joint and the edits are already at zero, yet each button still applies and makes an
    // entry.
    handler->form().zeroTranslation();
    EXPECT_EQ(historyCount(), 1);
    handler->form().zeroRotation();
    EXPECT_EQ(historyCount(), 2);
    EXPECT_EQ(values(joint), (std::array<double, 6>{}));

    // The right button does the same by the mode.
    const std::array<double, 6> posed{1, 2, 3, 0.1, 0.2, 0.3};
    joint->setJointParameters(posed.data());
    // The form has to read the new pose first: resetting the translation also writes back the
    // rotation held in the edits, and old zeros there would wipe it out.
    handler->onJointsChanged();
    QxMousePoint p{5, 5};
    handler->onRButtonDown(p, view);
    handler->onRButtonUp(p, view);
    // The rotation comes back through the single-precision edits.
    const std::array<double, 6> kept{0, 0, 0, 0.1, 0.2, 0.3};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(values(joint)[i], kept[i], 1e-7) << i;
    handler->form().mode = 1;
    // The press alone does the reset. Mode 1 clears the rotation, and the translation is already
    // zero from the press before.
    handler->onRButtonDown(p, view);
    EXPECT_EQ(values(joint), (std::array<double, 6>{}));
    EXPECT_EQ(historyCount(), 4);
}

TEST_F(MoveFreeJointHandlerTest, TinyRotationsAreShownAsZero) {
    QxGroupNode* joint = addFreeJoint();
    // Half a millionth of a degree must show as exactly 0, while 0.5 radians in the last parameter
    // show as about 28.648 degrees.
    const std::array<double, 6> posed{0, 0, 0, 5e-7 * freeJointTestDegree, 0, 0.5};
    joint->setJointParameters(posed.data());
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    EXPECT_EQ(handler->form().edits[3], 0.0f);
    EXPECT_NEAR(handler->form().edits[5], 0.5 / freeJointTestDegree, 1e-4);
}

TEST_F(MoveFreeJointHandlerTest, TranslationDragFollowsTheViewsMovementAlongTheJointAxes) {
    QxGroupNode* joint = addFreeJoint();
    // The joint's axis along world y, its second direction along z.
    joint->setJointAxis({0, 1, 0});
    joint->setJointReferenceDirection({0, 0, 1});
    joint->updateTransforms();
    view.vectorFunction = [](int dx, int dy, const Qx3DPoint&) {
        return Qx3DPoint(0, dx * 0.01, dy * 0.01);
    };
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    // From the press the path covers 300 by 100 pixels, which the view turns into 3 along y and 1
    // along z. A 4 in the first value would mean that the first 100 pixels were counted twice.
    drag(*handler, {{100, 0}, {300, 100}});
    const std::array<double, 6> v = values(joint);
    EXPECT_NEAR(v[0], 3.0, 1e-9);
    EXPECT_NEAR(v[2], 1.0, 1e-9);
    EXPECT_EQ(historyCount(), 1);
    EXPECT_TRUE(views.notifyOnFigureRemoval);
    EXPECT_FALSE(view.captured);
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(values(joint), (std::array<double, 6>{}));
    // The undo announced the joint: the window and the manipulator follow.
    EXPECT_EQ(handler->form().edits[0], 0.0f);
    motion_test::expectNear(handler->manipulator().origin, {0, 0, 0});
}

TEST_F(MoveFreeJointHandlerTest, FreeRotationDragAccumulatesMoveByMove) {
    QxGroupNode* joint = addFreeJoint();
    view.rotationRestriction = 14;
    // The view answers the turn since the previous point: one degree per pixel about z.
    view.rotationFunction = [](double angles[3], int, int, int x, int, int previousX, int,
                               const Qx3DPoint&) { angles[2] = x - previousX; };
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    handler->form().mode = 1;
    // Each move answers 10 degrees, so the handler has to add them up to 30; keeping only the last
    // answer would leave 10.
    drag(*handler, {{10, 0}, {20, 0}, {30, 0}});
    const std::array<double, 6> v = values(joint);
    EXPECT_NEAR(v[5], 30 * freeJointTestDegree, 1e-9);
    EXPECT_NEAR(v[3], 0.0, 1e-9);
    EXPECT_NEAR(v[4], 0.0, 1e-9);
    EXPECT_EQ(historyCount(), 1);
}

TEST_F(MoveFreeJointHandlerTest, DragOnAHighlightedAxisTurnsAboutItAndKeepsTheViewsSetting) {
    QxGroupNode* joint = addFreeJoint();
    view.rotationRestriction = 14;
    std::vector<int> seen;
    view.rotationFunction = [this, &seen](double angles[3], int startX, int, int x, int, int, int,
                                          const Qx3DPoint&) {
        seen.push_back(view.rotationRestriction);
        angles[0] = x - startX;
    };
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    handler->form().mode = 1;
    handler->manipulator().highlightedPart = QxAxisManipulator::axisX;
    // This view answers the turn since the press, so a later answer replaces the earlier one: 20,
    // then 45, not 65. The restriction is 3 during both calls and back at 14 after the drag.
    drag(*handler, {{20, 0}, {45, 0}});
    EXPECT_EQ(seen, (std::vector<int>{3, 3}));
    EXPECT_EQ(view.rotationRestriction, 14);
    EXPECT_NEAR(values(joint)[3], 45 * freeJointTestDegree, 1e-9);
}

TEST_F(MoveFreeJointHandlerTest, LostCaptureKeepsTheStepPendingUntilTheNextDragReplacesIt) {
    QxGroupNode* joint = addFreeJoint();
    view.vectorFunction = [](int dx, int, const Qx3DPoint&) { return Qx3DPoint(dx, 0, 0); };
    QxMoveFreeMoveRotateJointHandler* handler = start(joint);
    view.routeCaptureTo(*handler);
    QxMousePoint press{0, 0};
    QxMousePoint at{4, 0};
    handler->onLButtonDown(press, view);
    handler->onMouseMove(at, view);
    // The capture goes without a button release. The drag ends and the joint keeps its 4, but the
    // record waits in the handler and the history stays empty.
    view.releaseMouseCapture();
    EXPECT_FALSE(handler->translating());
    EXPECT_TRUE(views.notifyOnFigureRemoval);
    EXPECT_EQ(values(joint)[0], 4.0);
    EXPECT_NE(handler->pendingRecord(), nullptr);
    EXPECT_EQ(historyCount(), 0);

    // The operation's end keeps the step.
    views.resetToDefaultInteraction();
    // Ending the operation moves the waiting record into the history, so the change already made
    // to the joint has its entry.
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(values(joint)[0], 4.0);
}

} // namespace
