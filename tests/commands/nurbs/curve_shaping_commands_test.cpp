// The knot-spacing, flattening, corner and crease commands and the surfaces
// from a subdivision surface on a real document: their refusals, dialogs,
// history entries and undo.

#include "commands/nurbs/QxCurveCornerCommands.h"
#include "commands/nurbs/QxEqualizeSpacingCommand.h"
#include "commands/nurbs/QxFlattenSpansCommand.h"
#include "commands/nurbs/QxSmoothCreasesCommand.h"
#include "commands/nurbs/QxSurfacesFromSDivCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxChamferCurveForm.h"
#include "figures/curves/QxEqualizeSpacingForm.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxRoundCurveSurfaceForm.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const char16_t* const kShapingBoneMessage = u"ボーンに属している図形の頂点は編集できません。";

// The knot count must be the number of points + degree + 1. The last constructor argument makes
// the curve open. The caller passes the new figure on to the fixture's add.
QxNurbsCurveFigure* shapingCurve(const std::vector<double>& knots, int degree,
                                 const std::vector<Qx4DPoint>& points) {
    auto* figure = new QxNurbsCurveFigure();
    figure->setShape(new QxNurbsCurve(knots, degree, points, false));
    return figure;
}

// The open cubic 0,0,0,0,1,3,6,6,6,6 of six zig-zag points.
QxNurbsCurveFigure* shapingCubic() {
    // 6 points + degree 3 + 1 = 10 knots. The spans are 1, 2 and 3 long on purpose: equal spacing
    // then moves both inner knots, and a command that does nothing is noticed.
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 6; ++i)
        points.emplace_back(i, i % 2 == 0 ? 0.0 : 2.0, 0.0, 1.0);
    return shapingCurve({0, 0, 0, 0, 1, 3, 6, 6, 6, 6}, 3, points);
}

// The quadratic path (0,0) → (10,0) → (10,10) → (0,10), sharp at knots 1, 2.
QxNurbsCurveFigure* shapingSquarePath(int degree = 2) {
    // The cubic form has only the first two legs, with the crease at (10, 0) under the triple knot
    // 1. Its neighbours (7, 0) and (10, 4) lie 3 and 4 away, unequal so that the smoothing test
    // can tell the two lengths apart.
    if (degree == 3)
        return shapingCurve({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 3,
                            {{0, 0, 0, 1}, {3, 0, 0, 1}, {7, 0, 0, 1}, {10, 0, 0, 1},
                             {10, 4, 0, 1}, {10, 7, 0, 1}, {10, 10, 0, 1}});
    // 7 points + degree 2 + 1 = 10 knots. A double knot at degree 2 puts the curve on its control
    // point, so the corners (10, 0) and (10, 10) are control points 2 and 4 and the curve bends
    // sharply there.
    return shapingCurve({0, 0, 0, 1, 1, 2, 2, 3, 3, 3}, 2,
                        {{0, 0, 0, 1}, {5, 0, 0, 1}, {10, 0, 0, 1}, {10, 5, 0, 1},
                         {10, 10, 0, 1}, {5, 10, 0, 1}, {0, 10, 0, 1}});
}

// A bicubic surface with knots 0,0,0,0,1,3,6,6,6,6 in u and in v.
QxNurbsSurfaceFigure* shapingSurface() {
    // The same uneven spans in both directions let one test see one direction change while the
    // other stays.
    const std::vector<double> knots{0, 0, 0, 0, 1, 3, 6, 6, 6, 6};
    std::vector<Qx4DPoint> grid;
    // The u index runs fastest, so the grid is stored row by row in v. Heights alternate between 0
    // and 1, which keeps the surface from being flat.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            grid.emplace_back(i, j, (i + j) % 2, 1.0);
    auto* figure = new QxNurbsSurfaceFigure();
    figure->setShape(new QxNurbsSurface(knots, knots, 6, 6, grid, 3, 3, false, false));
    return figure;
}

// A bone is an ordinary group node with isBone set. It is put in the document's group list here,
// and the tests then add the figures that should be refused.
QxGroupNode* shapingBone(CMy3DViewDoc& document) {
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    document.getGroupList().push_back(bone);
    return bone;
}

void shapingExpectKnots(const std::vector<double>& actual, const std::vector<double>& expected) {
    // An ASSERT in a helper leaves only the helper. It keeps the loop from reading past the
    // shorter vector, while the calling test goes on with its other checks.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

} // namespace

// Runs the commands on the real document of the base fixture. The rounding and chamfer forms
// remember their last values, so both are reset before and after each test. Without that the
// opening distance of 1 which two tests expect would depend on the order of the tests.
class CurveShapingCommandsTest : public CommandFixture {
protected:
    CurveShapingCommandsTest() {
        QxRoundCurveSurfaceForm::resetRemembered();
        QxChamferCurveForm::resetRemembered();
    }
    ~CurveShapingCommandsTest() override {
        QxRoundCurveSurfaceForm::resetRemembered();
        QxChamferCurveForm::resetRemembered();
    }

    // Gives back the pointer with its own type, so a figure can be built, added and kept in one
    // expression. The tests go on using that pointer after the command and after undo.
    template <class Figure>
    Figure* add(Figure* figure) {
        document->addFigure(figure);
        return figure;
    }
    std::size_t entries() const { return document->undoHistory().historyBox().recordEntryCount(); }
};

// ---- equal knot spacing -------------------------------------------------------

TEST_F(CurveShapingCommandsTest, EqualSpacingRespacesCurvesAndTheTickedSurfaceDirection) {
    // A curve and a surface are selected together. The surface is the reason for the dialog,
    // because only a surface has two directions to choose from.
    QxNurbsCurveFigure* curve = add(shapingCubic());
    QxNurbsSurfaceFigure* surface = add(shapingSurface());
    curve->select(true);
    surface->select(true);
    // The script first checks that both directions come ticked, then clears the horizontal one.
    // This has to leave knot vector 1 alone and respace knot vector 2.
    ScriptedFormDialog<QxEqualizeSpacingForm> dialog([](QxEqualizeSpacingForm& form) {
        EXPECT_TRUE(form.horizontal);
        EXPECT_TRUE(form.vertical);
        form.horizontal = false;
        return true;
    });
    onEqualizeSpacing(*document);
    EXPECT_EQ(dialog.runs, 1);
    // Both figures share one entry, so the single undo below restores them together.
    ASSERT_EQ(entries(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 曲線・曲面を等間隔にする");
    // Three spans over the range 0 to 6 become 2 long each, so the inner knots go from 1 and 3 to
    // 2 and 4. The ends and their multiplicity stay, and so does the parameter range.
    shapingExpectKnots(curve->getCurve()->getKnotVector(), {0, 0, 0, 0, 2, 4, 6, 6, 6, 6});
    shapingExpectKnots(surface->getSurface()->getKnotVector(1), {0, 0, 0, 0, 1, 3, 6, 6, 6, 6});
    shapingExpectKnots(surface->getSurface()->getKnotVector(2), {0, 0, 0, 0, 2, 4, 6, 6, 6, 6});

    ASSERT_TRUE(document->undoLastEdit());
    shapingExpectKnots(curve->getCurve()->getKnotVector(), {0, 0, 0, 0, 1, 3, 6, 6, 6, 6});
    shapingExpectKnots(surface->getSurface()->getKnotVector(2), {0, 0, 0, 0, 1, 3, 6, 6, 6, 6});
}

TEST_F(CurveShapingCommandsTest, EqualSpacingOfCurvesAloneAsksNothing) {
    QxNurbsCurveFigure* curve = add(shapingCubic());
    curve->select(true);
    // The script would accept, so only the count of runs shows that the form was not opened.
    ScriptedFormDialog<QxEqualizeSpacingForm> dialog([](QxEqualizeSpacingForm&) { return true; });
    onEqualizeSpacing(*document);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(CurveShapingCommandsTest, EqualSpacingLeavesNoEntryWhenCancelledOrNoDirectionIsTicked) {
    QxNurbsSurfaceFigure* surface = add(shapingSurface());
    surface->select(true);
    {
        // Each scripted dialog lives in its own block, so the first is gone before the second
        // takes its place.
        ScriptedFormDialog<QxEqualizeSpacingForm> cancel([](QxEqualizeSpacingForm&) { return false; });
        onEqualizeSpacing(*document);
    }
    {
        // OK with neither direction ticked leaves nothing to respace, and the command must then
        // end as it does on Cancel, without an empty entry.
        ScriptedFormDialog<QxEqualizeSpacingForm> none([](QxEqualizeSpacingForm& form) {
            form.horizontal = false;
            form.vertical = false;
            return true;
        });
        onEqualizeSpacing(*document);
    }
    EXPECT_EQ(entries(), 0u);
    shapingExpectKnots(surface->getSurface()->getKnotVector(1), {0, 0, 0, 0, 1, 3, 6, 6, 6, 6});
    // Every lock on drawing must be matched by an unlock on these early ways out too. A depth left
    // above 0 would keep the views locked.
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(CurveShapingCommandsTest, OneBoneCurveRefusesTheWholeSpacingSelection) {
    QxNurbsCurveFigure* free = add(shapingCubic());
    QxNurbsCurveFigure* boned = add(shapingCubic());
    shapingBone(*document)->addMember(boned, false);
    free->select(true);
    boned->select(true);
    // The free curve could be respaced by itself, but one bone member in the selection stops the
    // command before any change.
    onEqualizeSpacing(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], kShapingBoneMessage);
    EXPECT_EQ(entries(), 0u);
    shapingExpectKnots(free->getCurve()->getKnotVector(), {0, 0, 0, 0, 1, 3, 6, 6, 6, 6});
}

// ---- flattening ---------------------------------------------------------------

TEST_F(CurveShapingCommandsTest, FlatteningNeedsTwoNeighbouringSeparators) {
    QxNurbsCurveFigure* curve = add(shapingCubic());
    // The separators are the distinct knots 0, 1, 3 and 6, numbered from 0. Part 1 is the one at
    // knot 1, and a single separator does not bound a span.
    ASSERT_TRUE(curve->selectPart(1, true));
    onFlatten(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"この操作は、曲線や曲面の隣同士の区切りを部分選択してから行って下さい。");
    EXPECT_EQ(entries(), 0u);

    // The refusal has left part 1 selected, so adding part 2 gives the pair around the span from
    // knot 1 to knot 3.
    ASSERT_TRUE(curve->selectPart(2, true));
    onFlatten(*document);
    ASSERT_EQ(entries(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 曲線、曲面を平らにする");
    // The growth from 6 to 10 points fits two extra knots at each of the two separators, making
    // them triple, so that the span has control points of its own.
    EXPECT_EQ(curve->getCurve()->getControlPointCount(), 10u);
    EXPECT_FALSE(curve->arePartsSelected());
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(curve->getCurve()->getControlPointCount(), 6u);
}

TEST_F(CurveShapingCommandsTest, ADegreeOneCurveIsFlattenedWithoutChangeButWithAnEntry) {
    QxNurbsCurveFigure* line =
        add(shapingCurve({0, 0, 1, 2, 2}, 1, {{0, 0, 0, 1}, {1, 3, 0, 1}, {2, 0, 0, 1}}));
    // Parts 0 and 1 are neighbours although part 0 is the open start: an end may bound the span to
    // flatten.
    ASSERT_TRUE(line->selectPart(0, true));
    ASSERT_TRUE(line->selectPart(1, true));
    // A copy, because the figure's own points are to be compared after the command. A degree 1
    // span is straight already, so flattening finds nothing to move, yet the step is still
    // recorded.
    const std::vector<Qx4DPoint> before = line->getCurve()->getControlPoints();
    onFlatten(*document);
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(line->getCurve()->getControlPoints(), before);
}

// ---- rounding and chamfer -----------------------------------------------------

TEST_F(CurveShapingCommandsTest, RoundingRefusesOpenEndsAndCurvesOfDegreeOne) {
    QxNurbsCurveFigure* path = add(shapingSquarePath());
    QxNurbsCurveFigure* line =
        add(shapingCurve({0, 0, 1, 2, 2}, 1, {{0, 0, 0, 1}, {1, 3, 0, 1}, {2, 0, 0, 1}}));
    // Neither selection can be rounded: part 0 of the path is an open end without a corner, and
    // the line's part 1 is a real corner but of degree 1. The message must come before the dialog,
    // which the script would accept.
    ASSERT_TRUE(path->selectPart(0, true));
    ASSERT_TRUE(line->selectPart(1, true));
    ScriptedFormDialog<QxRoundCurveSurfaceForm> dialog([](QxRoundCurveSurfaceForm&) { return true; });
    onRoundCurveCorners(*document);
    EXPECT_EQ(dialog.runs, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              u"この操作は、２次以上の曲線、曲面の区切りを部分選択してから行ってください。");
    EXPECT_EQ(entries(), 0u);
}

TEST_F(CurveShapingCommandsTest, RoundingUsesTheTypedRadiusAndUndoes) {
    QxNurbsCurveFigure* path = add(shapingSquarePath());
    // Part 1 is the separator at knot 1, the corner at (10, 0).
    ASSERT_TRUE(path->selectPart(1, true));
    ScriptedFormDialog<QxRoundCurveSurfaceForm> dialog([](QxRoundCurveSurfaceForm& form) {
        // The form opens with distance 1, which holds because the fixture has reset the remembered
        // value.
        EXPECT_EQ(form.distance, 1.0f);
        form.distance = 2.0f;
        std::u16string message;
        return form.accept(message);
    });
    onRoundCurveCorners(*document);
    ASSERT_EQ(entries(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 曲線、曲面の丸み付け");
    const QxNurbsCurve& rounded = *path->getCurve();
    // The rounded corner needs two control points more than the sharp one, 9 instead of 7.
    ASSERT_EQ(rounded.getControlPointCount(), 9u);
    Qx3DPoint middle;
    // With radius 2 the arc touches the legs at (8, 0) and (10, 2), so its centre is (8, 2).
    // Parameter 1 was the corner and now falls on the arc, at distance 2 from that centre.
    ASSERT_TRUE(rounded.getPosition3D(1.0, middle));
    EXPECT_NEAR((middle - Qx3DPoint(8, 2, 0)).length(), 2.0, 1e-9);
    EXPECT_EQ(views.lockDepth, 0);

    ASSERT_TRUE(document->undoLastEdit());
    // Undo has to bring back the part selection with the shape, so the user can repeat the command
    // at once with another radius.
    EXPECT_EQ(path->getCurve()->getControlPointCount(), 7u);
    EXPECT_TRUE(path->isPartSelected(1)) << "the part selection comes back";
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(path->getCurve()->getControlPointCount(), 9u);
}

TEST_F(CurveShapingCommandsTest, CancelledRoundingChangesNothing) {
    QxNurbsCurveFigure* path = add(shapingSquarePath());
    ASSERT_TRUE(path->selectPart(1, true));
    ScriptedFormDialog<QxRoundCurveSurfaceForm> dialog([](QxRoundCurveSurfaceForm&) { return false; });
    onRoundCurveCorners(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(path->getCurve()->getControlPointCount(), 7u);
    // The lock depth is back at 0 on Cancel as well as after a finished rounding.
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(CurveShapingCommandsTest, ABoneCurveAnywhereBlocksTheCorners) {
    QxNurbsCurveFigure* path = add(shapingSquarePath());
    QxNurbsCurveFigure* boned = add(shapingSquarePath());
    shapingBone(*document)->addMember(boned, false);
    // Only the free path has a selected part. The boned curve is not selected at all, and its mere
    // presence in the document is enough to refuse. This is stricter than equal spacing, whose
    // test selects the boned curve.
    ASSERT_TRUE(path->selectPart(1, true));
    ScriptedFormDialog<QxChamferCurveForm> dialog([](QxChamferCurveForm&) { return true; });
    onChamferCurveCorners(*document);
    EXPECT_EQ(dialog.runs, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], kShapingBoneMessage);
    EXPECT_EQ(entries(), 0u);
}

TEST_F(CurveShapingCommandsTest, ChamferTakesCurvesOfDegreeOne) {
    QxNurbsCurveFigure* line =
        add(shapingCurve({0, 0, 1, 2, 2}, 1, {{0, 0, 0, 1}, {4, 0, 0, 1}, {4, 4, 0, 1}}));
    // Part 1 is the corner at (4, 0). Cutting 1 off each leg replaces it by two points, so 3
    // control points become 4, and the one on the first leg is (4 - 1, 0) = (3, 0).
    ASSERT_TRUE(line->selectPart(1, true));
    ScriptedFormDialog<QxChamferCurveForm> dialog([](QxChamferCurveForm& form) {
        EXPECT_EQ(form.distance, 1.0f);
        return true;
    });
    onChamferCurveCorners(*document);
    ASSERT_EQ(entries(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 曲線、曲面の面取り");
    ASSERT_EQ(line->getCurve()->getControlPointCount(), 4u);
    Qx3DPoint cut;
    ASSERT_TRUE(line->getCurve()->getControlPoint3D(1, cut));
    EXPECT_TRUE(cut == Qx3DPoint(3, 0, 0));

    // Only an open end selected: the chamfer's own message.
    ASSERT_TRUE(line->selectPart(0, true));
    onChamferCurveCorners(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              u"この操作は、ボーンに属していない曲線、曲面の区切りを部分選択してから行ってください。");
}

// ---- crease smoothing ---------------------------------------------------------

TEST_F(CurveShapingCommandsTest, SmoothingNeedsDegreeThree) {
    // The corner at knot 1 is as sharp as the one in the next test. What rules it out is the
    // degree alone.
    QxNurbsCurveFigure* path = add(shapingSquarePath(2));
    ASSERT_TRUE(path->selectPart(1, true));
    onSmoothCreases(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              u"この操作は、ボーンに属していない曲線、曲面の折り目を部分選択してから行ってください。");
    EXPECT_EQ(entries(), 0u);
}

TEST_F(CurveShapingCommandsTest, SmoothingStraightensTheCreaseAndKeepsTheSelection) {
    QxNurbsCurveFigure* path = add(shapingSquarePath(3));
    ASSERT_TRUE(path->selectPart(1, true));
    // A copy for comparison: smoothing moves control points only, and the triple knot stays where
    // it is.
    const std::vector<double> knots = path->getCurve()->getKnotVector();
    onSmoothCreases(*document);
    ASSERT_EQ(entries(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 折り目を滑らかにする");
    EXPECT_EQ(path->getCurve()->getKnotVector(), knots);
    EXPECT_TRUE(path->isPartSelected(1));
    // q and r are the control points before and after the crease point p. The curve passes p
    // without a kink when the three lie on one line, which is what a cross product of zero checks.
    Qx3DPoint q, p, r;
    ASSERT_TRUE(path->getCurve()->getControlPoint3D(2, q));
    ASSERT_TRUE(path->getCurve()->getControlPoint3D(3, p));
    ASSERT_TRUE(path->getCurve()->getControlPoint3D(4, r));
    EXPECT_LT(Qx3DPoint::cross(q - p, r - p).length(), 1e-9);
    // Only the directions turn. The distances stay 3 and 4 as in the source path, so the curve
    // keeps its speed on either side of p.
    EXPECT_NEAR((q - p).length(), 3.0, 1e-12);
    EXPECT_NEAR((r - p).length(), 4.0, 1e-12);
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_TRUE(path->getCurve()->getControlPoint3D(2, q));
    // Compared exactly: undo must restore the stored point, not compute it back.
    EXPECT_TRUE(q == Qx3DPoint(7, 0, 0));
}

// ---- surfaces from a subdivision surface ---------------------------------------

namespace {

// The arrays are rebuilt after the vertices and faces are in and before the figure receives the
// mesh.
QxSDivSurfaceFigure* shapingSDivCube() {
    auto* mesh = new QxSDivSurfaceMesh(QxSDivSurfaceFigure::kTextureKindCount);
    sdivtest::buildMesh(*mesh, sdivtest::cubePositions(), sdivtest::cubeFaces());
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure;
    figure->setShape(mesh);
    return figure;
}

} // namespace

TEST_F(CurveShapingCommandsTest, AQuadCubeGivesOneBicubicSurfacePerPatch) {
    QxSDivSurfaceFigure* cube = add(shapingSDivCube());
    auto* group = new QxGroupNode(u"組", 0);
    document->getGroupList().push_back(group);
    group->addMember(cube, false);
    auto* material = new QxMaterial(u"立方体");
    document->getMaterialList().push_back(material);
    cube->setMaterial(material);
    cube->select(true);
    // The positions are copied by value, since the control mesh must come out of the command
    // unchanged and is compared with them at the end.
    std::vector<Qx3DPoint> before;
    for (QxSDivVertex* v : cube->controlMesh()->vertices)
        before.push_back(v->position);
    // The expected number comes from the mesh's own patches and not from a constant. The check for
    // more than 0 keeps the loop below from passing with nothing to test.
    const std::size_t patches = sdivSurfacePatches(*cube->controlMesh()).size();
    ASSERT_GT(patches, 0u);

    onSurfaceFromSDivSurface(*document);
    ASSERT_EQ(document->getFigureList().size(), 1 + patches);
    ASSERT_EQ(entries(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 図形の追加");
    // Index 0 is still the cube, as the command adds surfaces and keeps its source. The new ones
    // follow from index 1.
    for (std::size_t i = 1; i < document->getFigureList().size(); ++i) {
        auto* surface = dynamic_cast<QxNurbsSurfaceFigure*>(document->getFigureList()[i]);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getMaterial(), material);
        EXPECT_EQ(surface->getGroup(), group);
        EXPECT_FALSE(surface->isSelected());
        for (const int d : {1, 2}) {
            EXPECT_EQ(surface->getSurface()->getDegree(d), 3);
            // Eight knots in a single span mean 4 x 4 control points per patch, so each surface
            // stands alone.
            EXPECT_EQ(surface->getSurface()->getKnotVector(d),
                      (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        }
    }
    ASSERT_EQ(cube->controlMesh()->vertices.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(cube->controlMesh()->vertices[i]->position == before[i]) << "source unchanged";
    EXPECT_EQ(views.lockDepth, 0);

    // All patches go in one undo step, which leaves the cube alone in the list.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), 1u);
}

TEST_F(CurveShapingCommandsTest, ANonQuadFaceRefusesEverySelectedSurface) {
    QxSDivSurfaceFigure* cube = add(shapingSDivCube());
    auto* mesh = new QxSDivSurfaceMesh(QxSDivSurfaceFigure::kTextureKindCount);
    // A quad 0, 1, 3, 2 and a triangle 1, 4, 3 that share the edge from vertex 1 to vertex 3. One
    // face with three corners is enough for the refusal.
    sdivtest::buildMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}},
                        {{0, 1, 3, 2}, {1, 4, 3}});
    mesh->rebuildArrays();
    auto* mixed = new QxSDivSurfaceFigure;
    mixed->setShape(mesh);
    add(mixed);
    // The cube alone would convert. With the mixed mesh selected beside it nothing is added for
    // either, so all faces have to be checked before the first surface is made.
    cube->select(true);
    mixed->select(true);
    onSurfaceFromSDivSurface(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"四角形でない面があります。すべての面を四角形にして下さい。");
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(entries(), 0u);
}
