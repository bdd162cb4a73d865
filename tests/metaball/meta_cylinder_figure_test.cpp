// The cylinder metaball figure: adopting elements (the element keeps its own
// warp pointer), the transformWithUndo radius rule with its tie, and the
// attribute record with the caps.

#include "metaball/QxMetaCylinderFigure.h"

#include "figures/materials/QxMaterial.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaCylinderDrawer.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderUndoRecord.h"

#include "tests/metaball/meta_figure_test_document.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using meta_test::band;

QxMetaCylinderElement* makeCylinderElement(double corner = 1.0, bool top = true,
                                           bool bottom = true) {
    return new QxMetaCylinderElement(1.0, 1.0, 3.0, 8.0, corner, 0.0, 0.0, 0.0, Qx3DPoint(1, 2, 3),
                                     top, bottom, 255, 255, 255, nullptr);
}

std::unique_ptr<QxMetaCylinderFigure> makeCylinderFigure() {
    auto figure = std::make_unique<QxMetaCylinderFigure>();
    figure->setShape(makeCylinderElement());
    return figure;
}

std::vector<double> metaCylinderFigureStateOf(const QxMetaCylinderFigure& f) {
    const QxMetaCylinderElement& el = *f.getElement();
    double b[6];
    el.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    return {f.getCentre().x,
            f.getCentre().z,
            f.getAngleY(),
            f.getRadius(),
            f.getHeight(),
            f.getCorner(),
            el.getCentrePoint().x,
            el.getRadius(),
            el.getHeight(),
            el.getCorner(),
            el.getAngleY(),
            el.getWeight(),
            el.getSoftness(),
            double(el.hasCapTop()),
            double(el.hasCapBottom()),
            b[0],
            b[5],
            double(f.isSelected()),
            f.getWarp() ? double(f.getWarp()->move[0]) : -1.0};
}

class MetaCylinderFigureTest : public ::testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&doc); }
    void TearDown() override { QxMaterial::setActiveDocument(nullptr); }

    MetaFigureTestDocument doc;
};

TEST_F(MetaCylinderFigureTest, SetShapeKeepsTheWarpPointerTheElementCarries) {
    auto figure = makeCylinderFigure();
    EXPECT_EQ(figure->getType(), 14);
    EXPECT_EQ(figure->getElement()->owner, figure.get());
    EXPECT_EQ(figure->getCorner(), 1.0);
    figure->setWarp(std::make_unique<QxMetaWarp>());
    EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
    figure->addToMetaSurface(&doc);
    doc.clearLog();

    QxMetaWarp other;
    QxMetaCylinderElement* element = makeCylinderElement(2.0, false, true);
    element->setWarp(&other);
    figure->setShape(element);
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_EQ(figure->getElement()->getWarp(), &other);
    EXPECT_EQ(figure->getCorner(), 2.0);
    figure->setWarp(nullptr); // the figure hands its warp over here
    EXPECT_EQ(figure->getElement()->getWarp(), nullptr);
    figure->removeFromMetaSurface(&doc);
}

TEST_F(MetaCylinderFigureTest, TransformWithUndoTakesTheAxisThatChangedMore) {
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
        auto figure = makeCylinderFigure();
        Qx3DTMatrix m;
        makeScaleMatrix(m, c.sx, c.sy, 1.0);
        std::unique_ptr<QxUndoRecord> record(figure->transformWithUndo(m));
        EXPECT_NEAR(figure->getRadius() - band, c.shown, 1e-9);
        EXPECT_NEAR(figure->getHeight(), 8.0, 1e-9);
        EXPECT_EQ(figure->getCorner(), 1.0);
    }
    // transform takes the smaller image.
    auto figure = makeCylinderFigure();
    Qx3DTMatrix m;
    makeScaleMatrix(m, 2.0, 1.0, 0.5);
    figure->transform(m);
    EXPECT_NEAR(figure->getRadius(), 3.0, 1e-9);
    EXPECT_NEAR(figure->getHeight() - 2.0 * band, 0.5 * (8.0 - 2.0 * band), 1e-9);
    EXPECT_NEAR(figure->getCentre().z, 1.5, 1e-12);
}

TEST_F(MetaCylinderFigureTest, AttributeRecordRoundTripsCapsAndWarpExactly) {
    auto figure = makeCylinderFigure();
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.5f, 0.0f, 0.0f};
    warp->setSize(5.0f, 5.0f, 7.0f);
    figure->setWarp(std::move(warp));
    figure->addToMetaSurface(&doc);
    const std::vector<double> before = metaCylinderFigureStateOf(*figure);

    QxMetaCylinderUndoRecord record(*figure);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"円柱メタボールの属性の変更");
    figure->lockSurfaceCalculation();
    figure->setShapeParameters(Qx3DPoint(5, 5, 5), 4.0, 6.0, 0.5, 0.0, 45.0, 0.0);
    figure->getElement()->setCaps(false, true);
    figure->getElement()->setWeight(-1.0);
    figure->setWarp(nullptr);
    figure->unlockSurfaceCalculation();
    figure->select(true);
    const std::vector<double> after = metaCylinderFigureStateOf(*figure);
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
        doc.clearLog();
        EXPECT_TRUE(record.undo());
        EXPECT_EQ(metaCylinderFigureStateOf(*figure), before) << round;
        EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
        EXPECT_TRUE(record.redo());
        EXPECT_EQ(metaCylinderFigureStateOf(*figure), after) << round;
    }
    figure->removeFromMetaSurface(&doc);
}

TEST_F(MetaCylinderFigureTest, CloneAndDrawerFrame) {
    auto figure = makeCylinderFigure();
    figure->setWarp(std::make_unique<QxMetaWarp>());
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* cylinder = dynamic_cast<QxMetaCylinderFigure*>(copy.get());
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(metaCylinderFigureStateOf(*cylinder), metaCylinderFigureStateOf(*figure));
    ASSERT_NE(cylinder->getWarp(), nullptr);
    EXPECT_NE(cylinder->getWarp(), figure->getWarp());
    EXPECT_EQ(cylinder->getElement()->getWarp(), cylinder->getWarp());

    figure->setWarp(nullptr);
    const std::vector<Qx3DPoint> frame = QxMetaCylinderDrawer::framePoints(*figure);
    ASSERT_EQ(frame.size(), 48u + 8u);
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
