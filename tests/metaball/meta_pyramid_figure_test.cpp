// The pyramid metaball figure: how the figure's copies and the element follow
// setShape, the transforms, the deferred drag and the attribute undo record.

#include "metaball/QxMetaPyramidFigure.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaPyramidDrawer.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaballDocument.h"

#include "tests/metaball/meta_block_kinds.h"
#include "tests/metaball/meta_figure_test_document.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using meta_test::band;

using PyramidTestDocument = MetaFigureTestDocument;

class MetaPyramidFigureTest : public MetaDocumentTest<PyramidTestDocument> {};

TEST_F(MetaPyramidFigureTest, SetShapeKeepsTheFiguresValuesAndRaisesTheElements) {
    auto figure = makeMetaPyramidFigure();
    EXPECT_EQ(figure->getType(), 18);
    EXPECT_EQ(figure->getCorner(), 1.0);
    EXPECT_EQ(figure->getElement()->owner, figure.get());
    // The corner of 1 is taken off on both sides and about 0.4542 of it is added back, so a width
    // of 4 shows as about 2.9084.
    EXPECT_NEAR(figure->getVisibleBottomWidth(), 4.0 - 2.0 + 2.0 * 0.454202018947407, 1e-15);

    // The figure keeps the width of 0 as typed, while its element raises it to a small positive
    // minimum. The two copies may therefore differ, and the figure's is the one to show to a user.
    figure->setShape(0.0, 3.0, 6.0, 1.0, 10.0, 20.0, 30.0, Qx3DPoint(4, 5, 6));
    EXPECT_EQ(figure->getBottomWidth(), 0.0);
    EXPECT_EQ(figure->getElement()->getBottomWidth(), 5e-05);
    EXPECT_EQ(figure->getAngleZ(), 30.0);
    EXPECT_EQ(figure->getElement()->getCentrePoint(), Qx3DPoint(4, 5, 6));
}

// One scale to apply and the path to take. At angleZ 90 the pyramid's own x axis lies along world
// y, so the factor 2 moves from sx to sy.
struct ScaleCase {
    double angleZ;
    double sx, sy, sz; // world scale factors
    bool withUndo;
};

class MetaPyramidScale : public MetaPyramidFigureTest,
                         public ::testing::WithParamInterface<ScaleCase> {};

// A scale along the pyramid's own x axis doubles the inner width and keeps
// the other sizes and the corner, through either path.
TEST_P(MetaPyramidScale, InnerWidthDoublesOtherSizesKept) {
    const ScaleCase& c = GetParam();
    auto figure = makeMetaPyramidFigure(c.angleZ);
    Qx3DTMatrix m;
    makeScaleMatrix(m, c.sx, c.sy, c.sz);
    const std::unique_ptr<QxUndoRecord> record = transformMetaFigure(*figure, m, c.withUndo);
    // The scale acts on the visible width, not the full one: 4 - 2 * 0.5458 = 2.9084 becomes
    // 5.8168, and the band added back gives a full width of about 6.9084, not 8. The corner can
    // stay 1 this way.
    EXPECT_NEAR(figure->getBottomWidth() - 2 * band, 2 * (4.0 - 2 * band), 1e-9);
    EXPECT_NEAR(figure->getBottomHeight(), 3.0, 1e-9);
    EXPECT_NEAR(figure->getHeight(), 6.0, 1e-9);
    EXPECT_EQ(figure->getCorner(), 1.0);
    EXPECT_NEAR(figure->getElement()->getBottomWidth(), figure->getBottomWidth(), 1e-15);
    // The frame is kept: the base axis still points along the original one.
    EXPECT_NEAR(std::fmod(figure->getAngleZ() - c.angleZ + 360.0, 180.0), 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Paths, MetaPyramidScale,
                         ::testing::Values(ScaleCase{0, 2, 1, 1, false},
                                           ScaleCase{0, 2, 1, 1, true},
                                           ScaleCase{90, 1, 2, 1, false},
                                           ScaleCase{90, 1, 2, 1, true}));

TEST_F(MetaPyramidFigureTest, RotateTurnsTheFrameAndRotateInverseRestoresIt) {
    auto figure = makeMetaPyramidFigure(0.0);
    const Qx3DPoint pivot(1, 0, 0);
    // rotate takes radians while the angle getters return degrees. The centre's offset (0, 2) from
    // the pivot turns into (-2, 0), which puts the centre at x = -1, y = 0.
    figure->rotate(0.0, 0.0, 0.5 * 3.14159265358979323846, pivot);
    EXPECT_NEAR(figure->getAngleZ(), 90.0, 1e-9);
    EXPECT_NEAR(figure->getCentre().x, -1.0, 1e-12);
    EXPECT_NEAR(figure->getCentre().y, 0.0, 1e-12);
    EXPECT_NEAR(figure->getElement()->getAngleZ(), 90.0, 1e-9);

    auto turned = makeMetaPyramidFigure(10.0);
    turned->setShape(4.0, 3.0, 6.0, 1.0, 10.0, -20.0, 30.0, Qx3DPoint(1, 2, 3));
    turned->rotate(0.3, -0.4, 0.7, pivot);
    // With three angles the inverse has to undo the single turns in reverse order; negating the
    // angles alone would not restore the frame.
    turned->rotateInverse(0.3, -0.4, 0.7, pivot);
    EXPECT_NEAR(turned->getAngleX(), 10.0, 1e-9);
    EXPECT_NEAR(turned->getAngleY(), -20.0, 1e-9);
    EXPECT_NEAR(turned->getAngleZ(), 30.0, 1e-9);
    EXPECT_NEAR(turned->getCentre().x, 1.0, 1e-12);
    EXPECT_NEAR(turned->getCentre().z, 3.0, 1e-12);
}

TEST_F(MetaPyramidFigureTest, DeferredDragUpdatesTheElementAtEndChange) {
    // The option is global, so its value is saved here and put back at the end of the test.
    const bool old = isDrawFigureUpdateAfterMoving();
    setDrawFigureUpdateAfterMoving(true);
    auto figure = makeMetaPyramidFigure();
    figure->addToMetaSurface(&doc);
    doc.clearLog();
    figure->beginChange();
    for (int step = 0; step < 4; ++step)
        figure->move(Qx3DPoint(0.5, 0, 0));
    // Four moves of 0.5 take the figure's centre from x = 1 to 3. The element stays at 1 until
    // endChange, and no withdraw or add is logged during the drag.
    EXPECT_EQ(figure->getCentre().x, 3.0);
    EXPECT_EQ(figure->getElement()->getCentrePoint().x, 1.0);
    // The frame follows the figure's copy at once.
    EXPECT_NEAR(QxMetaPyramidDrawer::framePoints(*figure)[4].x, 3.0, 1e-12);
    EXPECT_TRUE(doc.modes.empty());
    figure->endChange();
    // The whole drag costs one withdraw and one add, however many steps it had.
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(figure->getElement()->getCentrePoint().x, 3.0);
    setDrawFigureUpdateAfterMoving(old);
}

TEST_F(MetaPyramidFigureTest, ReverseCloneAndWarpOwnership) {
    auto figure = makeMetaPyramidFigure();
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.0f, 0.0f, 1.0f};
    warp->setSize(3.0f, 2.0f, 5.0f);
    figure->setWarp(std::move(warp));
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), -1.0);
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), 1.0);

    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* pyramid = dynamic_cast<QxMetaPyramidFigure*>(copy.get());
    ASSERT_NE(pyramid, nullptr);
    EXPECT_FALSE(pyramid->isInField());
    ASSERT_NE(pyramid->getWarp(), nullptr);
    // The copy has a warp of its own, and its element must point to that one. A pointer to the
    // original's warp would dangle once the original is destroyed.
    EXPECT_NE(pyramid->getWarp(), figure->getWarp());
    EXPECT_EQ(pyramid->getElement()->getWarp(), pyramid->getWarp());
    EXPECT_EQ(pyramid->getElement()->owner, pyramid);
    EXPECT_EQ(metaPyramidStateOf(*pyramid), metaPyramidStateOf(*figure));

    // The drawer's box is the figure's shrunk by the band on every side.
    figure->setWarp(nullptr);
    double b[6];
    // With the warp removed, the box follows from centre, half sizes and band alone. Entries 0 to
    // 2 are the upper limits and 3 to 5 the lower ones, so b[0] is the largest x, about 2.4542,
    // and b[5] the smallest z, about 0.5458.
    figure->getDrawer()->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_NEAR(b[0], 1.0 + 2.0 - band, 1e-12);
    EXPECT_NEAR(b[5], 3.0 - 3.0 + band, 1e-12);
}

} // namespace
