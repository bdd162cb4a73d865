// Rotate by three points (mode 15) on a real document through the scripted
// view: the axis and angle from three clicks, stepping back, the refusals of
// OK, Cancel, the double click and the order of a mixed entry's records.

#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "operations/QxMoveRotateUndoRecord.h"
#include "operations/QxRotateByThreePointsHandler.h"
#include "tests/operations/motion_test_support.h"

namespace {

// Drives the rotation by three points with scripted clicks and checks the form, the figures and
// the undo history. startThreePoints installs the handler under its mode, and pickAt feeds it one
// point per click: first the centre, then one point on the starting ray and one on the final ray.
// The handler turns these into the axis and angle of its form, which OK or a double click applies
// before ending the interaction. The view manager owns the handler and drops it at that end, so a
// test must read the form and the markers before confirming.
class RotateByThreePointsTest : public MotionFixture {
protected:
    QxRotateByThreePointsHandler& startThreePoints(const std::vector<int>& figures) {
        views.startInteraction(QxRotateByThreePointsHandler::mode, [this, figures] {
            auto handler = std::make_unique<QxRotateByThreePointsHandler>(views);
            handler->setFigures(figures);
            return handler;
        });
        auto* handler = dynamic_cast<QxRotateByThreePointsHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    void pickAt(QxRotateByThreePointsHandler& handler, const Qx3DPoint& p) {
        // The answer has to be queued before the click, because the handler takes its point from
        // the view while it handles the button. The pixel stays the same for each pick; only the
        // queued point differs.
        view.pointAnswers.push_back({true, p, {0, 0, 1}, -1, 0});
        QxMousePoint click{200, 200};
        handler.onLButtonDown(click, view);
    }
};

// The third click, the axis it must give and the place where (1, 0, 0) must end. The axis follows
// the cross product of the two rays from the centre: (1, 0, 0) × (0, 1, 0) = (0, 0, 1), and a
// third click at (0, -1, 0) gives (0, 0, -1).
struct ThreePointsCase {
    Qx3DPoint second;
    Qx3DPoint axis;
    Qx3DPoint turnedX;
};

class RotateByThreePointsAxisTest : public RotateByThreePointsTest,
                                    public ::testing::WithParamInterface<ThreePointsCase> {};

TEST_P(RotateByThreePointsAxisTest, ThreeClicksGiveAxisAndAngleAndOkTurns) {
    const ThreePointsCase c = GetParam();
    const int point = addPoint({1, 0, 0});
    QxRotateByThreePointsHandler& handler = startThreePoints({point});
    pickAt(handler, {0, 0, 0});
    EXPECT_EQ(handler.pickState(), 1);
    pickAt(handler, {1, 0, 0});
    pickAt(handler, c.second);
    // The third click completes the round, so the state goes back to 0 and not on to 3.
    EXPECT_EQ(handler.pickState(), 0);
    motion_test::expectNear(handler.form().axis, c.axis);
    // The angle is +90 for both sides; the sense of the turn lies in the axis alone.
    EXPECT_NEAR(handler.form().angle, 90.0, 1e-9);
    motion_test::expectNear(handler.startMarker().getSegment().getEnd(), {1, 0, 0});
    motion_test::expectNear(handler.endMarker().getSegment().getEnd(), c.second);
    EXPECT_EQ(handler.form().pressOk(), u"");
    EXPECT_EQ(views.handler, nullptr);
    motion_test::expectNear(vertex(point), c.turnedX);
    EXPECT_EQ(lastStepName(), u"図形の回転（3点で指定）");
    ASSERT_TRUE(document->undoLastEdit());
    motion_test::expectNear(vertex(point), {1, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Sides, RotateByThreePointsAxisTest,
                         ::testing::Values(ThreePointsCase{{0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
                                           ThreePointsCase{{0, -1, 0}, {0, 0, -1}, {0, -1, 0}}));

TEST_F(RotateByThreePointsTest, RightClickStepsBackAndKeepsTheCentre) {
    const int point = addPoint({1, 0, 0});
    QxRotateByThreePointsHandler& handler = startThreePoints({point});
    pickAt(handler, {2, 3, 4});
    pickAt(handler, {3, 3, 4});
    QxMousePoint mouse{250, 260};
    // The band appears with a mouse move, so one is needed before there is anything for the right
    // click to remove.
    handler.onMouseMove(mouse, view);
    EXPECT_TRUE(handler.rubberBand().shown());
    ASSERT_EQ(view.bands.size(), 1u);
    EXPECT_EQ(view.bands.begin()->second.size(), 3u);
    QxMousePoint at{1, 1};
    handler.onRButtonDown(at, view);
    EXPECT_EQ(handler.pickState(), 1);
    EXPECT_FALSE(handler.rubberBand().shown());
    motion_test::expectNear(handler.form().centre, {2, 3, 4});
}

TEST_F(RotateByThreePointsTest, OkRefusesAShortAxisAndAZeroAngle) {
    const int point = addPoint({1, 0, 0});
    QxRotateByThreePointsHandler& handler = startThreePoints({point});
    pickAt(handler, {0, 0, 0});
    pickAt(handler, {1, 0, 0});
    // All three picks lie on the X axis, so the rays are parallel, their cross product is zero and
    // the angle between them is 0.
    pickAt(handler, {2, 0, 0});
    motion_test::expectNear(handler.form().axis, {0, 0, 0});
    EXPECT_EQ(handler.form().angle, 0.0);
    // Both values are invalid here, and the axis is reported first. The angle's message can be
    // reached only once the axis has a length.
    EXPECT_EQ(handler.form().pressOk(), u"回転軸には、長さが0より大きいベクトルを指定して下さい。");
    handler.form().axis = {0, 0, 1};
    EXPECT_EQ(handler.form().pressOk(), u"回転角度には、0でない値を指定して下さい。");
    // A refusal must leave the operation running, so that the user can correct the values.
    EXPECT_EQ(views.handler, &handler);
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(RotateByThreePointsTest, CancelChangesNothing) {
    const int point = addPoint({1, 0, 0});
    QxRotateByThreePointsHandler& handler = startThreePoints({point});
    pickAt(handler, {0, 0, 0});
    pickAt(handler, {1, 0, 0});
    // The picks describe a complete quarter turn, so Cancel has a valid rotation to discard.
    pickAt(handler, {0, 1, 0});
    handler.form().pressCancel();
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_EQ(historyCount(), 0);
    // The tolerance is zero because the point must not have moved at all, not even there and back.
    motion_test::expectNear(vertex(point), {1, 0, 0}, 0.0);
}

TEST_F(RotateByThreePointsTest, DoubleClickConfirmsLikeOk) {
    const int point = addPoint({1, 0, 0});
    QxRotateByThreePointsHandler& handler = startThreePoints({point});
    handler.form().axis = {0, 0, 1};
    // No point is picked: the centre keeps its initial value, and the half turn about Z takes (1,
    // 0, 0) to (-1, 0, 0) only if that centre lies on the Z axis.
    handler.form().angle = 180;
    QxMousePoint at{1, 1};
    handler.onLButtonDblClk(at, view);
    EXPECT_EQ(views.handler, nullptr);
    motion_test::expectNear(vertex(point), {-1, 0, 0});
}

TEST_F(RotateByThreePointsTest, MixedEntryKeepsTheOrderOfFirstAppearance) {
    const int point = addPoint({1, 0, 0});
    const int mesh = addPartlySelectedMesh();
    // The mesh comes first in the list, so its control point record must be record 0 and the
    // point's rotation record 1.
    QxRotateByThreePointsHandler& handler = startThreePoints({mesh, point});
    handler.form().axis = {0, 0, 1};
    handler.form().angle = 90;
    EXPECT_EQ(handler.form().pressOk(), u"");
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(lastRecord());
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxMoveControlPointsUndoRecord*>(entry->getRecord(0)), nullptr);
    EXPECT_NE(dynamic_cast<QxMoveRotateUndoRecord*>(entry->getRecord(1)), nullptr);
}

} // namespace
