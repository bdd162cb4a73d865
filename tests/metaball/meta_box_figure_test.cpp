// The box metaball figure: its sizes follow the shared block rules (the
// pyramid's tests cover rotation, drag and warp ownership); here the box's
// own type, scale rule and attribute record.

#include "metaball/QxMetaBoxFigure.h"

#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaBoxDrawer.h"
#include "metaball/QxMetaBoxElement.h"

#include "tests/metaball/meta_block_kinds.h"
#include "tests/metaball/meta_figure_test_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double e = 2.0 * 0.545797981052593; // nominal minus shown width per unit corner

class MetaBoxFigureTest : public MetaDocumentTest<> {};

TEST_F(MetaBoxFigureTest, SetShapeCopiesTheElementsValues) {
    auto figure = makeMetaBoxFigure(5.0);
    EXPECT_EQ(figure->getType(), 10);
    EXPECT_EQ(figure->getCorner(), 2.0); // limited by the element's constructor
    EXPECT_EQ(figure->getElement()->owner, figure.get());
    figure->setShapeParameters(Qx3DPoint(4, 5, 6), 0.0, 6.0, 8.0, 1.0, 10.0, 20.0, 30.0);
    EXPECT_EQ(figure->getWidthX(), 0.0);
    EXPECT_EQ(figure->getElement()->getWidthX(), QxMetaBoxElement::minimumWidth);
    EXPECT_EQ(figure->getElement()->getCentrePoint(), Qx3DPoint(4, 5, 6));
}

TEST_F(MetaBoxFigureTest, UniformScaleDoublesTheShownBoxAndKeepsTheCorner) {
    for (bool withUndo : {false, true}) {
        auto figure = makeMetaBoxFigure(1.0, 30.0);
        Qx3DTMatrix m;
        makeScaleMatrix(m, 2.0, 2.0, 2.0);
        const std::unique_ptr<QxUndoRecord> record = transformMetaFigure(*figure, m, withUndo);
        EXPECT_NEAR(figure->getWidthX(), 2.0 * (4.0 - e) + e, 1e-9);
        EXPECT_NEAR(figure->getWidthY(), 2.0 * (6.0 - e) + e, 1e-9);
        EXPECT_NEAR(figure->getWidthZ(), 2.0 * (8.0 - e) + e, 1e-9);
        EXPECT_EQ(figure->getCorner(), 1.0);
        EXPECT_NEAR(figure->getAngleZ(), 30.0, 1e-9);
        EXPECT_EQ(figure->getCentre(), Qx3DPoint(2, 4, 6));
        EXPECT_NEAR(figure->getElement()->getWidthX(), figure->getWidthX(), 1e-15);
    }
}

TEST_F(MetaBoxFigureTest, CloneAndDrawerBox) {
    auto figure = makeMetaBoxFigure();
    figure->reverse();
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* box = dynamic_cast<QxMetaBoxFigure*>(copy.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(metaBoxStateOf(*box), metaBoxStateOf(*figure));
    EXPECT_EQ(box->getElement()->getWeight(), -1.0);
    EXPECT_EQ(box->getElement()->owner, box);

    // The drawer's box is the element's shrunk by the band on every side, and
    // the frame runs through the shown box's corners.
    double b[6];
    figure->getDrawer()->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_NEAR(b[0], 1.0 + 2.0 - e / 2.0, 1e-12);
    EXPECT_NEAR(b[5], 3.0 - 4.0 + e / 2.0, 1e-12);
    const std::vector<Qx3DPoint> frame = QxMetaBoxDrawer::framePoints(*figure);
    ASSERT_EQ(frame.size(), 8u);
    EXPECT_NEAR(frame[0].x, 1.0 - (2.0 - e / 2.0), 1e-12);
    EXPECT_NEAR(frame[6].z, 3.0 + (4.0 - e / 2.0), 1e-12);
}

} // namespace
