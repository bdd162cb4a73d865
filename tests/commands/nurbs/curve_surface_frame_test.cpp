// What the curve and surface commands share: their enable rules read only
// the visible counts, the part mode skips figures selected without parts,
// the whole-figure mode takes the only visible figure by itself, and an
// in-place change is undone shape first, attributes last, and redone.

#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "geometry/QxArc.h"
#include "tests/commands/nurbs/curve_command_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Snapshot of the four enable rules taken together, so one comparison also catches a rule that
// switched on when it should have stayed off. The field order matters: rules() and the expected
// values below fill it by position.
struct FrameRuleState {
    bool linesOrArcs;
    bool curves;
    bool surfaces;
    bool curvesOrSurfaces;
};

// EXPECT_EQ needs this to compare two snapshots. A field added to the struct must be added here
// too, or a difference in it goes unnoticed.
bool operator==(const FrameRuleState& a, const FrameRuleState& b) {
    return a.linesOrArcs == b.linesOrArcs && a.curves == b.curves && a.surfaces == b.surfaces &&
           a.curvesOrSurfaces == b.curvesOrSurfaces;
}

// Lets a failed EXPECT_EQ print the state as four digits in field order; a lone visible curve
// prints as 0101.
std::ostream& operator<<(std::ostream& out, const FrameRuleState& s) {
    return out << s.linesOrArcs << s.curves << s.surfaces << s.curvesOrSurfaces;
}

class CurveSurfaceFrameTest : public CurveCommandFixture {
protected:
    // Recounts before asking, because the rules answer from the stored counts and would otherwise
    // describe the document as it was at the previous recount.
    FrameRuleState rules() {
        document->updateFigureStatistics();
        return {onUpdateLinesOrArcsShown(*document), onUpdateCurvesShown(*document),
                onUpdateSurfacesShown(*document), onUpdateCurvesOrSurfacesShown(*document)};
    }
};

TEST_F(CurveSurfaceFrameTest, RulesFollowTheVisibleCountsOnly) {
    EXPECT_EQ(rules(), (FrameRuleState{false, false, false, false})) << "empty document";

    // Hidden figures of every accepted kind enable nothing.
    QxNurbsCurveFigure* curve = addCurve(curve_test::openCubic(2));
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(1, 1));
    auto* segment = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0}), material());
    document->addFigure(segment);
    QxPolylineFigure* polyline = addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, false);
    auto* arc = new QxArcFigure(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), material());
    document->addFigure(arc);
    // The element type is spelled out because the five pointers have different static types, from
    // which a plain braced list could not deduce a common one.
    for (QxModelFigure* figure :
         std::vector<QxModelFigure*>{curve, surface, segment, polyline, arc})
        figure->setVisible(false);
    EXPECT_EQ(rules(), (FrameRuleState{false, false, false, false})) << "only hidden figures";

    // Each kind shown alone enables its rules.
    const struct {
        QxModelFigure* figure;
        FrameRuleState expected;
    } cases[] = {
        {segment, {true, false, false, false}},
        {polyline, {true, false, false, false}},
        {arc, {true, false, false, false}},
        {curve, {false, true, false, true}},
        {surface, {false, false, true, true}},
    };
    // Each pass hides its figure again, so the next kind is judged alone. Without that, the
    // surface case would still see the curve and report 0111 instead of 0011.
    for (const auto& c : cases) {
        c.figure->setVisible(true);
        EXPECT_EQ(rules(), c.expected) << c.figure->getType();
        c.figure->setVisible(false);
    }

    // The rules read the counts of the last recount, not the list.
    curve->setVisible(true);
    // The last recount ran inside rules() while only the surface was visible, so the stored curve
    // count is still zero although the curve is now shown.
    EXPECT_FALSE(onUpdateCurvesShown(*document));
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateCurvesShown(*document));
}

TEST_F(CurveSurfaceFrameTest, PartModeSkipsAFigureSelectedWithoutParts) {
    QxNurbsCurveFigure* whole = addCurve(curve_test::openCubic(3), true);
    QxNurbsCurveFigure* parted = addCurve(curve_test::openCubic(3, 5.0));
    ASSERT_TRUE(parted->selectPart(1, true));
    // Guards the premise of the test: the first curve is selected as a whole but has no selected
    // part, which is what the part mode has to skip.
    ASSERT_FALSE(whole->arePartsSelected());

    std::vector<int> targets;
    ASSERT_TRUE(takeCurveSurfaceTargets(*document, selectedPartsRequest({12, 13}, u"折り目をつける"),
                                        33086, targets));
    // Targets are positions in the document's figure list. The skipped curve was added first and
    // holds 0, so the curve with the selected part is 1.
    EXPECT_EQ(targets, (std::vector<int>{1}));
    EXPECT_EQ(views.lastSelectionCommand, 33086);
    EXPECT_FALSE(views.lastSelectionRequest.figures);
    EXPECT_TRUE(views.lastSelectionRequest.parts);

    // Without the parted curve nothing is taken and nothing is recorded.
    parted->selectPart(1, false);
    EXPECT_FALSE(takeCurveSurfaceTargets(*document, selectedPartsRequest({12, 13}, u"折り目をつける"),
                                         33086, targets));
    EXPECT_TRUE(targets.empty());
    // Covers both calls: taking figures whose parts were already selected adds no history entry
    // either, unlike the automatic selection in the next test.
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(CurveSurfaceFrameTest, TheOnlyVisibleSurfaceIsSelectedAndTaken) {
    QxNurbsSurfaceFigure* hidden = addSurface(curve_test::bicubicSurface(1, 1));
    hidden->setVisible(false);
    // A selected figure of a kind the request does not accept. It must neither be taken nor keep
    // the visible surface from being picked. It also occupies position 1, between the hidden
    // surface at 0 and the shown one at 2.
    addCurve(curve_test::openCubic(1), true);
    QxNurbsSurfaceFigure* shown = addSurface(curve_test::bicubicSurface(2, 1));

    std::vector<int> targets;
    ASSERT_TRUE(takeCurveSurfaceTargets(*document, wholeFiguresRequest({13}, u"縦方向の反転"), 33095,
                                        targets));
    EXPECT_EQ(targets, (std::vector<int>{2}));
    EXPECT_TRUE(shown->isSelected());
    EXPECT_FALSE(hidden->isSelected());
    // Selecting a figure on the user's behalf changes the document, so it gets a history entry of
    // its own even though no edit has followed yet.
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(historyEntry(0), u"1 図形の選択");
}

TEST_F(CurveSurfaceFrameTest, BoneFiguresAloneAreRefusedWithTheMessage) {
    // The isBone flag is what makes this group a bone; the surface becomes a bone figure only
    // through its membership. It is selected as well, so the refusal cannot come from an empty
    // selection.
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    document->getGroupList().push_back(bone);
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(1, 1), true);
    bone->addMember(surface, false);

    std::vector<int> targets;
    EXPECT_FALSE(takeCurveSurfaceTargets(*document, wholeFiguresRequest({13}, u"縦方向の反転"),
                                         33095, targets));
    // Exactly one message is expected. The size is asserted first because the next line reads
    // element 0.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"ボーンに属している図形の頂点は編集できません。");
}

TEST_F(CurveSurfaceFrameTest, SurfaceChangeUndoesShapeThenAttributesAndRedoes) {
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(2, 2), true);
    // Gives the undo a part selection to bring back; with none selected, the later comparison with
    // partsBefore would prove little.
    ASSERT_TRUE(surface->selectPart(1, true));
    // Both values are copies, since the change below works on the figure's own surface and part
    // flags.
    const std::vector<Qx4DPoint> before = surface->getSurface()->getControlPoints();
    const std::vector<bool> partsBefore = surface->partSelection;

    {
        QxCommandEdit edit(*document);
        // The change goes through the edit object, which collects the undo records; commit then
        // files them as one named history entry. The inner block ends the edit before history is
        // examined.
        changeSurfaceInPlace(edit, surface, [](QxNurbsSurface& s) { s.reverseDirection(1); });
        edit.commit(u"曲面横反転");
    }
    const std::vector<Qx4DPoint> after = surface->getSurface()->getControlPoints();
    // Reversing direction 1 swaps the ends of each control point row, so comparing the first point
    // is enough to see that the callback ran.
    EXPECT_NE(after.front(), before.front());
    EXPECT_FALSE(surface->arePartsSelected()) << "the part selection is cleared";

    // The entry holds the attribute record first, so undo runs the shape
    // record first and the attributes last.
    ASSERT_EQ(historyCount(), 1);
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(document->undoHistory().record(0));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxNurbsSurfaceUndoRecord*>(entry->getRecord(0)), nullptr);
    EXPECT_NE(dynamic_cast<QxShapeBackupRecord*>(entry->getRecord(1)), nullptr);

    // One undo call must restore both the shape and the attributes, because both records sit in
    // the same compound entry.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(surface->getSurface()->getControlPoints(), before);
    EXPECT_EQ(surface->partSelection, partsBefore);
    EXPECT_TRUE(surface->isSelected());

    // Redo has to repeat the clearing of the part selection as well as the reversed shape.
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(surface->getSurface()->getControlPoints(), after);
    EXPECT_FALSE(surface->arePartsSelected());
}

TEST_F(CurveSurfaceFrameTest, CurveChangeUndoesShapeThenAttributesAndRedoes) {
    QxNurbsCurveFigure* curve = addCurve(curve_test::openCubic(3));
    ASSERT_TRUE(curve->selectPart(2, true));
    // Copies the whole curve rather than its control points alone, so the knot vector can be
    // compared after the undo too.
    const QxNurbsCurve before = *curve->getCurve();
    const std::vector<bool> partsBefore = curve->partSelection;

    {
        QxCommandEdit edit(*document);
        changeCurveInPlace(edit, curve, [](QxNurbsCurve& c) { c.reverse(); });
        edit.commit(u"曲線の反転");
    }
    EXPECT_NE(curve->getCurve()->getControlPoints(), before.getControlPoints());
    EXPECT_FALSE(curve->arePartsSelected());
    auto* entry = dynamic_cast<QxCompoundUndoRecord*>(document->undoHistory().record(0));
    ASSERT_NE(entry, nullptr);
    // Same layout as for surfaces: attributes at index 0, shape at index 1, with a curve record in
    // the first place.
    ASSERT_EQ(entry->getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxNurbsCurveUndoRecord*>(entry->getRecord(0)), nullptr);
    EXPECT_NE(dynamic_cast<QxShapeBackupRecord*>(entry->getRecord(1)), nullptr);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(curve->getCurve()->getControlPoints(), before.getControlPoints());
    EXPECT_EQ(curve->getCurve()->getKnotVector(), before.getKnotVector());
    EXPECT_EQ(curve->partSelection, partsBefore);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_NE(curve->getCurve()->getControlPoints(), before.getControlPoints());
}

} // namespace
