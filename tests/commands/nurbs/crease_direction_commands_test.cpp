// Creases set and cleared at selected joints of curves and surfaces, and the
// reversed and swapped directions of surfaces: one entry per run, the shapes
// unchanged where only the parametrisation turns.

#include "commands/nurbs/QxCreaseDirectionCommands.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/commands/nurbs/curve_command_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CreaseDirectionCommandTest : public CurveCommandFixture {};

// A point of the surface at (s, t) of its parameter ranges.
Qx3DPoint creaseSurfacePoint(const QxNurbsSurface& surface, double s, double t) {
    // Both parameters are fractions from 0 to 1 of the surface's own ranges; selector 1 asks for
    // the u range and 2 for the v range. Fractions let the tests compare a point before and after
    // a reversal or swap without knowing the knots.
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    surface.getParameterRange(u0, u1, 1);
    surface.getParameterRange(v0, v1, 2);
    Qx3DPoint p;
    surface.getPosition3D(u0 + s * (u1 - u0), v0 + t * (v1 - v0), p);
    return p;
}

TEST_F(CreaseDirectionCommandTest, CreaseAtAnInteriorJointMakesItsKnotTripleAndClearMakesItSingle) {
    QxNurbsCurveFigure* curve = addCurve(curve_test::openCubic(3));
    // The point is taken as a value before the command runs, because the curve is changed
    // afterwards and could no longer supply the old position.
    const Qx3DPoint before = [&] {
        Qx3DPoint p;
        curve->getCurve()->getPosition3D(1.5, p);
        return p;
    }();
    ASSERT_TRUE(curve->selectPart(1, true)); // the joint at knot 1

    onSetCrease(*document);
    const QxNurbsCurve& creased = *curve->getCurve();
    // Three equals the degree of the cubic, and at that multiplicity the curve passes through a
    // control point. The knot vector grows from 10 to 12 because two copies of knot 1 are
    // inserted.
    EXPECT_EQ(creased.getKnotMultiplicity(1.0), 3);
    EXPECT_EQ(creased.getKnotVector().size(), 12u);
    // The curve keeps its shape and passes through the control point there.
    Qx3DPoint at1, mid, control;
    creased.getPosition3D(1.0, at1);
    creased.getPosition3D(1.5, mid);
    document_test::expectPoint(mid, before.x, before.y, before.z, 1e-9);
    // All control points are searched, so the test does not depend on the index at which the
    // crease point is inserted.
    bool through = false;
    for (unsigned i = 0; i < creased.getControlPointCount(); ++i) {
        creased.getControlPoint3D(i, control);
        through = through || (control - at1).length() < 1e-9;
    }
    EXPECT_TRUE(through);
    EXPECT_FALSE(curve->arePartsSelected());
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(historyEntry(0), u"1 折り目を付ける");

    // The command emptied the part selection, so the joint has to be selected again. Part 1 still
    // means the joint at knot 1: parts follow joints, not repeated knots.
    ASSERT_TRUE(curve->selectPart(1, true));
    onClearCrease(*document);
    EXPECT_EQ(curve->getCurve()->getKnotMultiplicity(1.0), 1);
    EXPECT_EQ(curve->getCurve()->getKnotVector().size(), 10u);
    ASSERT_EQ(historyCount(), 2);
    EXPECT_EQ(historyEntry(1), u"2 折り目解除");

    // Both steps undo back to the single knot.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(curve->getCurve()->getKnotMultiplicity(1.0), 3);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(curve->getCurve()->getKnotMultiplicity(1.0), 1);
}

TEST_F(CreaseDirectionCommandTest, AnOpenEndAloneChangesNothingButLeavesTheEntry) {
    QxNurbsCurveFigure* curve = addCurve(curve_test::openCubic(3));
    const std::vector<double> knots = curve->getCurve()->getKnotVector();
    // The last part is the open end of the curve, where the knot is already fourfold. There is
    // nothing to raise, yet the run still records its entry.
    ASSERT_TRUE(curve->selectPart(curve->getPartCount() - 1, true));
    onSetCrease(*document);
    EXPECT_EQ(curve->getCurve()->getKnotVector(), knots);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(historyEntry(0), u"1 折り目を付ける");
}

TEST_F(CreaseDirectionCommandTest, SurfaceCreaseAlongASelectedULine) {
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(2, 2));
    ASSERT_TRUE(surface->selectPart(1, true)); // u joint at knot 1
    onSetCrease(*document);
    // Knot 1 is interior in both directions, so checking both shows that a selected u joint
    // creases u and leaves v single.
    EXPECT_EQ(surface->getSurface()->getKnotMultiplicity(1.0, 1), 3);
    EXPECT_EQ(surface->getSurface()->getKnotMultiplicity(1.0, 2), 1);
    EXPECT_EQ(historyEntry(0), u"1 折り目を付ける");
}

TEST_F(CreaseDirectionCommandTest, CreaseCommandsIgnoreAWholeSelectionDirectionCommandsTakeIt) {
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(2, 1), true);
    const std::vector<double> knots = surface->getSurface()->getKnotVector(1);
    // The figure is selected as a whole but none of its parts are. The crease commands work on
    // selected parts, so neither call finds a figure and no entry is made.
    onSetCrease(*document);
    onClearCrease(*document);
    EXPECT_EQ(historyCount(), 0) << "no figure with selected parts: nothing runs";

    EXPECT_EQ(surface->getSurface()->getKnotVector(1), knots);

    onReverseSurfaceHorizontally(*document);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(historyEntry(0), u"1 曲面横反転");
}

TEST_F(CreaseDirectionCommandTest, ReversingTwiceRestoresTheParametrisationAndNeverTheShape) {
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(2, 3), true);
    // This is a full copy, not a reference, because the figure's surface changes with each command
    // and the original is needed to the end.
    const QxNurbsSurface original = *surface->getSurface();
    const Qx3DPoint corner = creaseSurfacePoint(original, 0.0, 0.0);
    const Qx3DPoint inner = creaseSurfacePoint(original, 0.25, 0.6);

    onReverseSurfaceHorizontally(*document);
    const QxNurbsSurface& once = *surface->getSurface();
    // A horizontal reversal maps s to 1 - s and leaves t alone, so the corner at 0 is found at 1,
    // and the inner point at 0.25 is found at 0.75 with t still 0.6.
    const Qx3DPoint turned = creaseSurfacePoint(once, 1.0, 0.0);
    document_test::expectPoint(turned, corner.x, corner.y, corner.z, 1e-9);
    const Qx3DPoint turnedInner = creaseSurfacePoint(once, 0.75, 0.6);
    document_test::expectPoint(turnedInner, inner.x, inner.y, inner.z, 1e-9);

    onReverseSurfaceHorizontally(*document);
    // After two reversals the knots and control points must be equal without a tolerance, which is
    // stricter than having the same shape.
    EXPECT_EQ(surface->getSurface()->getKnotVector(1), original.getKnotVector(1));
    EXPECT_EQ(surface->getSurface()->getKnotVector(2), original.getKnotVector(2));
    EXPECT_EQ(surface->getSurface()->getControlPoints(), original.getControlPoints());

    onReverseSurfaceVertically(*document);
    // The two horizontal turns have cancelled out, so s is again 0.25, and the vertical reversal
    // takes t from 0.6 to 0.4.
    const Qx3DPoint flipped = creaseSurfacePoint(*surface->getSurface(), 0.25, 0.4);
    document_test::expectPoint(flipped, inner.x, inner.y, inner.z, 1e-9);
    ASSERT_EQ(historyCount(), 3);
    EXPECT_EQ(historyEntry(2), u"3 曲面縦反転");
}

TEST_F(CreaseDirectionCommandTest, SwapExchangesThePartCountsAndEmptiesTheSelection) {
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(1, 3), true);
    const int partsU = surface->getPartCountU();
    const int partsV = surface->getPartCountV();
    // One span against three gives different part counts. With equal counts the exchange checked
    // below would pass even if nothing had been swapped.
    ASSERT_NE(partsU, partsV);
    const Qx3DPoint inner = creaseSurfacePoint(*surface->getSurface(), 0.3, 0.8);

    onSwapSurfaceDirections(*document);
    EXPECT_EQ(surface->getPartCountU(), partsV);
    EXPECT_EQ(surface->getPartCountV(), partsU);
    EXPECT_FALSE(surface->arePartsSelected());
    // The swap exchanges the two fractions, so the point once at (0.3, 0.8) is now read at (0.8,
    // 0.3).
    const Qx3DPoint swapped = creaseSurfacePoint(*surface->getSurface(), 0.8, 0.3);
    document_test::expectPoint(swapped, inner.x, inner.y, inner.z, 1e-9);
    EXPECT_EQ(historyEntry(0), u"1 曲面の方向交換");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(surface->getPartCountU(), partsU);
}

TEST_F(CreaseDirectionCommandTest, OnlyBoneSurfacesAreRefused) {
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    document->getGroupList().push_back(bone);
    QxNurbsSurfaceFigure* surface = addSurface(curve_test::bicubicSurface(1, 1), true);
    // The surface is selected as a whole, which the direction commands normally accept. Membership
    // of a bone group is what makes this run end with a message and no entry.
    bone->addMember(surface, false);
    onSwapSurfaceDirections(*document);
    EXPECT_EQ(historyCount(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"ボーンに属している図形の頂点は編集できません。");
}

} // namespace
