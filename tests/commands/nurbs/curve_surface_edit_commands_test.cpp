// The commands that build surfaces from curves, join, detach, gather,
// make boundary curves, extrude edges and offset control nets, run on a
// real document with the recording view manager and scripted dialogs.

#include "commands/nurbs/QxBoundaryCurvesCommand.h"
#include "commands/nurbs/QxControlPointOffsetCommands.h"
#include "commands/nurbs/QxDetachCommand.h"
#include "commands/nurbs/QxExtrudeSurfaceEdgeCommand.h"
#include "commands/nurbs/QxGatherCommand.h"
#include "commands/nurbs/QxJoinSurfacesCommand.h"
#include "commands/nurbs/QxSurfaceEdgeExtrudeHook.h"
#include "commands/nurbs/QxSurfaceFromCurvesCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexture.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/commands/nurbs/nurbs_edit_test_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace net = nurbs_edit_test;

// Fixture for the commands that take curves and surfaces. The helpers put copies of kernel shapes
// into the document and read figures, messages and history back, so that each test can set up
// shapes, select figures or parts, run one command and look at the result. Groups and textures
// that a test keeps on its stack must outlive the figures using them, so those tests clear the
// document first.
class CurveSurfaceEditCommandTest : public CommandFixture {
protected:
    // The figure gets its own copy of the curve, so one shape can serve several figures. Curves
    // are selected by default because most commands on them work on whole selected figures.
    QxNurbsCurveFigure* addCurve(const QxNurbsCurve& curve, bool selected = true) {
        auto* figure = new QxNurbsCurveFigure(new QxNurbsCurve(curve), nullptr);
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    // Surfaces start unselected by default, since many of the tests select parts of them, such as
    // an edge, and not the whole figure.
    QxNurbsSurfaceFigure* addSurface(const QxNurbsSurface& surface, bool selected = false) {
        auto* figure = new QxNurbsSurfaceFigure();
        figure->setShape(new QxNurbsSurface(surface));
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    std::size_t figureCount() const { return document->getFigureList().size(); }
    int historySize() const { return document->undoHistory().count(); }
    // at throws on an index past the end, so a wrong figure count shows up as a failed test and
    // not as a stray read.
    QxModelFigure* figureAt(std::size_t k) const { return document->getFigureList().at(k); }
    // Null when the figure at k is of another kind, which lets a test check the type and fetch the
    // figure together.
    QxNurbsSurfaceFigure* surfaceAt(std::size_t k) const {
        return dynamic_cast<QxNurbsSurfaceFigure*>(figureAt(k));
    }
    QxNurbsCurveFigure* curveAt(std::size_t k) const {
        return dynamic_cast<QxNurbsCurveFigure*>(figureAt(k));
    }
    // Comparing with a one-element list checks the text and also that exactly one message was
    // shown.
    std::vector<std::u16string> messages(const std::u16string& text) const { return {text}; }
    // The name of history entry i, without the number the history box
    // puts in front.
    std::u16string entryName(std::size_t i) const {
        const std::u16string entry = historyEntry(i);
        // Cuts at the first space only: "1 曲面の連結" becomes "曲面の連結". A name that itself starts with
        // a digit, like the one for ruled surfaces, stays whole, and an entry without a space is
        // returned as it is.
        const std::size_t space = entry.find(u' ');
        return space == std::u16string::npos ? entry : entry.substr(space + 1);
    }
};

// ---- surfaces from curves --------------------------------------------------------

TEST_F(CurveSurfaceEditCommandTest, RuledSurfaceIsAddedBesideTheCurves) {
    // Two straight cubics of one span each, at y = 0 and y = 2.
    QxNurbsCurveFigure* a = addCurve(net::openCurve(net::along({0, 0, 0}, {3, 0, 0}, 4), 3));
    QxNurbsCurveFigure* b = addCurve(net::openCurve(net::along({0, 2, 0}, {3, 2, 0}, 4), 3));
    QxGroupNode group(u"グループ", 0);
    group.addMember(a, false);
    group.addMember(b, false);
    onMakeSurfaceBetweenCurves(*document);
    ASSERT_EQ(figureCount(), 3u);
    QxNurbsSurfaceFigure* surface = surfaceAt(2);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->isSelected());
    // The surface takes over the group of its curves, which both belong to the same one.
    EXPECT_EQ(surface->getGroup(), &group);
    // Direction 2 runs from curve to curve and has four control points, although only two curves
    // bound it.
    EXPECT_EQ(surface->getSurface()->getControlPointCount(2), 4);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(entryName(0), u"2つの曲線の間に曲面を作成");
    EXPECT_EQ(views.lastSelectionCommand, 33100);
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figureCount(), 2u);
    // The group lives on the stack and dies before the fixture's document. Clearing first keeps
    // the figures from pointing to a group that is gone.
    document->clearDocument(); // before the group goes
}

TEST_F(CurveSurfaceEditCommandTest, RuledSurfaceTakesTheHighestDegreeOfTheSelection) {
    // Degrees 3, 1 and 5, each with degree + 1 points. The last and highest decides, so the lower
    // ones have to be raised to 5 first. The three curves together still give a single surface.
    addCurve(net::openCurve(net::along({0, 0, 0}, {3, 0, 0}, 4), 3));
    addCurve(net::openCurve(net::along({0, 2, 0}, {3, 2, 0}, 2), 1));
    addCurve(net::openCurve(net::along({0, 5, 0}, {3, 5, 0}, 6), 5));
    onMakeSurfaceBetweenCurves(*document);
    ASSERT_EQ(figureCount(), 4u);
    EXPECT_EQ(surfaceAt(3)->getSurface()->getDegree(1), 5);
}

TEST_F(CurveSurfaceEditCommandTest, RuledSurfaceNeedsTwoCurves) {
    addCurve(net::openCurve(net::along({0, 0, 0}, {3, 0, 0}, 4), 3));
    // One curve is silently ignored: no message, no entry and no figure.
    onMakeSurfaceBetweenCurves(*document);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(historySize(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CurveSurfaceEditCommandTest, CurvesOfABoneAreRuledLikeOthers) {
    QxNurbsCurveFigure* a = addCurve(net::openCurve(net::along({0, 0, 0}, {3, 0, 0}, 4), 3));
    addCurve(net::openCurve(net::along({0, 2, 0}, {3, 2, 0}, 4), 3));
    QxGroupNode bone(u"関節1", 1);
    // Making a new surface does not move the curve, so membership in a bone is no obstacle here,
    // unlike in the commands that edit vertices.
    bone.isBone = true;
    bone.addMember(a, false);
    onMakeSurfaceBetweenCurves(*document);
    EXPECT_EQ(figureCount(), 3u);
    EXPECT_TRUE(prompts.messages.empty());
    document->clearDocument();
}

TEST_F(CurveSurfaceEditCommandTest, FourCurvesIgnoreAClosedOneAndRefuseGaps) {
    const std::u16string refusal =
        u"この操作は、閉じていない，互いにつながっている4つの曲線を選択してから行って下さい。";
    // The sides come in mixed order, with a circle between them, and the top runs from x = 2 back
    // to 0. The command has to drop the circle and find the ring of four by their ends, whichever
    // way each side points.
    addCurve(net::openCurve(net::along({0, 0, 0}, {2, 0, 0}, 3), 2));
    addCurve(net::circle(5));
    addCurve(net::openCurve(net::along({2, 2, 0}, {0, 2, 0}, 3), 2));
    addCurve(net::openCurve(net::along({0, 0, 0}, {0, 2, 0}, 2), 1));
    QxNurbsCurveFigure* right = addCurve(net::openCurve(net::along({2, 0, 0}, {2, 2, 0}, 4), 3));
    onMakeSurfaceInsideFourCurves(*document);
    ASSERT_EQ(figureCount(), 6u);
    const QxNurbsSurface* patch = surfaceAt(5)->getSurface();
    // Opposite sides share the higher of their degrees: 2 for bottom and top, and 3 from the left
    // side of degree 1 and the right one of degree 3.
    EXPECT_EQ(patch->getDegree(1), 2);
    EXPECT_EQ(patch->getDegree(2), 3);
    EXPECT_FALSE(surfaceAt(5)->isSelected());
    EXPECT_EQ(entryName(0), u"4つの曲線の内部に曲面を作成");
    EXPECT_TRUE(prompts.messages.empty());

    // The right side moved away: no side closes the quadrilateral.
    right->getCurve()->setControlPoint3D(0, {2, 0, 1e-6});
    surfaceAt(5)->select(false);
    onMakeSurfaceInsideFourCurves(*document);
    EXPECT_EQ(prompts.messages, messages(refusal));
    EXPECT_EQ(figureCount(), 6u);
    EXPECT_EQ(historySize(), 1);
}

// ---- join surfaces -----------------------------------------------------------------

TEST_F(CurveSurfaceEditCommandTest, JoinReplacesBothSurfacesInOneStep) {
    // The patches cover x = 0 to 3 and x = 3 to 6, so they share the edge at x = 3.
    QxNurbsSurfaceFigure* a = addSurface(net::flatPatch(4, 4, 3, 3, 0));
    QxNurbsSurfaceFigure* b = addSurface(net::flatPatch(4, 4, 3, 3, 3));
    // The two precisions differ so that the test can tell which one the joined surface keeps: 9,
    // not 5.
    a->drawPrecision = 5;
    b->drawPrecision = 9;
    // Parts count the lines of constant u first and then those of constant v. The last u line is
    // getPartCountU() - 1 and the first v line is getPartCountU().
    ASSERT_TRUE(a->selectPart(a->getPartCountU() - 1, true)); // u end
    ASSERT_TRUE(b->selectPart(0, true));                       // u start
    onJoinSurfaces(*document);
    ASSERT_EQ(figureCount(), 1u);
    QxNurbsSurfaceFigure* joined = surfaceAt(0);
    ASSERT_NE(joined, nullptr);
    // The shared edge is stored once: 4 + 4 - 1 = 7 points in u.
    EXPECT_EQ(joined->getSurface()->getControlPointCount(1), 7);
    EXPECT_EQ(joined->drawPrecision, 9);
    EXPECT_FALSE(joined->isSelected());
    EXPECT_EQ(entryName(0), u"曲面の連結");
    ASSERT_TRUE(document->undoLastEdit());
    // Undo must return the same two objects in their old order, because later history steps refer
    // to the figures themselves.
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{a, b}));
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(figureCount(), 1u);
}

TEST_F(CurveSurfaceEditCommandTest, JoinRefusals) {
    const std::u16string edges = u"この操作は、2つの曲面の端を部分選択してから行ってください。";
    const std::u16string bones = u"ボーンに属している図形の頂点は編集できません。";
    // A tube's rim (a closed loop) and a flat patch's edge (not one).
    QxNurbsSurfaceFigure* tube = addSurface(net::cylinder(1, 1));
    QxNurbsSurfaceFigure* flat = addSurface(net::flatPatch(4, 4, 3, 3, 3));
    // The part just after the last u line is the first v line, here the tube's lower rim. A closed
    // rim has no ends to match with those of the flat edge.
    ASSERT_TRUE(tube->selectPart(tube->getPartCountU(), true)); // v start rim
    ASSERT_TRUE(flat->selectPart(0, true));
    onJoinSurfaces(*document);
    EXPECT_EQ(prompts.messages, messages(edges));
    EXPECT_EQ(figureCount(), 2u);

    // A bone surface and one other.
    prompts.messages.clear();
    document->clearDocument();
    QxNurbsSurfaceFigure* boneSurface = addSurface(net::flatPatch(4, 4, 3, 3, 0));
    QxNurbsSurfaceFigure* other = addSurface(net::flatPatch(4, 4, 3, 3, 3));
    ASSERT_TRUE(boneSurface->selectPart(boneSurface->getPartCountU() - 1, true));
    ASSERT_TRUE(other->selectPart(0, true));
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    bone.addMember(boneSurface, false);
    // The edges would fit together here, so the bone is the only reason to refuse, and it has its
    // own message.
    onJoinSurfaces(*document);
    EXPECT_EQ(prompts.messages, messages(bones));
    EXPECT_EQ(figureCount(), 2u);
    EXPECT_EQ(historySize(), 0);
    document->clearDocument();
}

TEST_F(CurveSurfaceEditCommandTest, JoinWhoseKnotsDoNotFitChangesNothing) {
    // Two control points of degree 3 in v: no knots to unify with the other
    // surface's four rows, so the joined knots cannot fit.
    const QxNurbsSurface thin(net::clampedKnots(4, 3), {0, 0, 0, 1, 1, 1}, 4, 2,
                              net::weighted({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                             {0, 3, 0}, {1, 3, 0}, {2, 3, 0}, {3, 3, 0}}),
                              3, 3, false, false);
    // The two edges are selected as in a normal join, so the command gets past its checks on the
    // selection and fails only while joining.
    QxNurbsSurfaceFigure* a = addSurface(thin);
    QxNurbsSurfaceFigure* b = addSurface(net::flatPatch(4, 4, 3, 3, 3));
    ASSERT_TRUE(a->selectPart(a->getPartCountU() - 1, true));
    ASSERT_TRUE(b->selectPart(0, true));
    onJoinSurfaces(*document);
    // Both surfaces must still be in the list, so the join has to be known to work before the
    // sources are removed. The failure gives no message, and the lock on drawing is released all
    // the same.
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{a, b}));
    EXPECT_EQ(historySize(), 0);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(views.lockDepth, 0);
}

// ---- detach -----------------------------------------------------------------------

TEST_F(CurveSurfaceEditCommandTest, DetachCutsACurveIntoItsPieces) {
    QxNurbsCurveFigure* curve =
        addCurve(net::openCurve(net::along({0, 0, 0}, {6, 0, 0}, 7), 3), false);
    // Values unlike the defaults, so the checks below show that each piece takes them from the
    // source.
    curve->radius = 0.5f;
    curve->drawPrecision = 7;
    QxGroupNode group(u"グループ", 0);
    group.addMember(curve, false);
    // 7 points of degree 3 give the separators 0 to 4, of which 1, 2 and 3 are inner ones. Cutting
    // at 1 and 3 leaves three pieces, the middle one two spans long.
    ASSERT_TRUE(curve->selectPart(1, true));
    ASSERT_TRUE(curve->selectPart(3, true));
    onDetachCurvesAndSurfaces(*document);
    ASSERT_EQ(figureCount(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const QxNurbsCurveFigure* piece = curveAt(k);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getGroup(), &group);
        EXPECT_EQ(piece->radius, 0.5f);
        EXPECT_EQ(piece->drawPrecision, 7);
        EXPECT_FALSE(piece->isSelected());
    }
    EXPECT_EQ(entryName(0), u"切り離す");
    ASSERT_TRUE(document->undoLastEdit());
    // The original object returns, not a curve put together from the pieces.
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{curve}));
    document->clearDocument();
}

TEST_F(CurveSurfaceEditCommandTest, DetachAtTheEndsOnlyRecordsAnEntry) {
    QxNurbsCurveFigure* curve =
        addCurve(net::openCurve(net::along({0, 0, 0}, {6, 0, 0}, 7), 3), false);
    // Parts 0 and 4 are the two open ends, where nothing can be cut off. The figure stays the same
    // object, yet the command still records its entry.
    ASSERT_TRUE(curve->selectPart(0, true));
    ASSERT_TRUE(curve->selectPart(4, true));
    onDetachCurvesAndSurfaces(*document);
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{curve}));
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(entryName(0), u"切り離す");
}

TEST_F(CurveSurfaceEditCommandTest, DetachSharesTheTextureOutBetweenSurfacePieces) {
    // Knots 0 0 0 0 1 2 3 4 4 4 4 both ways: the lines at 1 cut at a quarter.
    QxNurbsSurfaceFigure* surface = addSurface(net::flatPatch(7, 7, 3, 3));
    QxTexture texture;
    // The binding starts at (0, 0) and covers the whole surface once, so the shares of the pieces
    // can be read off as plain fractions.
    surface->setTextureBinding(0, &texture, 0, 0, 1, 1);
    // The line at knot 1 in u and its partner in v, counted on from the end of the u lines. One
    // cut each way gives 2 x 2 pieces.
    ASSERT_TRUE(surface->selectPart(1, true));
    ASSERT_TRUE(surface->selectPart(surface->getPartCountU() + 1, true));
    onDetachCurvesAndSurfaces(*document);
    ASSERT_EQ(figureCount(), 4u);
    // The knot range is 4 long and the cut is at 1, so a piece covers 1/4 or 3/4 of the texture
    // and the second starts at 0.25. The pieces come with v running fastest: piece 1 is the upper
    // one in v at the start of u.
    const float starts[4][2] = {{0, 0}, {0, 0.25f}, {0.25f, 0}, {0.25f, 0.25f}};
    const float lengths[4][2] = {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.25f}, {0.75f, 0.75f}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QxNurbsSurfaceFigure* piece = surfaceAt(k);
        ASSERT_NE(piece, nullptr);
        const QxTextureBinding* binding = piece->textures[0].get();
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->texture, &texture);
        EXPECT_FLOAT_EQ(binding->offsetU, starts[k][0]);
        EXPECT_FLOAT_EQ(binding->offsetV, starts[k][1]);
        EXPECT_FLOAT_EQ(binding->repeatU, lengths[k][0]);
        EXPECT_FLOAT_EQ(binding->repeatV, lengths[k][1]);
    }
    // The bindings point to a texture on the stack, so the figures have to go before it does.
    document->clearDocument(); // before the texture goes
}

TEST_F(CurveSurfaceEditCommandTest, DetachLeavesBoneFiguresAlone) {
    QxNurbsCurveFigure* boneCurve =
        addCurve(net::openCurve(net::along({0, 0, 0}, {6, 0, 0}, 7), 3), false);
    QxNurbsCurveFigure* curve =
        addCurve(net::openCurve(net::along({0, 1, 0}, {6, 1, 0}, 7), 3), false);
    ASSERT_TRUE(boneCurve->selectPart(2, true));
    ASSERT_TRUE(curve->selectPart(2, true));
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    bone.addMember(boneCurve, false);
    onDetachCurvesAndSurfaces(*document);
    // The bone curve stays whole and the free one falls into two: 1 + 2 = 3. There is no refusal
    // of the whole selection here, as there is for a join.
    ASSERT_EQ(figureCount(), 3u);
    EXPECT_EQ(figureAt(0), boneCurve);
    document->clearDocument();
}

// ---- boundary curves ---------------------------------------------------------------

TEST_F(CurveSurfaceEditCommandTest, BoundaryCurvesOfAPatch) {
    // Open both ways, so the patch has four borders. The surface stays and four curves are added,
    // 5 figures in all.
    QxNurbsSurfaceFigure* surface = addSurface(net::flatPatch(4, 3, 3, 2), true);
    onMakeBoundaryCurves(*document);
    ASSERT_EQ(figureCount(), 5u);
    for (std::size_t k = 1; k < 5; ++k) {
        ASSERT_NE(curveAt(k), nullptr);
        EXPECT_FALSE(curveAt(k)->isSelected());
    }
    EXPECT_TRUE(surface->isSelected());
    EXPECT_EQ(entryName(0), u"境界曲線の作成");
}

TEST_F(CurveSurfaceEditCommandTest, BoundaryCurvesRefuseClosedSurfacesAndEmptyBorders) {
    const std::u16string refusal =
        u"この操作は、縦、横どちらかが開いている曲面を選択してから行ってください。";
    // Closed both ways: a tube bent round (u circle, v closed degree 1).
    std::vector<Qx4DPoint> grid;
    const QxNurbsCurve ring = net::circle(1);
    // The points hold coordinates already multiplied by their weight, so a shift must be
    // multiplied by w too. Row j moves the ring by (3j, 0, j) without changing its shape.
    for (int j = 0; j < 3; ++j)
        for (const Qx4DPoint& p : ring.getControlPoints())
            grid.emplace_back(p.x + 3 * j * p.w, p.y, p.z + j * p.w, p.w);
    // A closed direction takes points + 2 x degree + 1 knots: 3 + 2 + 1 = 6 in v.
    const QxNurbsSurface torus(ring.getKnotVector(), {0, 1, 2, 3, 4, 5}, 8, 3, grid, 2, 1, true,
                               true);
    // Makes sure the surface was accepted, so that the refusal below comes from its being closed
    // and not from its being empty.
    ASSERT_FALSE(torus.isEmpty());
    addSurface(torus, true);
    onMakeBoundaryCurves(*document);
    EXPECT_EQ(prompts.messages, messages(refusal));
    EXPECT_EQ(figureCount(), 1u);

    // Open, but no border fits a curve: nothing is added and no entry made.
    document->clearDocument();
    prompts.messages.clear();
    // Two points at degree 3 in both directions, while a cubic curve needs four. The surface
    // passes as open, but none of its borders can become a curve.
    const QxNurbsSurface stub({0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 2, 2,
                              net::weighted({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), 3, 3,
                              false, false);
    ASSERT_FALSE(stub.isEmpty());
    addSurface(stub, true);
    onMakeBoundaryCurves(*document);
    EXPECT_EQ(figureCount(), 1u);
    // Ending without a result leaves no empty entry, and it shows no message, as the selection
    // itself was acceptable.
    EXPECT_EQ(historySize(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

// ---- gather --------------------------------------------------------------------------

TEST_F(CurveSurfaceEditCommandTest, GatherMovesTheEndsOfACurveTogether) {
    QxNurbsCurveFigure* curve =
        addCurve(net::openCurve({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 2}}, 3), false);
    QxNurbsCurveFigure* boneCurve =
        addCurve(net::openCurve({{0, 5, 0}, {1, 6, 0}, {3, 6, 0}, {4, 5, 0}}, 3), false);
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    bone.addMember(boneCurve, false);
    // A curve of a single span has just two separators, its ends. They are at (0, 0, 0) and (4, 0,
    // 2), so the common point is their mean, (2, 0, 1).
    ASSERT_TRUE(curve->selectPart(0, true));
    ASSERT_TRUE(curve->selectPart(1, true));
    // The bone curve's end is selected too, but it must neither move nor count. If it did, its (0,
    // 5, 0) would pull the mean away from y = 0.
    ASSERT_TRUE(boneCurve->selectPart(0, true));
    onGatherToOnePoint(*document);
    EXPECT_EQ(figureCount(), 2u);
    Qx3DPoint start;
    ASSERT_TRUE(curve->getCurve()->getControlPoint3D(0, start));
    net::expectNear(start, {2, 0, 1});
    // The part selection is gone once the points have been gathered.
    EXPECT_FALSE(curve->arePartsSelected());
    Qx3DPoint untouched;
    ASSERT_TRUE(boneCurve->getCurve()->getControlPoint3D(0, untouched));
    net::expectNear(untouched, {0, 5, 0});
    EXPECT_EQ(entryName(0), u"一点に集める");
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_TRUE(curve->getCurve()->getControlPoint3D(0, start));
    net::expectNear(start, {0, 0, 0});
    document->clearDocument();
}

TEST_F(CurveSurfaceEditCommandTest, GatherMessages) {
    QxNurbsCurveFigure* boneCurve =
        addCurve(net::openCurve({{0, 5, 0}, {1, 6, 0}, {3, 6, 0}, {4, 5, 0}}, 3), false);
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    bone.addMember(boneCurve, false);
    // With nothing but bone parts selected there is no free curve left to work on, so here the
    // message appears.
    ASSERT_TRUE(boneCurve->selectPart(0, true));
    onGatherToOnePoint(*document);
    EXPECT_EQ(prompts.messages, messages(u"ボーンに属している図形の頂点は編集できません。"));
    EXPECT_EQ(historySize(), 0);
    document->clearDocument();
}

// ---- edge extrusion ----------------------------------------------------------------

TEST_F(CurveSurfaceEditCommandTest, ExtrusionAsksTheInstalledDialog) {
    QxNurbsSurfaceFigure* surface = addSurface(net::flatPatch(4, 4, 3, 3));
    ASSERT_TRUE(surface->selectPart(surface->getPartCountU() - 1, true)); // u end
    // Nothing installed: Cancel.
    installSurfaceEdgeExtrudeDialog({});
    onExtrudeSurfaceEdge(*document);
    EXPECT_EQ(surface->getSurface()->getControlPointCount(1), 4);
    EXPECT_EQ(historySize(), 0);

    int asked = 0;
    // The two distances are passed by reference and filled in by the callback, and true stands for
    // OK. The edge is raised by 1 and not moved inward.
    installSurfaceEdgeExtrudeDialog([&](float& inward, float& upward) {
        ++asked;
        inward = 0.0f;
        upward = 1.0f;
        return true;
    });
    onExtrudeSurfaceEdge(*document);
    // The hook outlasts the test, and the lambda refers to the local counter. It has to be taken
    // out before that counter goes out of scope.
    installSurfaceEdgeExtrudeDialog({});
    EXPECT_EQ(asked, 1);
    // The new strip adds three control points in u, from 4 to 7, and the old edge stays as a line
    // inside the surface.
    EXPECT_EQ(surface->getSurface()->getControlPointCount(1), 7);
    EXPECT_FALSE(surface->arePartsSelected());
    EXPECT_EQ(entryName(0), u"曲面の縁の押し出し");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(surface->getSurface()->getControlPointCount(1), 4);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(surface->getSurface()->getControlPointCount(1), 7);
}

TEST_F(CurveSurfaceEditCommandTest, ExtrusionNeedsAnOpenEdge) {
    QxNurbsSurfaceFigure* tube = addSurface(net::cylinder(1, 1, 5, 3));
    // An inner line of constant v is no edge.
    ASSERT_TRUE(tube->selectPart(tube->getPartCountU() + 1, true));
    int asked = 0;
    installSurfaceEdgeExtrudeDialog([&](float&, float&) {
        ++asked;
        return true;
    });
    onExtrudeSurfaceEdge(*document);
    installSurfaceEdgeExtrudeDialog({});
    // The selection is checked before the dialog is asked, although the callback would have
    // accepted.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(prompts.messages,
              messages(u"この操作は、閉じていない曲面の端を部分選択してから行ってください。"));
}

// ---- control-net offsets -------------------------------------------------------------

TEST_F(CurveSurfaceEditCommandTest, SurfaceOffsetCopiesTheFreeSurfacesOnly) {
    // Both surfaces are selected, one of them in a bone. The free one starts at x = 5, so a copy
    // of the wrong surface would show in its coordinates.
    QxNurbsSurfaceFigure* boneSurface = addSurface(net::flatPatch(3, 3, 2, 2), true);
    QxNurbsSurfaceFigure* free = addSurface(net::flatPatch(3, 3, 2, 2, 5), true);
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    bone.addMember(boneSurface, false);
    QxOffsetDistanceForm::resetRemembered();
    ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm& form) {
        // The same form serves surfaces and curves, and the caption set by the command tells them
        // apart.
        EXPECT_EQ(form.caption, u"曲面の制御点オフセット");
        form.distance = 2.0f;
        return form.accept();
    });
    onOffsetSurfaceControlPoints(*document);
    ASSERT_EQ(figureCount(), 3u);
    QxNurbsSurfaceFigure* copy = surfaceAt(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isSelected());
    EXPECT_TRUE(free->isSelected());
    Qx3DPoint p;
    // On the free patch this point is (6, 1, 0). The distance of 2 runs along the normal, here +z,
    // which gives (6, 1, 2).
    ASSERT_TRUE(copy->getSurface()->getControlPoint3D(1, 1, p));
    net::expectNear(p, {6, 1, 2});
    // The bone surface is passed over without a word as long as another one can be offset.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(entryName(0), u"曲面の制御点オフセット");

    // Only the bone's surface: the message, no dialog.
    free->select(false);
    onOffsetSurfaceControlPoints(*document);
    EXPECT_EQ(prompts.messages, messages(u"ボーンに属している図形は動かせません。"));
    // Still the one run from before: the refusal comes without opening the form again.
    EXPECT_EQ(dialog.runs, 1);
    document->clearDocument();
    QxOffsetDistanceForm::resetRemembered();
}

TEST_F(CurveSurfaceEditCommandTest, SurfaceOffsetCancelledChangesNothing) {
    addSurface(net::flatPatch(3, 3, 2, 2), true);
    ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm&) { return false; });
    onOffsetSurfaceControlPoints(*document);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(historySize(), 0);
    // The lock is taken only after OK, so a cancelled form never touches the drawing.
    EXPECT_FALSE(views.called("lockDrawing"));
}

TEST_F(CurveSurfaceEditCommandTest, CurveOffsetGrowsASquareAndRefusesBentCurves) {
    // A closed degree-1 square, counter-clockwise seen from +z.
    const QxNurbsCurve square({0, 1, 2, 3, 4, 5, 6}, 1,
                              net::weighted({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), true);
    ASSERT_FALSE(square.isEmpty());
    QxNurbsCurveFigure* source = addCurve(square);
    // The fourth point leaves the plane z = 0 of the other three, so there is no single plane to
    // offset in.
    QxNurbsCurveFigure* bent =
        addCurve(net::openCurve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, 3));
    QxOffsetDistanceForm::resetRemembered();
    ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm& form) {
        EXPECT_EQ(form.caption, u"曲線の制御点オフセット");
        form.distance = 0.25f;
        return form.accept();
    });
    onOffsetCurveControlPoints2D(*document);
    // The bent curve is reported, but the square beside it is still offset, so the 2 sources
    // become 3 figures.
    EXPECT_EQ(prompts.messages,
              messages(u"平面上にない曲線がありました。これらはオフセットされません。"));
    ASSERT_EQ(figureCount(), 3u);
    const QxNurbsCurveFigure* copy = curveAt(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isSelected());
    EXPECT_TRUE(copy->getCurve()->isClosed());
    // Each edge moves outward by 0.25, so each corner moves by 0.25 in x and in y. For a loop
    // running this way round, a positive distance makes it grow.
    const std::vector<Qx3DPoint> expected{
        {-0.25, -0.25, 0}, {1.25, -0.25, 0}, {1.25, 1.25, 0}, {-0.25, 1.25, 0}};
    std::vector<Qx3DPoint> corners;
    for (std::size_t k = 0; k < 4; ++k) {
        Qx3DPoint p;
        ASSERT_TRUE(copy->getCurve()->getControlPoint3D(static_cast<unsigned>(k), p));
        corners.push_back(p);
    }
    // The same corners as a set (the copy may start at another corner).
    for (const Qx3DPoint& e : expected) {
        bool found = false;
        for (const Qx3DPoint& c : corners)
            found = found || c == e;
        EXPECT_TRUE(found) << e.x << ", " << e.y;
    }
    EXPECT_EQ(entryName(0), u"曲線の制御点オフセット");

    // The bent curve alone.
    source->select(false);
    prompts.messages.clear();
    onOffsetCurveControlPoints2D(*document);
    EXPECT_EQ(prompts.messages, messages(u"平面上にない曲線はオフセットできません。"));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(bent->isSelected());
    QxOffsetDistanceForm::resetRemembered();
}
