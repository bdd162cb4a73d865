// Rotate (mode 12) on a real document through the scripted view: the repeat
// step of "適用", "0", closing with typed angles, "指定" while turned, drags
// about the manipulator part's axis, and a mixed selection in one
// "図形の回転" entry.

#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "interaction/QxAxisManipulator.h"
#include "operations/QxMoveRotateUndoRecord.h"
#include "operations/QxRotateFiguresHandler.h"
#include "tests/operations/motion_test_support.h"

#include <cmath>
#include <numbers>

namespace {

// Turns figures with the rotate operation, by typed angles and by drags, and checks both the
// geometry and what reaches the undo history. startRotate installs the handler and routes the
// view's capture to it; the tests then set angles in the form and apply them, or send mouse
// events. The form keeps the total rotation against the starting position, so several steps end as
// one history entry, written when the operation closes, and a total of zero writes none. Closing
// also applies angles that were typed but not yet applied.
class RotateFiguresTest : public MotionFixture {
protected:
    QxRotateFiguresHandler& startRotate(const std::vector<int>& figures) {
        views.startInteraction(QxRotateFiguresHandler::mode, [this, figures] {
            auto handler = std::make_unique<QxRotateFiguresHandler>(views);
            handler->setFigures(figures);
            return handler;
        });
        auto* handler = dynamic_cast<QxRotateFiguresHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
        return *handler;
    }
    // The end of a segment along y from (0, 0, 0) to (0, 2, 0) turned about
    // X through its centre (0, 1, 0).
    static Qx3DPoint turnedEnd(double degrees) {
        // At 0 degrees this gives (0, 2, 0), at 90 degrees (0, 1, 1): the end runs on a circle of
        // radius 1 about the centre.
        const double a = degrees * std::numbers::pi / 180;
        return {0, 1 + std::cos(a), std::sin(a)};
    }
};

TEST_F(RotateFiguresTest, ApplyRepeatsTheLastStepAndATypedAngleReplacesIt) {
    const int segment = addSegment({0, 0, 0}, {0, 2, 0});
    QxRotateFiguresHandler& handler = startRotate({segment});
    QxRotateFiguresForm& form = handler.form();
    motion_test::expectNear(form.centre, {0, 1, 0});
    form.rotationDegrees = {30, 0, 0};
    // The field shows the total. The first pass applies the typed 30; the next two find the field
    // untouched and add the same step again, giving 60 and 90.
    for (const double expected : {30.0, 60.0, 90.0}) {
        form.apply();
        EXPECT_NEAR(form.rotationDegrees.x, expected, 1e-9);
        motion_test::expectNear(vertex(segment, 1), turnedEnd(expected));
    }
    // A changed field is taken as the new total and not as a further step: the segment stands at
    // 45 degrees, not at 90 + 45.
    form.rotationDegrees = {45, 0, 0};
    form.apply();
    motion_test::expectNear(vertex(segment, 1), turnedEnd(45));
    form.pressClose();
    // Four applied steps make a single entry, so one undo goes straight back to the start.
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"図形の回転");
    ASSERT_TRUE(document->undoLastEdit());
    motion_test::expectNear(vertex(segment, 1), {0, 2, 0});
}

TEST_F(RotateFiguresTest, ZeroAndTheRightButtonTurnBackAndNothingIsRecorded) {
    const int segment = addSegment({0, 0, 0}, {0, 2, 0});
    QxRotateFiguresHandler& handler = startRotate({segment});
    handler.form().rotationDegrees = {30, 0, 0};
    handler.form().apply();
    handler.form().zero();
    motion_test::expectNear(vertex(segment, 1), {0, 2, 0}, 1e-12);
    handler.form().rotationDegrees = {0, 50, 0};
    handler.form().apply();
    QxMousePoint at{1, 1};
    handler.onRButtonDown(at, view);
    motion_test::expectNear(vertex(segment, 1), {0, 2, 0}, 1e-12);
    // Both rotations were taken back, so the operation ends with no net turn and must leave the
    // history empty.
    views.resetToDefaultInteraction();
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(RotateFiguresTest, ClosingAppliesAndRecordsTypedAngles) {
    const int segment = addSegment({0, 0, 0}, {0, 2, 0});
    QxRotateFiguresHandler& handler = startRotate({segment});
    // There is no apply before the close on purpose: closing itself has to turn the segment.
    handler.form().rotationDegrees = {90, 0, 0};
    handler.form().pressClose();
    motion_test::expectNear(vertex(segment, 1), turnedEnd(90));
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"図形の回転");
}

TEST_F(RotateFiguresTest, SpecifyingTheCentreTurnsTheFiguresBackFirst) {
    const int segment = addSegment({0, 0, 0}, {0, 2, 0});
    QxRotateFiguresHandler& handler = startRotate({segment});
    QxRotateFiguresForm& form = handler.form();
    form.rotationDegrees = {60, 0, 0};
    form.apply();
    // Choosing a centre starts from the unturned figures, so the switch undoes the 60 degrees,
    // clears the fields and blocks applying until it is switched off.
    form.setSpecifyCentre(true);
    motion_test::expectNear(vertex(segment, 1), {0, 2, 0}, 1e-12);
    motion_test::expectNear(form.rotationDegrees, {0, 0, 0});
    EXPECT_FALSE(form.applyEnabled());
    std::u16string help;
    handler.getHelpText(help);
    EXPECT_EQ(help, u"左クリック：図形の回転中心を指定します。");

    view.pointAnswers.push_back({true, {0, 0, 0}, {0, 0, 1}, -1, 0});
    QxMousePoint click{5, 5};
    handler.onLButtonDown(click, view);
    // While the centre is being specified, a press picks a point and must not begin a drag.
    EXPECT_FALSE(handler.dragging());
    motion_test::expectNear(form.centre, {0, 0, 0});
    form.setSpecifyCentre(false);
    form.rotationDegrees = {90, 0, 0};
    form.apply();
    // About the new centre (0, 0, 0) the end goes to (0, 0, 2); about the old one it would have
    // gone to (0, 1, 1).
    motion_test::expectNear(vertex(segment, 1), {0, 0, 2});

    form.useFiguresCentre();
    // This is the centre of the unturned segment. Taken from the segment as it now stands, between
    // z 0 and z 2, it would be (0, 0, 1).
    motion_test::expectNear(form.centre, {0, 1, 0});
}

// The highlighted part, the restriction set in the view and the total rotation expected from a
// drag of 20 pixels to the right, which gives 20 degrees in each case.
struct RotateHandleCase {
    int handle;
    int viewRestriction;
    Qx3DPoint expectedDegrees;
};

class RotateFiguresHandleTest : public RotateFiguresTest,
                                public ::testing::WithParamInterface<RotateHandleCase> {};

TEST_P(RotateFiguresHandleTest, DragTurnsAboutThePartsAxisOrTheViewsRestriction) {
    const RotateHandleCase c = GetParam();
    const int point = addPoint({1, 0, 0});
    QxRotateFiguresHandler& handler = startRotate({point});
    view.rotationRestriction = c.viewRestriction;
    // The part is highlighted before the press, since the press starts the drag for the part under
    // the mouse.
    handler.manipulator().highlightedPart = c.handle;
    QxMousePoint press{400, 400};
    QxMousePoint to{420, 400};
    handler.onLButtonDown(press, view);
    EXPECT_TRUE(handler.dragging());
    handler.onMouseMove(to, view);
    handler.onLButtonUp(to, view);
    EXPECT_FALSE(handler.dragging());
    // Whatever axis the part imposes, the drag must leave the view's own restriction as it found
    // it.
    EXPECT_EQ(view.rotationRestriction, c.viewRestriction);
    // appliedRotation is in radians, while the cases are written in degrees.
    motion_test::expectNear(handler.form().appliedRotation() * (180 / std::numbers::pi),
                            c.expectedDegrees, 1e-9);
}

// A highlighted part decides the axis over the view's restriction: planeZX turns about Y, the
// normal of its plane. With no part, the restriction decides, as in the last case.
INSTANTIATE_TEST_SUITE_P(
    Parts, RotateFiguresHandleTest,
    ::testing::Values(RotateHandleCase{QxAxisManipulator::axisZ, 3, {0, 0, 20}},
                      RotateHandleCase{QxAxisManipulator::planeZX, 5, {0, 20, 0}},
                      RotateHandleCase{3, 3, {20, 0, 0}},
                      RotateHandleCase{QxAxisManipulator::noPart, 4, {0, 20, 0}}));

TEST_F(RotateFiguresTest, MixedSelectionGivesOneEntryWithBothRecords) {
    const int mesh = addPartlySelectedMesh();
    const int point = addPoint({2, 0, 0});
    const std::vector<Qx3DPoint> before = vertices(mesh);
    QxRotateFiguresHandler& handler = startRotate({mesh, point});
    handler.form().rotationDegrees = {0, 0, 180};
    handler.form().apply();
    const std::vector<Qx3DPoint> after = vertices(mesh);
    // The vertices with x below 5 belong to the unselected side of the mesh and must stay where
    // they were.
    for (std::size_t k = 0; k < after.size(); ++k)
        if (before[k].x < 5)
            motion_test::expectNear(after[k], before[k]);
    handler.form().pressClose();
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(lastRecord());
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->getRecordCount(), 2u);
    // The rotation of whole figures comes first here, although the mesh stands before the point in
    // the selection.
    auto* motions = dynamic_cast<QxMoveRotateUndoRecord*>(entry->getRecord(0));
    ASSERT_NE(motions, nullptr);
    // One apply gives one step; the close finds nothing new to apply and adds none.
    ASSERT_EQ(motions->steps().size(), 1u);
    EXPECT_EQ(motions->steps()[0].kind, QxMoveRotateUndoRecord::Rotation);
    EXPECT_NE(dynamic_cast<QxMoveControlPointsUndoRecord*>(entry->getRecord(1)), nullptr);
    ASSERT_TRUE(document->undoLastEdit());
    const std::vector<Qx3DPoint> undone = vertices(mesh);
    for (std::size_t k = 0; k < undone.size(); ++k)
        motion_test::expectNear(undone[k], before[k]);
    motion_test::expectNear(vertex(point), {2, 0, 0});
}

} // namespace
