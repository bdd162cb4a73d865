// The cone metaball figure: adopting elements, the two transform rules, rigid
// motions, the attribute record and the field bracket.

#include "metaball/QxMetaConeFigure.h"

#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaConeDrawer.h"
#include "metaball/QxMetaConeElement.h"

#include "tests/metaball/meta_block_kinds.h"
#include "tests/metaball/meta_figure_test_document.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using meta_test::band;

// A scale by s along the figure's local x axis about its centre.
Qx3DTMatrix localScaleX(const QxMetaConeFigure& f, double s) {
    // The product below reads from right to left: the inverse takes world points into the figure's
    // frame, the scale stretches local x there, and the placement brings them back. The centre is
    // the local origin, so it does not move.
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, s, 1.0, 1.0);
    const Qx3DTMatrix placement = f.getPlacement();
    Qx3DTMatrix inverse;
    invertAffineMatrix(placement, inverse);
    return multiplyAffine(placement, multiplyAffine(scale, inverse));
}

class MetaConeFigureTest : public MetaDocumentTest<> {};

TEST_F(MetaConeFigureTest, SetShapeCopiesValuesAndHandsOverTheWarp) {
    auto figure = makeMetaConeFigure();
    EXPECT_EQ(figure->getType(), 19);
    EXPECT_TRUE(figure->isMetaball());
    EXPECT_EQ(figure->getElement()->owner, figure.get());
    EXPECT_EQ(figure->getRadius(), 2.0);
    EXPECT_EQ(figure->getCorner(), 0.5);
    EXPECT_EQ(figure->getAngleZ(), 30.0);
    // The visible surface lies band * corner inside the stored sizes. The radius loses this once,
    // the height at both ends: 2 - band * 0.5 and 10 - 2 * band * 0.5.
    EXPECT_NEAR(figure->getVisibleRadius(), 2.0 - band * 0.5, 1e-15);
    EXPECT_NEAR(figure->getVisibleHeight(), 10.0 - 2.0 * band * 0.5, 1e-15);

    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.5f, 0.0f, 0.0f};
    figure->setWarp(std::move(warp));
    figure->addToMetaSurface(&doc);
    // Drops the call made by addToMetaSurface, so that modes holds only what setShape does.
    doc.clearLog();
    figure->setShape(makeMetaConeElement(0.0));
    // The old element left the field before it was deleted; the new one joined
    // with the figure's warp.
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
    EXPECT_EQ(figure->getAngleZ(), 0.0);
}

TEST_F(MetaConeFigureTest, ScaleAlongLocalXTransformKeepsRadiusWithUndoDoublesIt) {
    for (bool withUndo : {false, true}) {
        SCOPED_TRACE(withUndo);
        // Each pass needs a new figure, since the transform changes it in place.
        auto figure = makeMetaConeFigure();
        const Qx3DTMatrix m = localScaleX(*figure, 2.0);
        const double inner = 2.0 - band * 0.5;
        // Only the radius without its band * corner part is scaled, and the corner keeps 0.5. With
        // undo the radius becomes 2 * inner + band * 0.5, without undo it stays 2.
        const std::unique_ptr<QxUndoRecord> record = transformMetaFigure(*figure, m, withUndo);
        // The smaller image (y, unchanged) against the one that changed more (x).
        EXPECT_NEAR(figure->getRadius() - band * 0.5, withUndo ? 2.0 * inner : inner, 1e-9);
        EXPECT_NEAR(figure->getHeight(), 10.0, 1e-9);
        EXPECT_EQ(figure->getCorner(), 0.5);
        EXPECT_NEAR(figure->getAngleX(), 10.0, 1e-9);
        EXPECT_NEAR(figure->getAngleZ(), 30.0, 1e-9);
        EXPECT_NEAR(figure->getCentre().x, 1.0, 1e-9);
        EXPECT_EQ(figure->getElement()->getRadius(), figure->getRadius());
        EXPECT_EQ(record != nullptr, withUndo);
    }
}

TEST_F(MetaConeFigureTest, RigidMotionsAreUndoneByTheirInverses) {
    auto figure = makeMetaConeFigure();
    figure->addToMetaSurface(&doc);
    const std::vector<double> before = metaConeStateOf(*figure);
    // The pivot is not the figure's centre, so the rotation moves the centre as well as changing
    // the angles.
    const Qx3DPoint pivot(4, -1, 2);
    figure->rotate(0.3, -0.2, 0.7, pivot);
    // Without this check a rotate and rotateInverse that both did nothing would pass the
    // comparison further down.
    EXPECT_NE(metaConeStateOf(*figure), before);
    figure->rotateInverse(0.3, -0.2, 0.7, pivot);
    figure->move(Qx3DPoint(1, 2, 3));
    figure->moveInverse(Qx3DPoint(1, 2, 3));
    const std::vector<double> after = metaConeStateOf(*figure);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], 1e-9) << i;
    // Reversing negates the weight; twice restores it.
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), -1.0);
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), 1.0);
    EXPECT_EQ(doc.elementsInField(), 1);
}

TEST_F(MetaConeFigureTest, DeferredDragCloneAndDrawerBox) {
    // The setting outlives the test, so the old value is put back before the first ASSERT, which
    // could leave the test early.
    const bool old = isDrawFigureUpdateAfterMoving();
    setDrawFigureUpdateAfterMoving(true);
    auto figure = makeMetaConeFigure(0.0);
    figure->addToMetaSurface(&doc);
    // Between beginChange and endChange the figure moves but its element does not: it stays at x =
    // 1 and no field call is made. endChange then brings one withdrawal and one addition, and the
    // element arrives at x = 2.
    figure->beginChange();
    doc.clearLog();
    figure->move(Qx3DPoint(1, 0, 0));
    EXPECT_TRUE(doc.modes.empty());
    EXPECT_EQ(figure->getElement()->getCentrePoint().x, 1.0);
    figure->endChange();
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(figure->getElement()->getCentrePoint().x, 2.0);
    setDrawFigureUpdateAfterMoving(old);

    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* cone = dynamic_cast<QxMetaConeFigure*>(copy.get());
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(metaConeStateOf(*cone), metaConeStateOf(*figure));
    EXPECT_EQ(cone->getElement()->owner, cone);

    // Unturned, so that the boxes are those of the local box.
    figure->lockSurfaceCalculation();
    figure->setShapeParameters(figure->getCentre(), 2.0, 10.0, 0.5, 0.0, 0.0, 0.0);
    figure->unlockSurfaceCalculation();
    double b[6];
    figure->getDrawer()->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The bounds come with the maxima first. After the move the centre has x = 2 and z = 3, so
    // b[0] is 2 plus the visible radius and b[5] is 3 minus half the visible height, 5 - band *
    // 0.5.
    EXPECT_NEAR(b[0], 2.0 + 2.0 - band * 0.5, 1e-12);
    EXPECT_NEAR(b[5], 3.0 - 5.0 + band * 0.5, 1e-12);
    // The frame: 24 base points at 1.05 x the visible radius, lines to the apex.
    const std::vector<Qx3DPoint> frame = QxMetaConeDrawer::framePoints(*figure);
    ASSERT_EQ(frame.size(), 24u + 8u);
    EXPECT_NEAR(frame[0].x, 2.0 + 1.05 * figure->getVisibleRadius(), 1e-12);
    // Index 25 is the second point after the 24 of the base and lies at the apex, half the visible
    // height above the centre's z = 3.
    EXPECT_NEAR(frame[25].z, 3.0 + figure->getVisibleHeight() / 2.0, 1e-12);
}

} // namespace
