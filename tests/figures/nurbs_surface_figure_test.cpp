// The surface figure: parts, creases, on-surface flags, trimming, textures,
// boxes, transforms with undo and copies.

#include "figures/groups/QxGroupNode.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/core/QxUndoRecord.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxKnotInsertion.h"
#include "tests/figures/nurbs_curve_test_shapes.h"
#include "tests/figures/nurbs_surface_test_shapes.h"
#include "tests/figures/shown_texture_kind.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace surface_test;

namespace {

// Lets the expected marks be written as plain integers. The result has the same element type as
// onSurfaceFlagsU and onSurfaceFlagsV, which comparing the vectors requires.
std::vector<std::uint8_t> flags(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// A trimmed flat 4 x 4 surface: a model-space line over the surface and the
// parameter rectangle [0.25, 0.75]^2 as trim curves.
std::unique_ptr<QxNurbsSurfaceFigure> trimmedFigure() {
    auto figure = makeFigure(flatSurface(), 4);
    // The model-space half of the pair is null and the parameter rectangle does the trimming. The
    // figure takes over the curve created here.
    figure->addTrimCurve(nullptr, new QxBSplineCurve(tess_test::rectangle(0.25, 0.25, 0.75, 0.75)));
    // The trim lines that the bounding box relies on come from this rebuild, so it has to follow
    // addTrimCurve.
    figure->update();
    return figure;
}

// Builds a straight segment as a degree 1 curve: two points of weight 1 with each end knot
// doubled, so it starts at a and ends at b.
QxNurbsCurve spaceLine(const Qx3DPoint& a, const Qx3DPoint& b) {
    return QxNurbsCurve({0.0, 0.0, 1.0, 1.0}, 1,
                        {Qx4DPoint(a.x, a.y, a.z, 1.0), Qx4DPoint(b.x, b.y, b.z, 1.0)}, false);
}

} // namespace

TEST(NurbsSurfaceParts, BicubicPatchHasBoundaryPartsOnly) {
    auto f = makeFigure(bentSurface(4, 4));
    // Four cubic columns make a single span, so u has knot lines at its two ends and none between.
    // Both ends count as creases, and just the first and last columns lie on the surface.
    EXPECT_EQ(f->getPartCountU(), 2);
    EXPECT_EQ(f->getPartCountV(), 2);
    EXPECT_EQ(f->getPartCount(1), 2);
    EXPECT_EQ(f->getPartCount(2), 2);
    EXPECT_EQ(f->creaseParts[0], bits({1, 1}));
    EXPECT_EQ(f->creaseParts[1], bits({1, 1}));
    EXPECT_EQ(f->onSurfaceFlagsU, flags({1, 0, 0, 1}));
    EXPECT_EQ(f->onSurfaceFlagsV, flags({1, 0, 0, 1}));
    EXPECT_TRUE(f->isCreasePart(1, 2));
    EXPECT_FALSE(f->isCreasePart(2, 2)) << "index beyond the parts";
}

TEST(NurbsSurfaceParts, TripledKnotMakesThreeCoincidentCreaseParts) {
    QxNurbsSurface s = bentSurface(4, 4);
    // Inserts knot 0.5 three times in direction 1, which is u. That adds three columns and three
    // parts: 4 becomes 7 and 2 becomes 5.
    ASSERT_TRUE(insertSurfaceKnot(s, 0.5, 3, 1));
    auto f = makeFigure(s);
    ASSERT_EQ(f->getPartCountU(), 5);
    EXPECT_EQ(f->creaseParts[0], bits({1, 1, 1, 1, 1}));
    // At the tripled knot the surface passes through column 3, so it is marked along with the two
    // end columns.
    EXPECT_EQ(f->onSurfaceFlagsU, flags({1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(f->onSurfaceFlagsV, flags({1, 0, 0, 1}));

    // Never selected: every query answers false.
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(f->isPartSelectedAt(i));
    EXPECT_FALSE(f->arePartsSelected());

    // Selecting the middle copy selects its coincident neighbours 1 and 3 as well, while the end
    // parts 0 and 4 stay unselected.
    ASSERT_TRUE(f->selectPart(2, true));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->isPartSelected(i, 1), i >= 1 && i <= 3) << i;
    EXPECT_FALSE(f->isPartSelected(0, 2));
    EXPECT_TRUE(f->arePartsSelected());

    // Deselecting spreads in the same way, and starting from a different copy than the one
    // selected clears the whole group. The loop covers five u parts and two v parts.
    ASSERT_TRUE(f->selectPart(1, false));
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(f->isPartSelectedAt(i)) << i;
}

TEST(NurbsSurfaceParts, SelectionRefusedOutsidePartsUnderLockAndWhenTrimmed) {
    auto f = makeFigure(bentSurface(5, 4));
    EXPECT_FALSE(f->selectPart(-1, true));
    // The first flat index past the end: three u parts plus two v parts give indices 0 to 4, so 5
    // is refused.
    EXPECT_FALSE(f->selectPart(f->getPartCountU() + f->getPartCountV(), true));
    // A refused call must leave no trace, not even a selection array filled with false.
    EXPECT_TRUE(f->partSelection.empty());

    QxGroupNode node;
    node.lockSelection(true);
    f->setGroup(&node);
    EXPECT_FALSE(f->selectPart(0, true));
    // Leaving the group lifts its selection lock. It also matters for lifetime: node is declared
    // after f and so is destroyed first, which would leave f with a dangling group pointer.
    f->setGroup(nullptr);

    // A v part uses the flat index after the u parts.
    ASSERT_TRUE(f->selectPart(f->getPartCountU() + 1, true));
    EXPECT_TRUE(f->isPartSelected(1, 2));
    EXPECT_FALSE(f->isPartSelected(1, 1));

    // A pair of nulls is enough to make the surface count as trimmed.
    f->addTrimCurve(nullptr, nullptr);
    EXPECT_EQ(f->getPartCount(1), 0);
    EXPECT_EQ(f->getPartCount(2), 0);
    EXPECT_EQ(f->getPartCountU(), 3) << "the knot lines are still counted";
    EXPECT_FALSE(f->selectPart(0, true));
    // The v part selected above now reads as unselected, because the part queries answer false
    // while the surface is trimmed.
    EXPECT_FALSE(f->isPartSelected(1, 2));
    EXPECT_FALSE(f->arePartsSelected());
    EXPECT_FALSE(f->canSelectParts());
    EXPECT_FALSE(f->hasParts());
    EXPECT_TRUE(f->isCreasePart(0, 1)) << "crease marks ignore trimming";
}

TEST(NurbsSurfaceParts, ClosedDirectionSelectionWrapsAroundThePartIndices) {
    // Closed cubic u of 9 points whose knot 0 is doubled below the valid
    // range's first part and knot 5 doubled past its last one.
    std::vector<double> knotsU{-3, -2, 0, 0, 1, 2, 3, 4, 5, 5, 7, 8, 9};
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 9; ++i)
            grid.emplace_back(std::cos(i * 0.7), std::sin(i * 0.7), j, 1.0);
    QxNurbsSurface s(knotsU, tess_test::clampedKnots(4, 3), 9, 4, grid, 3, 3, true, false);
    ASSERT_FALSE(s.isEmpty());
    // Confirms that the surface kept the knots as given. If they were normalised, the doubled
    // knots would be gone and the wrap would not be exercised.
    ASSERT_EQ(s.getKnotVector(1), knotsU);
    auto f = makeFigure(s);
    // Nine columns less the degree give six parts, at knot indices 3 to 8. Knot 2 equals knot 3
    // and knot 9 equals knot 8, so both duplicates lie just outside that range.
    ASSERT_EQ(f->getPartCountU(), 6);
    const auto selectedU = [&] {
        std::vector<bool> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(f->isPartSelected(i, 1));
        return out;
    };
    // Backward from part 0 (knot index 3) wraps to the last part.
    ASSERT_TRUE(f->selectPart(0, true));
    // Part 0 is knot index 3. Its equal neighbour is index 2, one below the range; adding the six
    // parts gives index 8, which is part 5.
    EXPECT_EQ(selectedU(), bits({1, 0, 0, 0, 0, 1}));
    ASSERT_TRUE(f->selectPart(0, false));
    EXPECT_EQ(selectedU(), bits({0, 0, 0, 0, 0, 0}));
    // Forward from the last part (knot index 8) wraps to part 0.
    ASSERT_TRUE(f->selectPart(5, true));
    // The same wrap the other way: index 9 equals index 8, and 9 - 6 = 3 leads back to part 0.
    EXPECT_EQ(selectedU(), bits({1, 0, 0, 0, 0, 1}));
}

TEST(NurbsSurfaceTrim, TrimmedBoxComesFromTrimLinesAndIsEmptyWithoutThem) {
    auto f = trimmedFigure();
    double b[6];
    // The box comes out as the three maxima followed by the three minima, so b[0] is the largest x
    // and b[3] the smallest.
    f->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_NEAR(b[0], 0.75, 1e-6);
    EXPECT_NEAR(b[3], 0.25, 1e-6);
    EXPECT_NEAR(b[1], 0.75, 1e-6);
    EXPECT_NEAR(b[4], 0.25, 1e-6);

    Qx3DTMatrix shift = translationMatrix({1.0, 2.0, 3.0});
    f->getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], shift);
    // The values are the trim rectangle's box plus the shift: 0.75 + 1 for the largest x, 0.25 + 2
    // for the smallest y, and 0 + 3 for z on the flat surface.
    EXPECT_NEAR(b[0], 1.75, 1e-6);
    EXPECT_NEAR(b[4], 2.25, 1e-6);
    EXPECT_NEAR(b[2], 3.0, 1e-6);

    auto empty = makeFigure(flatSurface());
    empty->addTrimCurve(nullptr, nullptr);
    empty->update();
    empty->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 3; ++k) {
        // Without trim lines the box is inverted, with maxima far below the minima. Merged with
        // another box by taking larger and smaller values, it leaves that box as it was.
        EXPECT_EQ(b[k], -9999999999.0);
        EXPECT_EQ(b[k + 3], 9999999999.0);
    }
}

TEST(NurbsSurfaceTrim, TransformWithUndoMovesModelCurvesAndUndoRestoresAll) {
    auto f = trimmedFigure();
    // The pair from trimmedFigure has no model-space curve, so it is replaced by one with both
    // halves; a transform treats the two differently.
    f->clearTrimCurves();
    f->addTrimCurve(new QxNurbsCurve(spaceLine({0.2, 0.2, 0.0}, {0.8, 0.8, 0.0})),
                    new QxBSplineCurve(tess_test::rectangle(0.25, 0.25, 0.75, 0.75)));
    f->update();
    const QxBSplineCurve parameterBefore = *f->trimParameterCurves[0];
    const QxNurbsSurface shapeBefore = *f->getSurface();

    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(translationMatrix({0, 0, 2})));
    ASSERT_NE(record, nullptr);
    Qx3DPoint p;
    ASSERT_TRUE(f->getSurface()->getControlPoint3D(1, 1, p));
    EXPECT_NEAR(p.z, 2.0, 1e-12);
    ASSERT_TRUE(f->trimCurves[0]->getControlPoint3D(0, p));
    EXPECT_NEAR(p.z, 2.0, 1e-12);
    // The transform must leave the parameter curve alone, since u and v on the surface stay the
    // same when the surface moves. Exact equality shows that it was not processed at all.
    const auto& moved = f->trimParameterCurves[0]->getControlPoints();
    ASSERT_EQ(moved.size(), parameterBefore.getControlPoints().size());
    for (std::size_t k = 0; k < moved.size(); ++k) {
        EXPECT_EQ(moved[k].x, parameterBefore.getControlPoints()[k].x);
        EXPECT_EQ(moved[k].y, parameterBefore.getControlPoints()[k].y);
        EXPECT_EQ(moved[k].z, parameterBefore.getControlPoints()[k].z);
    }

    ASSERT_TRUE(record->undo());
    ASSERT_TRUE(f->getSurface()->getControlPoint3D(1, 1, p));
    EXPECT_NEAR(p.z, 0.0, 1e-12);
    ASSERT_EQ(f->trimCurves.size(), 1u);
    ASSERT_TRUE(f->trimCurves[0]->getControlPoint3D(0, p));
    EXPECT_NEAR(p.z, 0.0, 1e-12) << "the model-space trim curve is restored too";
    // Compared exactly, which calls for putting the stored points back; applying the inverse
    // matrix could leave rounding differences.
    EXPECT_EQ(f->getSurface()->getControlPoints(), shapeBefore.getControlPoints());

    ASSERT_TRUE(record->redo());
    ASSERT_TRUE(f->trimCurves[0]->getControlPoint3D(0, p));
    EXPECT_NEAR(p.z, 2.0, 1e-12);
}

TEST(NurbsSurfaceTrim, TransformWithUndoOfUntrimmedSurfaceRestoresTheShape) {
    auto f = makeFigure(bentSurface(4, 4), 4);
    const QxNurbsSurface before = *f->getSurface();
    Qx3DTMatrix r;
    makeRotationMatrix(r, 0.3, 0.2, 0.1);
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(r));
    ASSERT_NE(record, nullptr);
    // Makes sure the rotation did change the net, as the undo check would otherwise pass without
    // proving anything.
    EXPECT_NE(f->getSurface()->getControlPoints(), before.getControlPoints());
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(f->getSurface()->getControlPoints(), before.getControlPoints());
}

TEST(NurbsSurfaceTextures, MaskRemovalAndDisplayedKind) {
    auto f = makeFigure(flatSurface(), 2);
    // These addresses serve as identities and nothing valid lies behind them. The calls in this
    // test may store and compare them but must never dereference them.
    auto* a = reinterpret_cast<QxTexture*>(0x1000);
    auto* b = reinterpret_cast<QxTexture*>(0x2000);
    f->setTextureBinding(0, a, 0.1f, 0.2f, 2.0f, 3.0f);
    f->setTextureBinding(2, b, 0, 0, 1, 1);
    f->setTextureBinding(4, a, 0, 0, 1, 1);
    // Bit k stands for slot k. Texture a sits in slots 0 and 4, giving 1 + 16; a null argument
    // asks for the slots in use with whatever texture, which adds slot 2.
    EXPECT_EQ(f->getTextureUseMask(a), 0b10001);
    EXPECT_EQ(f->getTextureUseMask(nullptr), 0b10101);
    EXPECT_TRUE(f->usesTexture(b));

    {
        ShownTextureKind shown(0);
        ASSERT_NE(f->getTextureBinding(), nullptr);
        EXPECT_FLOAT_EQ(f->getTextureBinding()->repeatV, 3.0f);
        EXPECT_EQ(f->getTexture(0), a);
        // Slot 1 has no binding, so with that kind shown there is no texture to return; the lookup
        // does not fall back to another slot.
        shown.kind = 1;
        EXPECT_EQ(f->getTexture(0), nullptr);
    }

    // Clears both slots holding a and keeps b in slot 2.
    f->removeTexture(a);
    EXPECT_EQ(f->getTextureUseMask(nullptr), 0b00100);
    f->setTextureBinding(2, nullptr, 0, 0, 1, 1);
    EXPECT_FALSE(f->usesTexture(nullptr));
}

TEST(NurbsSurfaceBoxes, WorldBoxWithAndWithoutCache) {
    auto f = makeFigure(bentSurface(4, 4), 2);
    double b[6];
    f->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    float max[3], min[3];
    // No render cache: the same box is computed, nothing uninitialised is read.
    f->getWorldBoundingBox(max, min);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(max[k], static_cast<float>(b[k]));
        EXPECT_FLOAT_EQ(min[k], static_cast<float>(b[k + 3]));
    }
    QxGroupNode node;
    f->setGroup(&node);
    // Fills the cache from the figure's current place, so it has to run before the move below for
    // the cached box to become outdated.
    f->updateWorldRenderBox();
    ASSERT_NE(f->worldBoxCache, nullptr);
    f->move({0, 0, 5});
    f->getWorldBoundingBox(max, min);
    EXPECT_FLOAT_EQ(max[2], static_cast<float>(b[2])) << "the cache holds the render's box";
    // Dropping the cache makes the next query compute the box again, and the move of 5 along z
    // shows up.
    f->releaseCache();
    EXPECT_EQ(f->worldBoxCache, nullptr);
    f->getWorldBoundingBox(max, min);
    EXPECT_FLOAT_EQ(max[2], static_cast<float>(b[2] + 5.0));
    // The node is destroyed before f, so f has to let go of it first.
    f->setGroup(nullptr);
}

TEST(NurbsSurfaceChange, BracketDefersTessellationOnlyWhileTheSettingIsOn) {
    auto f = makeFigure(bentSurface(4, 4), 3);
    // Vertices are stored as x, y, z in sequence, so element 2 is the z of the first vertex.
    const float z0 = f->meshVertices[2];

    setDrawFigureUpdateAfterMoving(false);
    f->beginChange();
    // With the setting off, beginChange does not open a bracket, and the move updates the mesh at
    // once.
    EXPECT_FALSE(f->inChange);
    f->move({0, 0, 1});
    EXPECT_FLOAT_EQ(f->meshVertices[2], z0 + 1.0f);
    f->endChange();

    // The setting is read when beginChange runs, so it has to be switched on before the bracket
    // opens.
    setDrawFigureUpdateAfterMoving(true);
    f->beginChange();
    EXPECT_TRUE(f->inChange);
    f->move({0, 0, 1});
    EXPECT_FLOAT_EQ(f->meshVertices[2], z0 + 1.0f) << "stale until endChange";
    f->endChange();
    EXPECT_FALSE(f->inChange);
    // The rebuild at endChange uses the current surface, so both moves are included: 1 from the
    // first bracket and 1 from the second.
    EXPECT_FLOAT_EQ(f->meshVertices[2], z0 + 2.0f);
    // The setting is shared beyond this figure, so it is switched back to keep later tests from
    // running with deferred updates.
    setDrawFigureUpdateAfterMoving(false);
}

TEST(NurbsSurfaceCopy, CloneAndAssignCopyAttributesBindingsAndTrimCurvesDeeply) {
    auto f = trimmedFigure();
    f->showWireframe = false;
    f->showControlPolygon = true;
    f->drawPrecision = 5;
    // The first pair has just its parameter curve and this one just its model-space curve, so the
    // copy has to handle a null in either half.
    f->addTrimCurve(new QxNurbsCurve(spaceLine({0, 0, 0}, {1, 1, 0})), nullptr);
    auto* tex = reinterpret_cast<QxTexture*>(0x1000);
    f->setTextureBinding(3, tex, 0, 0, 2, 2);
    f->update();

    std::unique_ptr<QxModelFigure> copy(f->clone());
    auto* c = dynamic_cast<QxNurbsSurfaceFigure*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getType(), kFigureNurbsSurface);
    EXPECT_FALSE(c->showWireframe);
    EXPECT_TRUE(c->showControlPolygon);
    EXPECT_EQ(c->drawPrecision, 5);
    ASSERT_EQ(c->trimCurves.size(), 2u);
    EXPECT_EQ(c->trimCurves[0], nullptr);
    EXPECT_NE(c->trimParameterCurves[0], nullptr);
    // Different addresses show that the copy has curves of its own. Shared ones would tie the two
    // figures' edits and lifetimes together.
    EXPECT_NE(c->trimParameterCurves[0].get(), f->trimParameterCurves[0].get());
    EXPECT_NE(c->trimCurves[1].get(), f->trimCurves[1].get());
    EXPECT_EQ(c->trimParameterCurves[1], nullptr);
    // The texture itself is not duplicated: the copy's slot 3 refers to the same pointer.
    EXPECT_EQ(c->getTextureUseMask(tex), 1 << 3);
    EXPECT_EQ(c->getTriangleCount(), f->getTriangleCount()) << "the copy is rebuilt";
    EXPECT_EQ(c->trimLinePoints, f->trimLinePoints);

    // Assigning an untrimmed surface drops the trim curves and rebuilds.
    auto plain = makeFigure(bentSurface(5, 4), 2);
    c->assign(*plain);
    EXPECT_TRUE(c->trimCurves.empty());
    // Five cubic columns give two spans in u and four give one in v. With precision 2 that makes 4
    // x 2 cells of two triangles each, 16 in total.
    EXPECT_EQ(c->getTriangleCount(), 2 * 4 * 2 * 1);
    // The one inner u knot is simple, so the surface passes through just the first and last of the
    // five columns.
    EXPECT_EQ(c->onSurfaceFlagsU, flags({1, 0, 0, 0, 1}));
    EXPECT_TRUE(c->trimLinePoints.empty());
    EXPECT_EQ(c->constantVLines.size(), 2u);
}
