// The four view commands of the rigid motions: each secures a selection
// (whole figures or selected parts), starts its operation under its mode,
// and ends it when given again.

#include "operations/QxMoveByTwoPointsHandler.h"
#include "operations/QxMoveFiguresHandler.h"
#include "operations/QxRigidMotionStart.h"
#include "operations/QxRotateByThreePointsHandler.h"
#include "operations/QxRotateFiguresHandler.h"
#include "tests/operations/motion_test_support.h"

namespace {

class RigidMotionStartTest : public MotionFixture,
                             public ::testing::WithParamInterface<QxRigidMotionCommand> {};

TEST_P(RigidMotionStartTest, CommandStartsItsModeOnTheSelectionAndEndsItAgain) {
    const QxRigidMotionCommand command = GetParam();
    addPoint({0, 0, 0}, false);
    addPoint({1, 0, 0}, false);
    // Two candidates and nothing selected: the selection step finds none.
    EXPECT_FALSE(startRigidMotion(views, command.commandId));
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_EQ(views.lastSelectionCommand, command.commandId);
    EXPECT_TRUE(views.lastSelectionRequest.parts);

    const int mesh = addPartlySelectedMesh();
    document->getFigureList()[1]->select(true);
    ASSERT_TRUE(startRigidMotion(views, command.commandId));
    EXPECT_EQ(views.interactionMode, command.mode);
    ASSERT_NE(views.handler, nullptr);
    switch (command.mode) {
    case QxMoveFiguresHandler::mode:
        EXPECT_NE(dynamic_cast<QxMoveFiguresHandler*>(views.handler), nullptr);
        EXPECT_EQ(dynamic_cast<QxMoveFiguresHandler*>(views.handler)->form().figures().size(),
                  2u);
        break;
    case QxRotateFiguresHandler::mode:
        EXPECT_NE(dynamic_cast<QxRotateFiguresHandler*>(views.handler), nullptr);
        break;
    case QxMoveByTwoPointsHandler::mode:
        EXPECT_NE(dynamic_cast<QxMoveByTwoPointsHandler*>(views.handler), nullptr);
        break;
    default:
        EXPECT_NE(dynamic_cast<QxRotateByThreePointsHandler*>(views.handler), nullptr);
        break;
    }
    (void)mesh;
    EXPECT_FALSE(startRigidMotion(views, command.commandId));
    EXPECT_EQ(views.handler, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Commands, RigidMotionStartTest, ::testing::ValuesIn(rigidMotionCommands));

} // namespace
