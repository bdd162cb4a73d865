// The cylinder metaball figure: adopting elements (the element keeps its own
// warp pointer), the transformWithUndo radius rule with its tie, and the
// attribute record with the caps.

#include "metaball/QxMetaCylinderFigure.h"

#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaCylinderDrawer.h"
#include "metaball/QxMetaCylinderElement.h"

#include "tests/metaball/meta_figure_test_document.h"
#include "tests/metaball/meta_round_kinds.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using meta_test::band;

class MetaCylinderFigureTest : public MetaDocumentTest<> {};

// An element carries its own warp pointer, separate from the figure's. Adopting an element leaves
// that pointer alone, while setWarp on the figure overwrites it, even with null.
TEST_F(MetaCylinderFigureTest, SetShapeKeepsTheWarpPointerTheElementCarries) {
    auto figure = makeMetaCylinderFigure();
    EXPECT_EQ(figure->getType(), 14);
    EXPECT_EQ(figure->getElement()->owner, figure.get());
    EXPECT_EQ(figure->getCorner(), 1.0);
    figure->setWarp(std::make_unique<QxMetaWarp>());
    EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
    figure->addToMetaSurface(&doc);
    // Emptied after the first registration, so the modes compared below come from setShape alone.
    doc.clearLog();

    QxMetaWarp other;
    QxMetaCylinderElement* element = makeMetaCylinderElement(2.0, false, true);
    element->setWarp(&other);
    figure->setShape(element);
    // Adopting withdraws the old element (mode 0) before it registers the new one (mode 1). With
    // one element left in the field, the replaced one is no longer referred to there.
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_EQ(figure->getElement()->getWarp(), &other);
    EXPECT_EQ(figure->getCorner(), 2.0);
    figure->setWarp(nullptr); // the figure hands its warp over here
    EXPECT_EQ(figure->getElement()->getWarp(), nullptr);
    figure->removeFromMetaSurface(&doc);
}

TEST_F(MetaCylinderFigureTest, TransformWithUndoTakesTheAxisThatChangedMore) {
    // The stored radius is the shown radius plus band, and only the shown part scales: a factor of
    // 2 gives 2 * (3 - band) + band, not 6.
    const double inner = 3.0 - band;
    const struct {
        double sx;
        double sy;
        double shown;
    } cases[] = {
        {2.0, 1.0, 2.0 * inner}, // x changed more
        {2.0, 0.0, 0.0},         // a tie: the y length 0 wins
        {1.0, 0.5, 0.5 * inner}, // y changed more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sy);
        auto figure = makeMetaCylinderFigure();
        Qx3DTMatrix m;
        makeScaleMatrix(m, c.sx, c.sy, 1.0);
        // In the tie x grows from inner to 2 * inner and y shrinks from inner to 0, so both change
        // by inner and y decides.
        std::unique_ptr<QxUndoRecord> record(figure->transformWithUndo(m));
        EXPECT_NEAR(figure->getRadius() - band, c.shown, 1e-9);
        EXPECT_NEAR(figure->getHeight(), 8.0, 1e-9);
        EXPECT_EQ(figure->getCorner(), 1.0);
    }
    // transform takes the smaller image.
    auto figure = makeMetaCylinderFigure();
    Qx3DTMatrix m;
    makeScaleMatrix(m, 2.0, 1.0, 0.5);
    figure->transform(m);
    // The shown radius maps to 2 * inner along x and 1 * inner along y; the smaller one equals the
    // old radius, so it stays 3.
    EXPECT_NEAR(figure->getRadius(), 3.0, 1e-9);
    EXPECT_NEAR(figure->getHeight() - 2.0 * band, 0.5 * (8.0 - 2.0 * band), 1e-9);
    EXPECT_NEAR(figure->getCentre().z, 1.5, 1e-12);
}

TEST_F(MetaCylinderFigureTest, CloneAndDrawerFrame) {
    auto figure = makeMetaCylinderFigure();
    figure->setWarp(std::make_unique<QxMetaWarp>());
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* cylinder = dynamic_cast<QxMetaCylinderFigure*>(copy.get());
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(metaCylinderStateOf(*cylinder), metaCylinderStateOf(*figure));
    ASSERT_NE(cylinder->getWarp(), nullptr);
    EXPECT_NE(cylinder->getWarp(), figure->getWarp());
    // The copied element must point at the copy's own warp; a pointer to the original's would
    // dangle once the original drops it.
    EXPECT_EQ(cylinder->getElement()->getWarp(), cylinder->getWarp());

    figure->setWarp(nullptr);
    const std::vector<Qx3DPoint> frame = QxMetaCylinderDrawer::framePoints(*figure);
    ASSERT_EQ(frame.size(), 48u + 8u);
    // The frame stands 5 percent outside the shown radius, whereas the bounding box below uses the
    // shown radius itself.
    const double r = 1.05 * (3.0 - band);
    const double h = 8.0 - 2.0 * band;
    EXPECT_NEAR(frame[0].x, 1.0 + r, 1e-12);
    EXPECT_NEAR(frame[0].z, 3.0 - h / 2.0, 1e-12);
    EXPECT_NEAR(frame[30].z, 3.0 + h / 2.0, 1e-12);
    double b[6];
    figure->getDrawer()->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_NEAR(b[0], 1.0 + 3.0 - band, 1e-12);
}

} // namespace
