// Move (mode 11) on a real document through the scripted view: typed values
// with the repeat step of "適用", drags restricted by the manipulator, Shift
// and right-button rotation, the centre's "指定", the right click back to
// the start, closing with typed values, a user coordinate system and a
// partly selected mesh; one "図形の移動" entry per run.

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "interaction/QxAxisManipulator.h"
#include "operations/QxMoveFiguresHandler.h"
#include "operations/QxMoveRotateUndoRecord.h"
#include "tests/operations/motion_test_support.h"

#include <cmath>
#include <numbers>

namespace {

class MoveFiguresTest : public MotionFixture {
protected:
    // The factory keeps its own copy of the figure list, since callers pass temporaries. The
    // handler it makes goes to the view manager, so the returned reference is good only until the
    // operation ends.
    QxMoveFiguresHandler& startMove(const std::vector<int>& figures) {
        views.startInteraction(QxMoveFiguresHandler::mode, [this, figures] {
            auto handler = std::make_unique<QxMoveFiguresHandler>(views);
            handler->setFigures(figures);
            return handler;
        });
        auto* handler = dynamic_cast<QxMoveFiguresHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
        return *handler;
    }
    void endMove() {
        // Cleared before the reset, because the callback would otherwise still lead to a handler
        // that the reset takes away.
        view.onCaptureReleased = nullptr;
        views.resetToDefaultInteraction();
    }
    void drag(QxMoveFiguresHandler& handler, QxMousePoint from, QxMousePoint to) {
        handler.onLButtonDown(from, view);
        handler.onMouseMove(to, view);
        handler.onLButtonUp(to, view);
    }
};

TEST_F(MoveFiguresTest, ApplyRepeatsItsStepAndOneUndoRestores) {
    const int segment = addSegment({0, 0, 0}, {2, 0, 0});
    QxMoveFiguresHandler& handler = startMove({segment});
    QxMoveFiguresForm& form = handler.form();
    EXPECT_EQ(form.centre, (QxFloat3{1, 0, 0}));
    // The typed 10 becomes the step, and a further apply without an edit adds it again: 10, 20,
    // 30. The segment's centre goes from x 1 to 31 and its right end from 2 to 32.
    form.move = {10, 0, 0};
    form.apply();
    form.apply();
    form.apply();
    EXPECT_DOUBLE_EQ(form.move.x, 30.0);
    motion_test::expectNear(vertex(segment, 1), {32, 0, 0});
    EXPECT_EQ(form.centre, (QxFloat3{31, 0, 0}));
    motion_test::expectNear(handler.manipulator().origin, {31, 0, 0});
    // Closing with values that are already applied must not add a fourth step: the redo below
    // brings the end back to 32, not 42.
    form.pressClose();
    EXPECT_EQ(views.handler, nullptr);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"図形の移動");
    ASSERT_TRUE(document->undoLastEdit());
    motion_test::expectNear(vertex(segment, 0), {0, 0, 0});
    motion_test::expectNear(vertex(segment, 1), {2, 0, 0});
    ASSERT_TRUE(document->redoNextEdit());
    motion_test::expectNear(vertex(segment, 1), {32, 0, 0});
}

// A keeps flag says that the coordinate stays exactly 0, while false demands that it changed, so a
// drag that does nothing fails as well.
struct MoveHandleCase {
    int handle;
    bool keepsX, keepsY, keepsZ;
};

class MoveFiguresHandleTest : public MoveFiguresTest,
                              public ::testing::WithParamInterface<MoveHandleCase> {};

TEST_P(MoveFiguresHandleTest, DragFollowsThePressedManipulatorPart) {
    const MoveHandleCase c = GetParam();
    const int point = addPoint({0, 0, 0});
    QxMoveFiguresHandler& handler = startMove({point});
    // Set in advance, so that the check after the drag shows that the view's own restriction
    // survives whatever the pressed part imposes.
    view.moveRestriction = 3;
    handler.manipulator().highlightedPart = c.handle;
    // This is 30 pixels right and 40 up, as screen y grows downwards. The drag therefore offers +y
    // and +z: the Z axis lets only z through, the XY plane only y, and no part lets both through.
    // x is the viewing direction and stays 0.
    drag(handler, {500, 500}, {530, 460});
    EXPECT_EQ(view.moveRestriction, 3);
    const Qx3DPoint p = vertex(point);
    // The default view looks along -x: right is +y, up is +z.
    EXPECT_EQ(p.x == 0.0, c.keepsX);
    EXPECT_EQ(p.y == 0.0, c.keepsY);
    EXPECT_EQ(p.z == 0.0, c.keepsZ);
    EXPECT_FALSE(handler.moving());
    EXPECT_FALSE(view.captured);
    motion_test::expectNear(handler.form().move, document->worldToUcsVector(p));
}

INSTANTIATE_TEST_SUITE_P(Parts, MoveFiguresHandleTest,
                         ::testing::Values(MoveHandleCase{QxAxisManipulator::axisZ, true, true, false},
                                           MoveHandleCase{QxAxisManipulator::planeXY, true, false, true},
                                           MoveHandleCase{QxAxisManipulator::noPart, true, false,
                                                          false}));

TEST_F(MoveFiguresTest, ShiftDragOnThePlaneXYTurnsAboutZOnly) {
    const int segment = addSegment({0, 0, 0}, {2, 0, 0});
    QxMoveFiguresHandler& handler = startMove({segment});
    view.shiftDown = true;
    view.rotationRestriction = 3;
    // A turn in this plane is a turn about z. The 30 pixels to the right give 30 degrees. The
    // segment's end lies 1 away from the centre (1, 0, 0), hence the expected (1 + cos a, sin a,
    // 0).
    handler.manipulator().highlightedPart = QxAxisManipulator::planeXY;
    QxMousePoint press{500, 500};
    QxMousePoint to{530, 500};
    handler.onLButtonDown(press, view);
    EXPECT_TRUE(handler.rotating());
    EXPECT_EQ(handler.getCursor(), 155);
    handler.onMouseMove(to, view);
    EXPECT_EQ(view.rotationRestriction, 3);
    const double a = 30 * std::numbers::pi / 180;
    motion_test::expectNear(handler.form().appliedRotation(), {0, 0, a}, 1e-9);
    motion_test::expectNear(vertex(segment, 1), {1 + std::cos(a), std::sin(a), 0});
    EXPECT_NEAR(handler.form().rotationDegrees[2], 30.0f, 1e-5f);

    // A lost capture ends the drag: later moves do not turn.
    handler.onCaptureLost(view);
    EXPECT_FALSE(handler.rotating());
    // No button release follows the lost capture here, so a lock taken during the drag must
    // already be given back at this point.
    EXPECT_EQ(views.lockDepth, 0);
    QxMousePoint further{560, 500};
    handler.onMouseMove(further, view);
    motion_test::expectNear(handler.form().appliedRotation(), {0, 0, a}, 1e-9);
}

TEST_F(MoveFiguresTest, SpecifyingTheCentreTakesTheRotationOffAndKeepsTheMove) {
    const int segment = addSegment({0, 0, 0}, {2, 0, 0});
    QxMoveFiguresHandler& handler = startMove({segment});
    QxMoveFiguresForm& form = handler.form();
    form.move = {5, 0, 0};
    form.rotationDegrees = {0, 0, 90};
    form.apply();
    // The right end lies 1 along x from the centre (1, 0, 0). Turned by 90 degrees it comes to (1,
    // 1, 0), and the move of 5 then takes it to (6, 1, 0).
    motion_test::expectNear(vertex(segment, 1), {6, 1, 0});
    // Entering the pick mode takes the rotation off both the figures and the form but leaves the
    // move, so the centre is chosen on the unturned segment from x 5 to 7.
    form.setSpecifyCentre(true);
    EXPECT_TRUE(form.pickingCentre());
    EXPECT_FALSE(form.applyEnabled());
    EXPECT_EQ(form.rotationDegrees, (QxFloat3{0, 0, 0}));
    motion_test::expectNear(form.appliedRotation(), {0, 0, 0});
    motion_test::expectNear(vertex(segment, 0), {5, 0, 0});
    motion_test::expectNear(vertex(segment, 1), {7, 0, 0});
    std::u16string help;
    handler.getHelpText(help);
    EXPECT_EQ(help, u"左クリック：図形の回転中心を指定します。");
    EXPECT_EQ(handler.getCursor(), placementCursorId);

    // A click picks the centre; the next rotation turns about it.
    view.pointAnswers.push_back({true, {5, 0, 0}, {0, 0, 1}, -1, 0});
    QxMousePoint click{10, 10};
    handler.onLButtonDown(click, view);
    EXPECT_EQ(form.centre, (QxFloat3{5, 0, 0}));
    motion_test::expectNear(handler.manipulator().origin, {5, 0, 0});
    form.setSpecifyCentre(false);
    form.rotationDegrees = {0, 0, 90};
    // The rotation was edited, so this is no repeat: the unchanged move of 5 is not added again.
    // The left end is now the centre and stays, while the right end, 2 away along x, turns to 2
    // along y.
    form.apply();
    motion_test::expectNear(vertex(segment, 0), {5, 0, 0});
    motion_test::expectNear(vertex(segment, 1), {5, 2, 0});

    // "初期位置": back on the figures' centre plus the move.
    form.setSpecifyCentre(true);
    form.initialPosition();
    // The segment's original centre at x 1 plus the move of 5. The picked point is dropped, and
    // the pick mode ends with it.
    EXPECT_EQ(form.centre, (QxFloat3{6, 0, 0}));
    EXPECT_FALSE(form.specifyCentre);
    endMove();
    ASSERT_TRUE(document->undoLastEdit());
    motion_test::expectNear(vertex(segment, 0), {0, 0, 0});
    motion_test::expectNear(vertex(segment, 1), {2, 0, 0});
}

TEST_F(MoveFiguresTest, RightClickReturnsTheFiguresAndClosingRecordsNothing) {
    const int segment = addSegment({0, 0, 0}, {2, 0, 0});
    QxMoveFiguresHandler& handler = startMove({segment});
    handler.form().move = {3, 4, 0};
    handler.form().rotationDegrees = {10, 0, 20};
    handler.form().apply();
    QxMousePoint at{100, 100};
    // The press alone takes back both move and rotation. Turning about two axes can leave
    // rounding, so the ends are compared within 1e-12, yet closing must still see no change and
    // add no entry.
    handler.onRButtonDown(at, view);
    motion_test::expectNear(vertex(segment, 0), {0, 0, 0}, 1e-12);
    motion_test::expectNear(vertex(segment, 1), {2, 0, 0}, 1e-12);
    endMove();
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(MoveFiguresTest, EnterAppliesAndRecordsATypedValue) {
    const int point = addPoint({1, 1, 1});
    QxMoveFiguresHandler& handler = startMove({point});
    handler.form().move = {0, 0, 7};
    // No apply comes first: closing takes over the typed value itself, so z goes from 1 to 8 and
    // the run still gets its entry.
    handler.form().pressClose();
    motion_test::expectNear(vertex(point), {1, 1, 8});
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"図形の移動");
}

TEST_F(MoveFiguresTest, TypedValuesInAUserSystemAreUndoneExactly) {
    useTurnedSystem();
    const int segment = addSegment({0, 0, 0}, {2, 0, 0});
    QxMoveFiguresHandler& handler = startMove({segment});
    QxMoveFiguresForm& form = handler.form();
    // Along user x the move takes the centre from (1, 0, 0) to (1, 10, 0) in world axes. The ends
    // lie 1 to either side of it along world x, and the quarter turn puts them at y 9 and 11.
    form.move = {10, 0, 0};
    form.rotationDegrees = {0, 0, 90};
    form.apply();
    // User x is world y; the user Z axis is world Z.
    motion_test::expectNear(vertex(segment, 0), {1, 9, 0});
    motion_test::expectNear(vertex(segment, 1), {1, 11, 0});
    endMove();
    ASSERT_TRUE(document->undoLastEdit());
    motion_test::expectNear(vertex(segment, 0), {0, 0, 0}, 1e-9);
    motion_test::expectNear(vertex(segment, 1), {2, 0, 0}, 1e-9);
}

TEST_F(MoveFiguresTest, PartlySelectedMeshMovesOnlyItsSelectedVertices) {
    const int mesh = addPartlySelectedMesh();
    const int point = addPoint({0, 0, 5});
    const std::vector<Qx3DPoint> before = vertices(mesh);
    QxMoveFiguresHandler& handler = startMove({mesh, point});
    handler.form().move = {10, 0, 0};
    handler.form().apply();
    const std::vector<Qx3DPoint> after = vertices(mesh);
    ASSERT_EQ(after.size(), before.size());
    // The selected vertices are those with x above 5, which expect the full 10; the others expect
    // no change.
    for (std::size_t k = 0; k < after.size(); ++k)
        motion_test::expectNear(after[k], before[k] + Qx3DPoint(before[k].x > 5 ? 10 : 0, 0, 0));
    endMove();
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(lastRecord());
    ASSERT_NE(entry, nullptr);
    // The order inside the entry matters: first the motions of whole figures, here starting with
    // the point, then the control points of the partly selected mesh.
    ASSERT_EQ(entry->getRecordCount(), 2u);
    auto* motions = dynamic_cast<QxMoveRotateUndoRecord*>(entry->getRecord(0));
    ASSERT_NE(motions, nullptr);
    ASSERT_EQ(motions->steps().size(), 2u);
    EXPECT_EQ(motions->steps()[0].figureIndex, point);
    EXPECT_NE(dynamic_cast<QxMoveControlPointsUndoRecord*>(entry->getRecord(1)), nullptr);
    ASSERT_TRUE(document->undoLastEdit());
    const std::vector<Qx3DPoint> undone = vertices(mesh);
    for (std::size_t k = 0; k < undone.size(); ++k)
        motion_test::expectNear(undone[k], before[k]);
    motion_test::expectNear(vertex(point), {0, 0, 5});
}

TEST_F(MoveFiguresTest, OnlyPartsSelectedGiveAnEmptyMoveRecordAndAPointRecord) {
    const int mesh = addPartlySelectedMesh();
    QxMoveFiguresHandler& handler = startMove({mesh});
    handler.form().move = {0, 1, 0};
    handler.form().apply();
    endMove();
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(lastRecord());
    ASSERT_NE(entry, nullptr);
    // Both records are present even when no whole figure moved, so code that reads them by
    // position must accept a first record without steps.
    ASSERT_EQ(entry->getRecordCount(), 2u);
    auto* motions = dynamic_cast<QxMoveRotateUndoRecord*>(entry->getRecord(0));
    ASSERT_NE(motions, nullptr);
    EXPECT_TRUE(motions->steps().empty());
}

TEST_F(MoveFiguresTest, RightDragChoiceIsTheSettingAndTheNextMoveStartsWithIt) {
    // The options are shared by the application, so the test sets the starting value itself
    // instead of relying on what ran before.
    getApplicationOptions().rotateFiguresByRightDragWhileMoving = false;
    const int segment = addSegment({0, 0, 0}, {2, 0, 0});
    QxMoveFiguresHandler& handler = startMove({segment});
    EXPECT_FALSE(handler.form().rightDragRotates);
    // The choice goes to the application options and the status text at once, without waiting for
    // the operation to close.
    handler.form().setRightDragRotates(true);
    EXPECT_TRUE(getApplicationOptions().rotateFiguresByRightDragWhileMoving);
    ASSERT_FALSE(views.statusMessages.empty());
    EXPECT_EQ(views.statusMessages.back(),
              u"左ドラッグ：図形を移動します。右ドラッグ：図形を回転します。");
    endMove();

    QxMoveFiguresHandler& next = startMove({segment});
    EXPECT_TRUE(next.form().rightDragRotates);
    // The right button turns now, Shift + left moves.
    view.rotationRestriction = 5;
    QxMousePoint press{500, 500};
    QxMousePoint to{545, 500};
    // The drag helper plays only the left button, so this gesture is written out. Its 45 pixels to
    // the right give 45 degrees, that is pi / 4.
    next.onRButtonDown(press, view);
    EXPECT_TRUE(next.rotating());
    next.onMouseMove(to, view);
    next.onRButtonUp(to, view);
    EXPECT_NEAR(next.form().appliedRotation().z, std::numbers::pi / 4, 1e-9);
}

} // namespace
