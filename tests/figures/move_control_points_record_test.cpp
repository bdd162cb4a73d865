// The control-point move record: entries undone last to first and redone
// first to last, each with the carry flag its move used.

#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/nurbs_curve_test_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns copies of the positions, so a list taken before a move still holds the old values after
// undo or redo.
std::vector<Qx3DPoint> movedRecordCurvePoints(QxNurbsCurveFigure& figure) {
    std::vector<Qx3DPoint> out;
    for (unsigned i = 0; i < figure.getCurve()->getControlPointCount(); ++i) {
        Qx3DPoint p;
        figure.getCurve()->getControlPoint3D(i, p);
        out.push_back(p);
    }
    return out;
}

void expectMovedRecordPointsNear(const std::vector<Qx3DPoint>& a, const std::vector<Qx3DPoint>& b) {
    // A failed ASSERT leaves only this helper, not the calling test. It is needed here because the
    // loop would otherwise read past the end of the shorter list.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-12) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-12) << i;
        EXPECT_NEAR(a[i].z, b[i].z, 1e-12) << i;
    }
}

} // namespace

TEST(MoveControlPointsRecord, OverlappingEntriesUndoByTheirSumAndRedoForward) {
    CoreTestFigure figure(corePoints(4));
    const std::vector<Qx3DPoint> before = figure.points().points;
    QxMoveControlPointsUndoRecord record;
    // Point 2 is in both moves: it gets (0, 2, 0) here and (0, 0, 3) below, so undo has to take
    // back (0, 2, 3) in total. addFigure only notes a move already made and does not apply it.
    figure.offsetControlPoints({{1, 0, 0}, {0, 2, 0}}, {1, 2}, true);
    record.addFigure(&figure, {{1, 0, 0}, {0, 2, 0}}, {1, 2});
    figure.offsetControlPoints({{0, 0, 3}}, {2}, false);
    record.addFigure(&figure, {{0, 0, 3}}, {2}, false);
    const std::vector<Qx3DPoint> after = figure.points().points;

    ASSERT_TRUE(record.undo());
    expectMovedRecordPointsNear(figure.points().points, before);
    ASSERT_TRUE(record.redo());
    expectMovedRecordPointsNear(figure.points().points, after);
    // Redone first to last: the last entry's flag was used last.
    EXPECT_FALSE(figure.lastCarryLinked);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"制御点の移動");
}

TEST(MoveControlPointsRecord, EmptyRecordChangesNothing) {
    CoreTestFigure figure(corePoints(3));
    const std::vector<Qx3DPoint> before = figure.points().points;
    QxMoveControlPointsUndoRecord record;
    // Having nothing to do counts as success, so undo and redo return true here.
    EXPECT_TRUE(record.undo());
    EXPECT_TRUE(record.redo());
    expectMovedRecordPointsNear(figure.points().points, before);
}

TEST(MoveControlPointsRecord, EntriesWithoutAFlagRedoCarryingLinkedPoints) {
    CoreTestFigure figure(corePoints(3));
    QxMoveControlPointsUndoRecord record;
    // Fills the three parallel lists by hand instead of through addFigure, which leaves this entry
    // with no carry flag. Position k in each list belongs to the same entry.
    record.figures.push_back(&figure);
    record.offsets.push_back({{1, 1, 1}});
    record.indices.push_back({0});
    // Set to the opposite of the expected value, so that true at the end can only come from the
    // record.
    figure.lastCarryLinked = false;
    ASSERT_TRUE(record.undo());
    ASSERT_TRUE(record.redo());
    EXPECT_TRUE(figure.lastCarryLinked);
}

// A curve point moved with its tangent handle (the linked move) and one
// moved alone (Alt held): undo and redo treat the handle as the move did.
TEST(MoveControlPointsRecord, CurveHandlesFollowUndoAndRedoAsTheMoveLeftThem) {
    for (const bool carry : {true, false}) {
        auto figure = sixPointCubic();
        const std::vector<Qx3DPoint> before = movedRecordCurvePoints(*figure);
        std::vector<Qx3DPoint> offsets{{0.0, 0.1, 0.2}};
        std::vector<int> indices{0};
        // Through the figure's base-class slot, as the operations call it.
        QxModelFigure& base = *figure;
        base.setControlPointPositions(offsets, indices, carry);
        QxMoveControlPointsUndoRecord record;
        // Recorded after the move because the call takes both lists by a modifiable reference; the
        // record has to hold them as the move left them.
        record.addFigure(figure.get(), offsets, indices, carry);
        const std::vector<Qx3DPoint> moved = movedRecordCurvePoints(*figure);
        // Point 1 is the tangent handle of end point 0. It must move when carry is true and stay
        // exactly in place when carry is false.
        EXPECT_EQ(moved[1] == before[1], !carry) << carry;

        ASSERT_TRUE(record.undo());
        expectMovedRecordPointsNear(movedRecordCurvePoints(*figure), before);
        ASSERT_TRUE(record.redo());
        expectMovedRecordPointsNear(movedRecordCurvePoints(*figure), moved);
    }
}

TEST(MoveControlPointsRecord, FiguresWithoutLinkedPointsHandBackTheListsUnchanged) {
    CoreTestFigure figure(corePoints(3));
    std::vector<Qx3DPoint> offsets{{0, 0, 1}, {0, 1, 0}};
    // The indices are deliberately out of order: offset k belongs to indices[k], so point 2 gets
    // (0, 0, 1) and point 0 gets (0, 1, 0). Sorting one list alone would break the pairing.
    std::vector<int> indices{2, 0};
    QxModelFigure& base = figure;
    base.setControlPointPositions(offsets, indices, false);
    EXPECT_EQ(indices, (std::vector<int>{2, 0}));
    EXPECT_EQ(offsets.size(), 2u);
    EXPECT_FALSE(figure.lastCarryLinked);
    EXPECT_NEAR(figure.points().points[2].z, corePoints(3)[2].z + 1, 1e-12);
}
