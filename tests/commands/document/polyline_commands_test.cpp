// Polyline assembly, division, splitting, detaching and closing, run
// headless on a document with the recording view manager and scripted
// dialogs.

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxDivideLinesForm.h"
#include "commands/document/QxPolylineCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxArc.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Builds one polyline figure from several runs of points. A run of n points gives n - 1 segments,
// and separate runs stay unconnected unless they share an end point; the caller receives a new
// figure to hand to the document.
QxPolylineFigure* polyCmdPolyline(const std::vector<std::vector<Qx3DPoint>>& strands) {
    auto shape = std::make_unique<QxPointListShape>();
    for (const std::vector<Qx3DPoint>& strand : strands) {
        // Written as i + 1 < size so that an empty run adds nothing; size - 1 would wrap for an
        // unsigned zero. A run of one point adds nothing either.
        for (std::size_t i = 0; i + 1 < strand.size(); ++i)
            shape->addSegment(Qx3DSegment(strand[i], strand[i + 1]), nullptr);
    }
    auto* figure = new QxPolylineFigure();
    figure->setShape(shape.release());
    return figure;
}

// The segments of a polyline figure as (start, end) pairs, in order.
std::vector<Qx3DSegment> polyCmdSegments(const QxModelFigure* figure) {
    // Copies the segments out, so the result stays usable after an undo changes the figure. The
    // cast is unchecked: the figure must be a polyline, which callers ensure by building it or by
    // testing its type.
    std::vector<Qx3DSegment> out;
    const QxPointList* list = static_cast<const QxPolylineFigure*>(figure)->getPointList();
    for (int i = 0; i < list->getSegmentCount(); ++i)
        out.push_back(list->getSegment(i).segment);
    return out;
}

} // namespace

// Runs the commands on the fixture's document, with helpers that add figures in a chosen selection
// state and count history entries.
class PolylineCommandsTest : public CommandFixture {
protected:
    // The divide form keeps its last accepted count beyond the life of one form, so it is cleared
    // here to keep one test's count out of the next.
    ~PolylineCommandsTest() override { QxDivideLinesForm::resetRemembered(); }

    // Figures are selected by default because most of these commands work on the selection. The
    // pointer is returned for later checks and is not the caller's to delete.
    QxModelFigure* add(QxModelFigure* figure, bool selected = true) {
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    // Uses at(), so a wrong index throws instead of reading outside the list.
    QxModelFigure* figure(std::size_t i) const { return document->getFigureList().at(i); }
    std::size_t figureCount() const { return document->getFigureList().size(); }
    std::size_t entryCount() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

// The segments run a to b and c to b, so they meet end against end. One has to be turned round
// before the two can follow each other, and the shared point b must count once: two segments,
// three vertices.
TEST_F(PolylineCommandsTest, MakePolylineTurnsHeadToHeadSegmentsIntoOneRun) {
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(1, 2, 0);
    add(new QxLineSegmentFigure(Qx3DSegment(a, b)));
    add(new QxLineSegmentFigure(Qx3DSegment(c, b)));

    onMakePolyline(*document);

    ASSERT_EQ(figureCount(), 1u);
    ASSERT_EQ(figure(0)->getType(), kFigurePolyline);
    EXPECT_TRUE(figure(0)->isSelected());
    const auto* polyline = static_cast<const QxPolylineFigure*>(figure(0));
    EXPECT_EQ(polyline->getMaterial(), document->getMaterialList().front());
    const std::vector<Qx3DSegment> segments = polyCmdSegments(figure(0));
    ASSERT_EQ(segments.size(), 2u);
    // Compared exactly, not within a tolerance: the joined segments must carry the same point.
    EXPECT_TRUE(segments[0].getEnd() == segments[1].getStart());
    EXPECT_EQ(polyline->getVertexCount(), 3);
    EXPECT_EQ(historyEntry(0), u"1 ポリラインの作成");

    // Undo must restore both source segments, not merely remove the polyline.
    document->undoLastEdit();
    ASSERT_EQ(figureCount(), 2u);
    EXPECT_EQ(figure(0)->getType(), kFigureLineSegment);
    EXPECT_EQ(figure(1)->getType(), kFigureLineSegment);
}

// Equal radii of 0.5 and 0.5 carry over to the result; 0.5 and 1.0 disagree, so the result falls
// back to 0.
TEST_F(PolylineCommandsTest, MakePolylineKeepsACommonRadiusOnly) {
    struct Case {
        float segmentRadius;
        float polylineRadius;
        float expected;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 0.5f}, Case{0.5f, 1.0f, 0.0f}}) {
        // The polyline from the previous round stays in the document and must be deselected, or
        // the next run would take it in as well.
        for (QxModelFigure* old : document->getFigureList())
            old->select(false);
        auto* segment = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0}));
        segment->setRadius(c.segmentRadius);
        add(segment);
        // Starts at (1, 0, 0), where the segment ends, so everything joins into one run of 1 + 2 =
        // 3 segments.
        auto* polyline = polyCmdPolyline({{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}});
        polyline->setRadius(c.polylineRadius);
        add(polyline);

        onMakePolyline(*document);

        auto* made = static_cast<QxPolylineFigure*>(document->getFigureList().back());
        EXPECT_FLOAT_EQ(made->getRadius(), c.expected) << c.polylineRadius;
        EXPECT_EQ(made->getSegmentCount(), 3);
    }
}

// The two sources name different groups, so there is no single group for the result to inherit.
TEST_F(PolylineCommandsTest, MakePolylineFromTwoGroupsBelongsToNone) {
    auto* first = new QxGroupNode(u"G1", 0);
    auto* second = new QxGroupNode(u"G2", 0);
    document->getGroupList().push_back(first);
    document->getGroupList().push_back(second);
    QxModelFigure* a = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
    QxModelFigure* b = add(new QxLineSegmentFigure(Qx3DSegment({1, 0, 0}, {1, 1, 0})));
    ASSERT_TRUE(first->addMember(a, false));
    ASSERT_TRUE(second->addMember(b, false));

    onMakePolyline(*document);

    ASSERT_EQ(figureCount(), 1u);
    EXPECT_EQ(figure(0)->getGroup(), nullptr);
}

// Counterpart of the previous case: when the sources agree on their group, the result keeps it.
TEST_F(PolylineCommandsTest, MakePolylineFromOneGroupStaysInIt) {
    auto* group = new QxGroupNode(u"G", 0);
    document->getGroupList().push_back(group);
    QxModelFigure* a = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
    QxModelFigure* b = add(new QxLineSegmentFigure(Qx3DSegment({1, 0, 0}, {1, 1, 0})));
    ASSERT_TRUE(group->addMember(a, false));
    ASSERT_TRUE(group->addMember(b, false));

    onMakePolyline(*document);

    ASSERT_EQ(figureCount(), 1u);
    EXPECT_EQ(figure(0)->getGroup(), group);
}

TEST_F(PolylineCommandsTest, MakePolylineDividesArcsByTheDivisionAngle) {
    // The division angle is set in degrees while the arc takes its sweep in radians, hence the
    // conversion on the next line.
    getApplicationOptions().arcDivAngle = 10;
    const double sweep = 95.0 * std::numbers::pi / 180.0;
    add(new QxArcFigure(QxArc({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, sweep), nullptr));

    onMakePolyline(*document);

    ASSERT_EQ(figureCount(), 1u);
    const std::vector<Qx3DSegment> segments = polyCmdSegments(figure(0));
    // 95 / 10 = 9.5 is rounded up to 10 pieces, so no piece spans more than the chosen angle.
    ASSERT_EQ(segments.size(), 10u);
    // The arc is centred on the origin with radius 2, so every division point has to lie at that
    // distance.
    for (const Qx3DSegment& s : segments)
        EXPECT_NEAR(s.getEnd().length(), 2.0, 1e-9);
    // The last point must be the true end at 95 degrees; ten full steps of 10 degrees would
    // overshoot to 100.
    document_test::expectPoint(segments.back().getEnd(), 2 * std::cos(sweep), 2 * std::sin(sweep),
                               0, 1e-9);
}

TEST_F(PolylineCommandsTest, MakePolylineStepsThroughEveryCurveSpan) {
    // Cubic, three spans of non-zero length.
    std::vector<Qx4DPoint> points{{0, 0, 0, 1}, {1, 2, 0, 1}, {2, -1, 0, 1},
                                  {3, 2, 0, 1}, {4, 0, 0, 1}, {5, 1, 0, 1}};
    // Six control points and degree 3 need 6 + 3 + 1 = 10 knots. The repeated knots at both ends
    // form spans of zero length, which leaves 0 to 1, 1 to 2 and 2 to 3.
    auto* curve =
        new QxNurbsCurve({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3, std::move(points), false);
    auto* figure = new QxNurbsCurveFigure(curve, nullptr);
    // Steps per span, so three spans give 3 * 10 = 30 segments; the empty spans must add none.
    figure->drawPrecision = 10;
    add(figure);

    onMakePolyline(*document);

    ASSERT_EQ(figureCount(), 1u);
    // The local variable figure hides the fixture's method of that name, hence this->.
    EXPECT_EQ(polyCmdSegments(this->figure(0)).size(), 30u);
}

// Three pieces of a segment from x = 0 to x = 3 run 0 to 1, 1 to 2 and 2 to 3. They replace the
// original as separate, selected segments in order along the line.
TEST_F(PolylineCommandsTest, DivideLinesCutsASegmentIntoEqualPieces) {
    add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {3, 0, 0})));
    ScriptedFormDialog<QxDivideLinesForm> dialog([](QxDivideLinesForm& form) {
        form.divisionCount = 3;
        // Goes through the form's own acceptance, as a confirmed dialog would, so the count passes
        // the form's limits first.
        return form.accept();
    });

    onDivideLines(*document);

    ASSERT_EQ(figureCount(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto* piece = static_cast<const QxLineSegmentFigure*>(figure(k));
        ASSERT_EQ(piece->getType(), kFigureLineSegment);
        EXPECT_TRUE(piece->isSelected());
        document_test::expectPoint(piece->getSegment().getStart(), double(k), 0, 0);
        document_test::expectPoint(piece->getSegment().getEnd(), double(k + 1), 0, 0);
    }
    EXPECT_EQ(historyEntry(0), u"1 線分の分割");
    // One undo removes all three pieces and brings back the full length.
    document->undoLastEdit();
    ASSERT_EQ(figureCount(), 1u);
    document_test::expectPoint(
        static_cast<const QxLineSegmentFigure*>(figure(0))->getSegment().getEnd(), 3, 0, 0);
}

// With a count of 4 each kind is divided in its own way: the arc becomes four figures, while the
// curve and the polyline stay single figures and gain knots or segments.
TEST_F(PolylineCommandsTest, DivideLinesSplitsArcsCurvesAndPolylines) {
    add(new QxArcFigure(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, std::numbers::pi / 2), nullptr));
    // Degree 1 with three control points: two straight spans that meet in a corner at parameter 1.
    std::vector<Qx4DPoint> points{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 1}};
    add(new QxNurbsCurveFigure(new QxNurbsCurve({0, 0, 1, 2, 2}, 1, std::move(points), false),
                               nullptr));
    add(polyCmdPolyline({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}}));
    ScriptedFormDialog<QxDivideLinesForm> dialog([](QxDivideLinesForm& form) {
        form.divisionCount = 4;
        return form.accept();
    });

    onDivideLines(*document);

    // Four arcs, one curve, one polyline.
    ASSERT_EQ(figureCount(), 6u);
    // A quarter turn in four parts gives pi / 8 each, so piece k starts at angle k * pi / 8 on the
    // unit circle.
    for (std::size_t k = 0; k < 4; ++k) {
        const QxArc* arc = static_cast<const QxArcFigure*>(figure(k))->getArc();
        EXPECT_NEAR(arc->getAngle(), std::numbers::pi / 8, 1e-12);
        document_test::expectPoint(arc->getStartVector(), std::cos(k * std::numbers::pi / 8),
                                   std::sin(k * std::numbers::pi / 8), 0, 1e-12);
    }
    const QxNurbsCurve* curve = static_cast<const QxNurbsCurveFigure*>(figure(4))->getCurve();
    // Two spans, three new knots in each.
    EXPECT_EQ(curve->getKnotCount(), 5u + 6u);
    // The corner at parameter 1 must still be (1, 1, 0): adding knots divides the curve without
    // changing its shape.
    Qx3DPoint middle;
    curve->getPosition3D(1.0, middle);
    document_test::expectPoint(middle, 1, 1, 0, 1e-12);
    // Two segments cut into four each make 8; the count applies to each segment, not to the
    // polyline as a whole.
    EXPECT_EQ(static_cast<const QxPolylineFigure*>(figure(5))->getSegmentCount(), 8);
}

// Counts are held between 2 and 10000. The command and the form both enforce the upper limit, so
// each is tested apart from the other.
TEST_F(PolylineCommandsTest, DivideLinesCapsTheCountAndRaisesSmallOnes) {
    struct Case {
        unsigned typed;
        int segments;
    };
    for (const Case& c : {Case{100000000u, 10000}, Case{0u, 2}, Case{1u, 2}}) {
        // Earlier results are deselected so that each round divides only its own new segment.
        for (QxModelFigure* old : document->getFigureList())
            old->select(false);
        add(polyCmdPolyline({{{0, 0, 0}, {1000, 0, 0}}}));
        // The count arrives as typed, the form not consulted.
        ScriptedFormDialog<QxDivideLinesForm> dialog([&c](QxDivideLinesForm& form) {
            form.divisionCount = c.typed;
            // Returning true without calling accept() skips the form's limits, so the clamping
            // seen below is the command's own.
            return true;
        });
        onDivideLines(*document);
        EXPECT_EQ(static_cast<QxPolylineFigure*>(document->getFigureList().back())->getSegmentCount(),
                  c.segments)
            << c.typed;
    }
    QxDivideLinesForm form;
    form.divisionCount = 100000000u;
    // Accepting caps the value inside the form and also remembers it, which is why a newly built
    // form starts with 10000.
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.divisionCount, 10000u);
    EXPECT_EQ(QxDivideLinesForm().divisionCount, 10000u);
}

// The single run proves the dialog was reached; after a refusal neither the figures nor the
// history may change.
TEST_F(PolylineCommandsTest, DivideLinesCancelledChangesNothing) {
    add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {3, 0, 0})));
    ScriptedFormDialog<QxDivideLinesForm> dialog([](QxDivideLinesForm&) { return false; });
    onDivideLines(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(entryCount(), 0u);
}

TEST_F(PolylineCommandsTest, DivideLinesRefusesFiguresOfBones) {
    auto* bone = new QxGroupNode(u"J", 1);
    // This flag, not mere group membership, is what makes the command refuse the segment.
    bone->isBone = true;
    document->getGroupList().push_back(bone);
    QxModelFigure* segment = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {3, 0, 0})));
    ASSERT_TRUE(bone->addMember(segment, false));
    // The script would accept, so zero runs show that the refusal comes before the dialog opens.
    ScriptedFormDialog<QxDivideLinesForm> dialog([](QxDivideLinesForm&) { return true; });

    onDivideLines(*document);

    EXPECT_EQ(dialog.runs, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"ボーンに属している図形の頂点は編集できません。");
    EXPECT_EQ(figureCount(), 1u);
}

// All segments form one strand, so there is nothing to split. The user gets a message, no history
// entry is made, and the drawing lock is back at 0.
TEST_F(PolylineCommandsTest, SplitByConnectionReportsOneStrandUnsplit) {
    add(polyCmdPolyline({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}));
    onSplitPolylineByConnection(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"すべての線分がつながっており、分割されませんでした。");
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(entryCount(), 0u);
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(PolylineCommandsTest, SplitByConnectionMakesOnePolylinePerStrand) {
    // Three strands of one, two and three segments, so each new polyline can be recognised by its
    // segment count. The last strand returns to its start and must stay closed after the split.
    add(polyCmdPolyline({{{0, 0, 0}, {1, 0, 0}},
                         {{0, 5, 0}, {1, 5, 0}, {1, 6, 0}},
                         {{9, 9, 0}, {10, 9, 0}, {10, 10, 0}, {9, 9, 0}}}));
    // Already a single strand, so it is passed over. Once the first polyline is removed it moves
    // from index 1 to index 0, ahead of the new figures.
    add(polyCmdPolyline({{{20, 0, 0}, {21, 0, 0}}}));

    onSplitPolylineByConnection(*document);

    // The unsplit polyline stays at 0; three new ones.
    ASSERT_EQ(figureCount(), 4u);
    EXPECT_EQ(static_cast<QxPolylineFigure*>(figure(1))->getSegmentCount(), 1);
    EXPECT_EQ(static_cast<QxPolylineFigure*>(figure(2))->getSegmentCount(), 2);
    EXPECT_EQ(static_cast<QxPolylineFigure*>(figure(3))->getSegmentCount(), 3);
    EXPECT_TRUE(static_cast<QxPolylineFigure*>(figure(3))->getPointList()->isClosed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The message counts the unsplit polyline too: three new ones and the one left as it was make
    // 4.
    EXPECT_EQ(prompts.messages[0], u"4個のポリラインに分割されました。");
    EXPECT_EQ(historyEntry(0), u"1 連結ごとに分割");
    document->undoLastEdit();
    EXPECT_EQ(figureCount(), 2u);
}

// Covers both outcomes in one run: a polyline with some segments selected loses them to a new
// figure, and one with every segment selected stays whole.
TEST_F(PolylineCommandsTest, DetachMovesSelectedSegmentsOrLeavesAFullSelection) {
    auto* partly = polyCmdPolyline({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}});
    // The figure itself is not selected; the command has to go by the selection of single
    // segments.
    add(partly, false);
    // Index 2 is the last of three segments, from (2, 0, 0) to (3, 0, 0), so the detached piece
    // must start at x = 2.
    ASSERT_TRUE(partly->setSegmentSelected(2, true));
    auto* fully = polyCmdPolyline({{{0, 5, 0}, {1, 5, 0}, {2, 5, 0}}});
    add(fully, false);
    ASSERT_TRUE(fully->setSegmentSelected(0, true));
    ASSERT_TRUE(fully->setSegmentSelected(1, true));

    onDetachPolylinePart(*document);

    ASSERT_EQ(figureCount(), 3u);
    EXPECT_EQ(partly->getSegmentCount(), 2);
    EXPECT_EQ(fully->getSegmentCount(), 2);
    auto* detached = static_cast<QxPolylineFigure*>(figure(2));
    EXPECT_TRUE(detached->isSelected());
    ASSERT_EQ(detached->getSegmentCount(), 1);
    document_test::expectPoint(detached->getPointList()->getSegment(0).segment.getStart(), 2, 0, 0);
    EXPECT_EQ(historyEntry(0), u"1 ポリラインの部分の切り離し");

    // The old polyline is edited in place and restored in place, so the pointers taken before the
    // command still serve after the undo.
    document->undoLastEdit();
    EXPECT_EQ(figureCount(), 2u);
    EXPECT_EQ(partly->getSegmentCount(), 3);
}

// Splitting and closing leave the history empty when they change nothing; detaching behaves
// differently and adds an entry even though the figure keeps both segments.
TEST_F(PolylineCommandsTest, DetachWithEverySegmentSelectedStillRecordsAnEntry) {
    auto* fully = polyCmdPolyline({{{0, 5, 0}, {1, 5, 0}, {2, 5, 0}}});
    add(fully, false);
    ASSERT_TRUE(fully->setSegmentSelected(0, true));
    ASSERT_TRUE(fully->setSegmentSelected(1, true));
    onDetachPolylinePart(*document);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(fully->getSegmentCount(), 2);
    EXPECT_EQ(entryCount(), 1u);
}

TEST_F(PolylineCommandsTest, CloseJoinsEachEndToTheNearestFreeStart) {
    // With a single strand the only free start is its own, so the added segment runs from (1, 0,
    // 0) back to (0, 0, 0).
    auto* single = polyCmdPolyline({{{0, 0, 0}, {1, 0, 0}}});
    add(single);
    // Two strands: A->B and C->D; B joins the nearer start C, D joins A.
    auto* pair = polyCmdPolyline({{{0, 5, 0}, {4, 5, 0}}, {{5, 6, 0}, {0, 7, 0}}});
    add(pair);

    onClosePolylines(*document);

    const std::vector<Qx3DSegment> closed = polyCmdSegments(single);
    ASSERT_EQ(closed.size(), 2u);
    document_test::expectPoint(closed[1].getStart(), 1, 0, 0);
    document_test::expectPoint(closed[1].getEnd(), 0, 0, 0);
    EXPECT_TRUE(single->getPointList()->isClosed());
    const std::vector<Qx3DSegment> joined = polyCmdSegments(pair);
    ASSERT_EQ(joined.size(), 4u);
    EXPECT_TRUE(pair->getPointList()->isClosed());
    EXPECT_EQ(historyEntry(0), u"1 ポリラインを閉じる");
    EXPECT_TRUE(prompts.messages.empty());

    // Both polylines were closed under one history entry, so a single undo opens both again.
    document->undoLastEdit();
    EXPECT_EQ(single->getSegmentCount(), 1);
    EXPECT_EQ(pair->getSegmentCount(), 2);
}

TEST_F(PolylineCommandsTest, CloseReportsWhenNothingIsOpen) {
    // The last point repeats the first, so this polyline is already closed and the command has
    // nothing to do.
    add(polyCmdPolyline({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}}));
    onClosePolylines(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"開いたポリラインがありませんでした。");
    EXPECT_EQ(entryCount(), 0u);
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(PolylineCommandsTest, EnableRulesFollowTheVisibleCounts) {
    // The first flag is the answer expected from the polyline rule, the second from the rule for
    // any kind of line; making a polyline must follow the second.
    struct Case {
        int type;
        bool polylines;
        bool lines;
    };
    const Case cases[] = {{kFigurePolyline, true, true},
                          {kFigureLineSegment, false, true},
                          {kFigureNurbsCurve, false, true},
                          {kFigureArc, false, true},
                          {kFigurePoint, false, false}};
    for (const Case& c : cases) {
        // Earlier figures are hidden, not removed, so every round also checks that hidden figures
        // are left out of the counts.
        for (QxModelFigure* old : document->getFigureList())
            old->setVisible(false);
        QxModelFigure* shown = nullptr;
        switch (c.type) {
        case kFigurePolyline: shown = polyCmdPolyline({{{0, 0, 0}, {1, 0, 0}}}); break;
        case kFigureLineSegment:
            shown = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0}));
            break;
        // The braces give the control points their own scope; without them the later case labels
        // would jump past an initialised variable.
        case kFigureNurbsCurve: {
            std::vector<Qx4DPoint> points{{0, 0, 0, 1}, {1, 1, 0, 1}};
            shown = new QxNurbsCurveFigure(new QxNurbsCurve({0, 0, 1, 1}, 1, std::move(points), false),
                                           nullptr);
            break;
        }
        case kFigureArc:
            shown = new QxArcFigure(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), nullptr);
            break;
        // The kFigurePoint case lands here and uses an empty polyline, hidden below, so neither
        // rule may find anything to enable it.
        default: shown = polyCmdPolyline({}); break;
        }
        if (c.type == kFigurePoint) {
            // A hidden polyline enables nothing.
            shown->setVisible(false);
        }
        document->addFigure(shown);
        // The counts are refreshed only after visibility is set and the figure is added, so the
        // rules see the state of this round.
        document->updateFigureStatistics();
        EXPECT_EQ(onUpdatePolylinesShown(*document), c.polylines) << c.type;
        EXPECT_EQ(onUpdateLinesShown(*document), c.lines) << c.type;
        EXPECT_EQ(onUpdateMakePolyline(*document), c.lines) << c.type;
    }
}
