/*
 * Checks how creasing, clearing creases and deleting selected parts rewrite the knots and control
 * points of a NURBS curve figure. The tests build a figure, select parts by number, run the edit,
 * then read the curve, the part selection and the returned undo record. Part i stands for the knot
 * at index degree + i, so part numbers shift as soon as knots are inserted or removed. A null
 * record means that no edit took place, but a record can also come back when the knots stayed as
 * they were.
 */
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/figures/nurbs_curve_test_shapes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int multiplicityAt(const QxNurbsCurveFigure& figure, double t) {
    return figure.getCurve()->getKnotMultiplicity(t);
}

} // namespace

// The cubic starts with simple knots at 1 and 2. A full crease needs a multiplicity equal to the
// degree, so knot 1 goes from one to three; each inserted knot adds a control point, which takes 6
// to 8.
TEST(NurbsCurveCreases, CreaseAnInteriorKnotTwice) {
    auto figure = sixPointCubic();
    // Copied because the edit changes the figure's own curve; both the shape check and the undo
    // check compare with this state.
    const QxNurbsCurve before(*figure->getCurve());
    figure->selectPart(1, true);
    std::unique_ptr<QxCompoundUndoRecord> first(figure->addCreases());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->getRecordCount(), 2u);
    EXPECT_EQ(multiplicityAt(*figure, 1.0), 3);
    EXPECT_EQ(figure->getCurve()->getControlPointCount(), 8u);
    EXPECT_TRUE(figure->partSelection.empty());
    EXPECT_TRUE(figure->creaseParts[1] && figure->creaseParts[2] && figure->creaseParts[3]);
    // The shape is kept.
    const auto a = sampleCurve(before, 30);
    const auto b = sampleCurve(*figure->getCurve(), 30);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].equals(b[i], 1e-9)) << i;

    const std::vector<double> knots = figure->getCurve()->getKnotVector();
    // Part 2 is now the middle one of the three knots at 1, no longer the knot at 2. The crease is
    // already full, so nothing is inserted, yet a record still comes back and the selection is
    // cleared.
    figure->selectPart(2, true);
    std::unique_ptr<QxCompoundUndoRecord> second(figure->addCreases());
    ASSERT_TRUE(second);
    EXPECT_EQ(figure->getCurve()->getKnotVector(), knots);
    EXPECT_TRUE(figure->partSelection.empty());

    // Undo of the first crease restores the simple knot.
    ASSERT_TRUE(second->undo());
    // The newer record was undone first, so this one meets the curve as its own edit left it.
    ASSERT_TRUE(first->undo());
    EXPECT_EQ(figure->getCurve()->getKnotVector(), before.getKnotVector());
}

TEST(NurbsCurveCreases, ClearCreaseByMultiplicity) {
    // Knot 1 twice: not a full crease of a cubic, clearing changes nothing.
    QxNurbsCurveFigure twice(makeTestCurve({0, 0, 0, 0, 1, 1, 2, 3, 3, 3, 3}, 3, wavePoints(7)),
                             nullptr);
    const std::vector<double> knots = twice.getCurve()->getKnotVector();
    twice.selectPart(1, true);
    std::unique_ptr<QxCompoundUndoRecord> none(twice.clearCreases());
    ASSERT_TRUE(none);
    EXPECT_EQ(twice.getCurve()->getKnotVector(), knots);
    EXPECT_TRUE(twice.partSelection.empty());

    QxNurbsCurveFigure thrice(makeTestCurve({0, 0, 0, 0, 1, 1, 1, 2, 3, 3, 3, 3}, 3, wavePoints(8)),
                              nullptr);
    // Parts 1 to 3 all lie at knot 1. Clearing through the middle one takes out two of the three
    // knots, which brings 8 control points down to 6 and leaves a simple knot without a crease
    // flag.
    thrice.selectPart(2, true);
    std::unique_ptr<QxCompoundUndoRecord> cleared(thrice.clearCreases());
    ASSERT_TRUE(cleared);
    EXPECT_EQ(multiplicityAt(thrice, 1.0), 1);
    EXPECT_EQ(thrice.getCurve()->getControlPointCount(), 6u);
    EXPECT_TRUE(thrice.partSelection.empty());
    EXPECT_FALSE(thrice.creaseParts[1]);

    // Degree 1 has nothing to clear.
    QxNurbsCurveFigure line(makeTestCurve({0, 0, 1, 2, 2}, 1, wavePoints(3)), nullptr);
    line.selectPart(1, true);
    EXPECT_EQ(line.clearCreases(), nullptr);
}

TEST(NurbsCurveCreases, CreaseAtTheSeamOfAClosedCubic) {
    QxNurbsCurveFigure figure(closedCircleCubic(6), nullptr);
    const QxNurbsCurve before(*figure.getCurve());
    // Part 0 is the knot where the closed curve starts and ends. Raising it to a full crease adds
    // two control points, as at an interior knot, and must not open the curve.
    figure.selectPart(0, true);
    std::unique_ptr<QxCompoundUndoRecord> record(figure.addCreases());
    ASSERT_TRUE(record);
    const QxNurbsCurve& c = *figure.getCurve();
    EXPECT_TRUE(c.isClosed());
    EXPECT_EQ(c.getControlPointCount(), before.getControlPointCount() + 2);
    EXPECT_TRUE(figure.partSelection.empty());
    // The knot at the start of the range is now a crease.
    const double start = c.getKnotVector()[3];
    EXPECT_EQ(c.getKnotMultiplicity(start), 3);
    EXPECT_TRUE(figure.creaseParts[0]);
}

TEST(NurbsCurveDeleteParts, MiddleKnotPointAndFirstPart) {
    auto figure = sixPointCubic();
    // Part 2 is the simple knot at 2. Removing it joins its two spans and costs one control point,
    // leaving 9 knots for 5 points of degree 3.
    figure->selectPart(2, true);
    std::unique_ptr<QxNurbsCurveUndoRecord> record(figure->deleteSelectedParts());
    ASSERT_TRUE(record);
    EXPECT_EQ(figure->getCurve()->getKnotVector(),
              (std::vector<double>{0, 0, 0, 0, 1, 3, 3, 3, 3}));
    EXPECT_EQ(figure->getCurve()->getControlPointCount(), 5u);
    EXPECT_TRUE(figure->partSelection.empty());
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure->getCurve()->getControlPointCount(), 6u);

    auto first = sixPointCubic();
    first->selectPart(0, true);
    std::unique_ptr<QxNurbsCurveUndoRecord> cut(first->deleteSelectedParts());
    ASSERT_TRUE(cut);
    // Deleting an end part cuts off its span. The range from 1 to 3 is kept and moved down to
    // start at 0, with both ends clamped again.
    EXPECT_EQ(first->getCurve()->getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(first->getCurve()->getControlPointCount(), 5u);
}

TEST(NurbsCurveDeleteParts, FirstPartAndAnInteriorOneTogether) {
    // After the first span is cut off the knots shift; the interior knot
    // removed must still be the one that was selected (knot 2 of 0..4).
    QxNurbsCurveFigure figure(makeTestCurve({0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, 3, wavePoints(7)),
                              nullptr);
    // Cutting off part 0 turns knots 1, 2, 3, 4 into 0, 1, 2, 3. The selected knot 2 is then found
    // at 1, and taking that one out leaves 0, 2, 3.
    figure.selectPart(0, true);
    figure.selectPart(2, true);
    std::unique_ptr<QxNurbsCurveUndoRecord> record(figure.deleteSelectedParts());
    ASSERT_TRUE(record);
    EXPECT_EQ(figure.getCurve()->getKnotVector(), (std::vector<double>{0, 0, 0, 0, 2, 3, 3, 3, 3}));
}

TEST(NurbsCurveDeleteParts, NothingToDelete) {
    auto figure = sixPointCubic();
    EXPECT_EQ(figure->deleteSelectedParts(), nullptr);
    // A closed curve of three control points keeps them.
    std::vector<double> knots;
    // A closed curve has control points + 2 * degree + 1 knots, here 3 + 4 + 1 = 8.
    for (int k = 0; k < 3 + 2 * 2 + 1; ++k)
        knots.push_back(k);
    QxNurbsCurveFigure small(makeTestCurve(knots, 2, wavePoints(3), true), nullptr);
    small.selectPart(1, true);
    EXPECT_EQ(small.deleteSelectedParts(), nullptr);
    // Four control points of an open cubic: no interior knot changes.
    QxNurbsCurveFigure four(makeTestCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, wavePoints(4)), nullptr);
    four.selectPart(1, true);
    std::unique_ptr<QxNurbsCurveUndoRecord> record(four.deleteSelectedParts());
    // Unlike the closed curve above, this one returns a record and loses its selection although
    // the knots read the same afterwards.
    ASSERT_TRUE(record);
    EXPECT_EQ(four.getCurve()->getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_TRUE(four.partSelection.empty());
}
