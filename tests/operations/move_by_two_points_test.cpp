// Move by two points (mode 14) on a real document through the scripted
// view: the amount display, typed points losing their normals, normal
// alignment, the refusal of equal points, an end without picks and Undo.

#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "operations/QxMoveByTwoPointsHandler.h"
#include "operations/QxMoveRotateUndoRecord.h"
#include "tests/operations/motion_test_support.h"

namespace {

// The display mode outlives a handler, so the fixture sets it to 0 on both sides of each test.
// Otherwise a test that leaves the amount display on would change how the next one reads its
// second point.
class MoveByTwoPointsTest : public MotionFixture {
protected:
    MoveByTwoPointsTest() { QxMoveByTwoPointsForm::keptDisplayMode() = 0; }
    ~MoveByTwoPointsTest() override {
        // The operation ends before the mode is reset. Left to the base destructor, it would end
        // afterwards and could still touch the kept mode.
        views.installDefaultInteraction();
        QxMoveByTwoPointsForm::keptDisplayMode() = 0;
    }

    // The factory holds its own copy of the indices. The returned reference is valid only while
    // the operation runs, so after an end look at views.handler instead.
    QxMoveByTwoPointsHandler& startTwoPoints(const std::vector<int>& figures) {
        views.startInteraction(QxMoveByTwoPointsHandler::mode, [this, figures] {
            auto handler = std::make_unique<QxMoveByTwoPointsHandler>(views);
            handler->setFigures(figures);
            return handler;
        });
        auto* handler = dynamic_cast<QxMoveByTwoPointsHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // Queues the point the view will report, then clicks. The click position has no influence on
    // the result. The form's nextIsFirst decides whether the point becomes the reference or the
    // second point.
    void pick(QxMoveByTwoPointsHandler& handler, const Qx3DPoint& p,
              const Qx3DPoint& normal = {0, 0, 1}) {
        view.pointAnswers.push_back({true, p, normal, 0, 0});
        QxMousePoint click{100, 100};
        handler.onLButtonDown(click, view);
    }
};

TEST_F(MoveByTwoPointsTest, AmountDisplayShowsTheDifferenceUnderItsTitle) {
    const int point = addPoint({0, 0, 0});
    QxMoveByTwoPointsHandler& handler = startTwoPoints({point});
    QxMoveByTwoPointsForm& form = handler.form();
    pick(handler, {1, 2, 3});
    EXPECT_FALSE(form.nextIsFirst);
    QxMousePoint mouse{300, 200};
    // The rubber band appears with a mouse move after the first pick, and the second pick takes it
    // away again.
    handler.onMouseMove(mouse, view);
    EXPECT_TRUE(handler.rubberBand().shown());
    pick(handler, {4, 6, 3});
    EXPECT_TRUE(form.nextIsFirst);
    EXPECT_FALSE(handler.rubberBand().shown());
    motion_test::expectNear(handler.marker().getSegment().getEnd(), {4, 6, 3});
    form.setDisplayMode(QxMoveByTwoPointsForm::Amount);
    // In this mode the second field holds the difference: (4, 6, 3) - (1, 2, 3) = (3, 4, 0). The
    // figure starts at the origin, so it must end at exactly this amount.
    motion_test::expectNear(form.second, {3, 4, 0});
    EXPECT_EQ(form.secondGroupTitle(), u"基準点の移動量");
    form.setDisplayMode(QxMoveByTwoPointsForm::Destination);
    EXPECT_EQ(form.secondGroupTitle(), u"基準点の移動先");
    // Going to the destination display and back must leave the amount intact, since OK is pressed
    // in this mode.
    form.setDisplayMode(QxMoveByTwoPointsForm::Amount);
    EXPECT_EQ(form.pressOk(), u"");
    motion_test::expectNear(vertex(point), {3, 4, 0});
    EXPECT_EQ(lastStepName(), u"図形の移動（2点で指定）");
    // The next operation starts with the amount display.
    QxMoveByTwoPointsHandler& next = startTwoPoints({point});
    EXPECT_EQ(next.form().displayMode, QxMoveByTwoPointsForm::Amount);
}

TEST_F(MoveByTwoPointsTest, TypedReferenceTakesTheNormalZ) {
    // Picked with normal +X the stick would turn; typed, the reference's
    // normal is +Z, which faces the destination's +Z: no turn.
    const int stick = addSegment({0, 0, 0}, {0, 0, 1});
    QxMoveByTwoPointsHandler& handler = startTwoPoints({stick});
    QxMoveByTwoPointsForm& form = handler.form();
    form.alignNormals = true;
    pick(handler, {1, 0, 0}, {1, 0, 0});
    pick(handler, {5, 0, 0}, {0, 0, 1});
    // The typed origin replaces the picked (1, 0, 0), so the move is 5 along x and not 4, and the
    // stick arrives at (5, 0, 0).
    form.reference = {0, 0, 0};
    EXPECT_EQ(form.pressOk(), u"");
    motion_test::expectNear(vertex(stick, 0), {5, 0, 0});
    motion_test::expectNear(vertex(stick, 1), {5, 0, 1});
}

// The stick runs from the origin to (0, 0, 1), and tipAfter is where its upper end lands. The
// lower end is the reference itself, so it arrives at (5, 0, 0) with or without a turn.
struct TwoPointsAlignCase {
    Qx3DPoint secondNormal;
    Qx3DPoint tipAfter;
};

class MoveByTwoPointsAlignTest : public MoveByTwoPointsTest,
                                 public ::testing::WithParamInterface<TwoPointsAlignCase> {};

TEST_P(MoveByTwoPointsAlignTest, NormalsTurnTheFiguresBeforeTheMove) {
    const TwoPointsAlignCase c = GetParam();
    const int stick = addSegment({0, 0, 0}, {0, 0, 1});
    QxMoveByTwoPointsHandler& handler = startTwoPoints({stick});
    handler.form().alignNormals = true;
    pick(handler, {0, 0, 0}, {0, 0, 1});
    pick(handler, {5, 0, 0}, c.secondNormal);
    EXPECT_EQ(handler.form().pressOk(), u"");
    motion_test::expectNear(vertex(stick, 0), {5, 0, 0});
    motion_test::expectNear(vertex(stick, 1), c.tipAfter);
    // A single undo takes back the turn and the move together, as they form one step.
    ASSERT_TRUE(document->undoLastEdit());
    motion_test::expectNear(vertex(stick, 0), {0, 0, 0});
    motion_test::expectNear(vertex(stick, 1), {0, 0, 1});
}

// With equal normals the tip is only moved: (0, 0, 1) + (5, 0, 0) = (5, 0, 1). With the second
// normal +X the tip first turns to (-1, 0, 0), and the move then brings it to (4, 0, 0).
INSTANTIATE_TEST_SUITE_P(Normals, MoveByTwoPointsAlignTest,
                         ::testing::Values(TwoPointsAlignCase{{0, 0, 1}, {5, 0, 1}},
                                           TwoPointsAlignCase{{1, 0, 0}, {4, 0, 0}}));

TEST_F(MoveByTwoPointsTest, EqualPointsAreRefusedAndTheOperationStays) {
    const int point = addPoint({0, 0, 0});
    QxMoveByTwoPointsHandler& handler = startTwoPoints({point});
    pick(handler, {1, 1, 1});
    pick(handler, {1, 1, 1});
    EXPECT_EQ(handler.form().pressOk(), u"第1点と第2点には違う点を指定して下さい。");
    // A refusal leaves the same handler running and records nothing, so other points can be given.
    EXPECT_EQ(views.handler, &handler);
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(MoveByTwoPointsTest, EndWithoutPicksRecordsAZeroMove) {
    const int point = addPoint({1, 2, 3});
    startTwoPoints({point});
    // Ending the operation from outside counts as accepting it, unlike pressCancel(), so a step is
    // recorded even though nothing moves.
    views.resetToDefaultInteraction();
    motion_test::expectNear(vertex(point), {1, 2, 3}, 0.0);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"図形の移動（2点で指定）");
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(lastRecord());
    ASSERT_NE(entry, nullptr);
    auto* motions = dynamic_cast<QxMoveRotateUndoRecord*>(entry->getRecord(0));
    ASSERT_NE(motions, nullptr);
    ASSERT_EQ(motions->steps().size(), 1u);
    motion_test::expectNear(motions->steps()[0].amount, {0, 0, 0}, 0.0);
}

TEST_F(MoveByTwoPointsTest, CancelMovesNothingAndRightClickReleasesTheReference) {
    const int point = addPoint({0, 0, 0});
    QxMoveByTwoPointsHandler& handler = startTwoPoints({point});
    pick(handler, {1, 0, 0});
    QxMousePoint at{3, 3};
    // The right click drops the first pick, so the next one is a reference again.
    handler.onRButtonDown(at, view);
    EXPECT_TRUE(handler.form().nextIsFirst);
    handler.form().pressCancel();
    // Cancel has ended the operation, so the handler reference must not be used from here on.
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_EQ(historyCount(), 0);
    motion_test::expectNear(vertex(point), {0, 0, 0}, 0.0);
}

TEST_F(MoveByTwoPointsTest, PartlySelectedMeshMovesItsSelectedPointsByTheSameTransform) {
    const int mesh = addPartlySelectedMesh();
    const std::vector<Qx3DPoint> before = vertices(mesh);
    QxMoveByTwoPointsHandler& handler = startTwoPoints({mesh});
    pick(handler, {0, 0, 0});
    pick(handler, {0, 0, 2});
    EXPECT_EQ(handler.form().pressOk(), u"");
    const std::vector<Qx3DPoint> after = vertices(mesh);
    // The two triangles lie at x 0..1 and 6..7, so x > 5 picks out the selected one: (6, 0, 0)
    // goes to (6, 0, 2), while (1, 0, 0) stays.
    for (std::size_t k = 0; k < after.size(); ++k)
        motion_test::expectNear(after[k], before[k] + Qx3DPoint(0, 0, before[k].x > 5 ? 2 : 0));
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(lastRecord());
    ASSERT_NE(entry, nullptr);
    // The figure as a whole did not move, so the step holds the control-point record alone and no
    // rigid motion beside it.
    ASSERT_EQ(entry->getRecordCount(), 1u);
    EXPECT_NE(dynamic_cast<QxMoveControlPointsUndoRecord*>(entry->getRecord(0)), nullptr);
}

} // namespace
