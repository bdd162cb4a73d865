// The ellipsoid metaball figure: both transforms, rotation, control point,
// the attribute undo record, clones and the drawer's boxes.

#include "metaball/QxMetaEllipsoidFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"

#include "tests/metaball/meta_figure_test_document.h"
#include "tests/metaball/meta_round_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The tolerance is absolute and applies to each axis by itself. A NaN coordinate makes its
// comparison false, so such points count as different.
bool isNearlyEqualPoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// Gives the suite its name. GoogleTest builds a new fixture object for each test.
class MetaEllipsoidFigureTest : public MetaDocumentTest<> {};

TEST_F(MetaEllipsoidFigureTest, TransformsFollowTheImagesOfTheRadiusVectors) {
    // Both ways of transforming must give the same figure, so the same checks run on each.
    for (bool withUndo : {false, true}) {
        SCOPED_TRACE(withUndo ? "transformWithUndo" : "transform");
        // Uniform scale 2 about the origin: radii and warp size double,
        // angles kept, centre scaled.
        auto f = makeMetaEllipsoidFigure(1, 2, 3, 10, 20, 30, Qx3DPoint(1, 1, 1));
        auto w = std::make_unique<QxMetaWarp>();
        w->twist = {0.0f, 0.0f, 20.0f};
        const double r0 = metaSurfaceRatio;
        // Twice r0 times the radii 1, 2 and 3, which is the full width of the visible surface on
        // each axis.
        w->setSize(float(2 * r0), float(4 * r0), float(6 * r0));
        // w is empty after the move, so the warp is read back through the figure from here on.
        f->setWarp(std::move(w));
        Qx3DTMatrix m;
        makeScaleMatrix(m, 2, 2, 2);
        std::unique_ptr<QxUndoRecord> record = transformMetaFigure(*f, m, withUndo);
        EXPECT_NEAR(f->getRadius(0), 2, 1e-9);
        EXPECT_NEAR(f->getRadius(1), 4, 1e-9);
        EXPECT_NEAR(f->getRadius(2), 6, 1e-9);
        EXPECT_NEAR(f->getAngleX(), 10, 1e-7);
        EXPECT_NEAR(f->getAngleY(), 20, 1e-7);
        EXPECT_NEAR(f->getAngleZ(), 30, 1e-7);
        EXPECT_TRUE(isNearlyEqualPoint(f->getCentre(), Qx3DPoint(2, 2, 2)));
        ASSERT_NE(f->getWarp(), nullptr);
        // 6 * r0 doubled. The size is stored from floats, hence the wider tolerance.
        EXPECT_NEAR(f->getWarp()->size[2], 12 * r0, 1e-5);
        expectMetaEllipsoidElementMatchesFigure(*f);
        EXPECT_EQ(f->getElement()->getExponent(2), 4u) << "exponents stay";

        // A rotation by 90 degrees about world z of an unturned ellipsoid.
        auto g = makeMetaEllipsoidFigure(1, 2, 3, 0, 0, 0, Qx3DPoint());
        Qx3DTMatrix q;
        // The matrix takes radians while the figure reports degrees: pi / 2 here is 90 below.
        makeRotationMatrix(q, 0, 0, std::numbers::pi / 2);
        record = transformMetaFigure(*g, q, withUndo);
        EXPECT_NEAR(g->getAngleZ(), 90, 1e-7);
        // The turn has to go into the angle, with each radius staying on its own axis. Radii
        // swapped to (2, 1, 3) at angle 0 would describe the same outline but fail here.
        EXPECT_NEAR(g->getRadius(1), 2, 1e-9);
    }
}

TEST_F(MetaEllipsoidFigureTest, NonUniformScaleAlongWorldXStretchesTheXRadius) {
    auto f = makeMetaEllipsoidFigure(1, 1, 1, 0, 0, 0, Qx3DPoint());
    Qx3DTMatrix m;
    makeScaleMatrix(m, 3, 1, 1);
    f->transform(m);
    EXPECT_NEAR(f->getRadius(0), 3, 1e-12);
    EXPECT_NEAR(f->getRadius(1), 1, 1e-12);
    // Collapsing the z axis leaves a tiny radius and zero angles.
    auto g = makeMetaEllipsoidFigure(1, 1, 1, 0, 0, 30, Qx3DPoint());
    makeScaleMatrix(m, 1, 1, 0);
    g->transform(m);
    // The figure started at 30 degrees. With one radius vector collapsed, the angle is expected to
    // be exactly 0, not the old one.
    EXPECT_EQ(g->getAngleZ(), 0.0);
    // Read from the element, which raises a radius of 0 to its lower limit of 5e-05.
    EXPECT_EQ(g->getElement()->getRadius(2), 5e-05);
}

TEST_F(MetaEllipsoidFigureTest, RotateThenRotateInverseRestoresCentreAndAngles) {
    auto f = makeMetaEllipsoidFigure(1, 2, 3, 10, 20, 30, Qx3DPoint(1, -2, 5));
    const Qx3DPoint pivot(0, 0, 1);
    f->rotate(0.3, -0.7, 1.1, pivot);
    expectMetaEllipsoidElementMatchesFigure(*f);
    // Takes the same angles and pivot as rotate, not negated ones. Turns about different axes
    // don't commute, so rotate with the signs flipped would in general not lead back.
    f->rotateInverse(0.3, -0.7, 1.1, pivot);
    EXPECT_NEAR(f->getAngleX(), 10, 1e-9);
    EXPECT_NEAR(f->getAngleY(), 20, 1e-9);
    EXPECT_NEAR(f->getAngleZ(), 30, 1e-9);
    EXPECT_TRUE(isNearlyEqualPoint(f->getCentre(), Qx3DPoint(1, -2, 5)));

    auto g = makeMetaEllipsoidFigure(1, 1, 1, 0, 0, 0, Qx3DPoint(2, 0, 0));
    g->rotate(0, 0, std::numbers::pi / 2, Qx3DPoint());
    EXPECT_NEAR(g->getAngleZ(), 90, 1e-9);
    // The pivot is the origin, so the centre moves too: (2, 0, 0) turned by 90 degrees about z is
    // (0, 2, 0).
    EXPECT_NEAR(g->getCentre().y, 2, 1e-12);
}

TEST_F(MetaEllipsoidFigureTest, ControlPointMovesTheCentreInsideTheBracket) {
    auto f = makeMetaEllipsoidFigure(1, 1, 1, 0, 0, 0, Qx3DPoint());
    f->addToMetaSurface(&doc);
    // Drops what adding the figure may have logged, so that modes holds just the entries of the
    // drag.
    doc.clearLog();
    std::vector<QxControlPoint*> points;
    f->collectControlPoints(points, false);
    ASSERT_EQ(points.size(), 1u);
    // The collected points belong to the caller.
    for (QxControlPoint* p : points)
        delete p;
    f->offsetControlPoints({Qx3DPoint(1, 2, 3)}, {0}, false);
    EXPECT_TRUE(f->getElement()->getCentrePoint() == Qx3DPoint(1, 2, 3));
    // One 0 followed by one 1: the move opens and closes a single bracket.
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    // Gets the same offset as the move and subtracts it. With these whole numbers the centre
    // returns to exactly 0.
    f->unmoveControlPoints({Qx3DPoint(1, 2, 3)}, {0});
    EXPECT_TRUE(f->getCentre() == Qx3DPoint(0, 0, 0));
    std::vector<Qx3DPoint> vertices;
    f->getVertices(vertices);
    EXPECT_EQ(vertices.size(), 1u);
    f->removeFromMetaSurface(&doc);
}

TEST_F(MetaEllipsoidFigureTest, TransformWithUndoAndDeferredDragAreExact) {
    auto f = makeMetaEllipsoidFigure(1, 2, 3, 15, 25, 35, Qx3DPoint(1, 2, 3));
    Qx3DTMatrix m;
    // An uneven scale on a turned ellipsoid changes angles as well as radii. Exact equality after
    // undo therefore asks for the saved values, as scaling back by 1, 1/4 and 1/2 could leave
    // rounding errors.
    makeScaleMatrix(m, 1, 4, 2);
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(m));
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(f->getRadius(1), 2.0);
    EXPECT_EQ(f->getAngleY(), 25.0);
    EXPECT_TRUE(f->getCentre() == Qx3DPoint(1, 2, 3));
    expectMetaEllipsoidElementMatchesFigure(*f);

    f->addToMetaSurface(&doc);
    const bool old = isDrawFigureUpdateAfterMoving();
    // The flag is global, so it is raised just around beginChange and then put back. When its old
    // value is false, the figure has to remember the deferral until endChange.
    setDrawFigureUpdateAfterMoving(true);
    f->beginChange();
    setDrawFigureUpdateAfterMoving(old);
    doc.clearLog();
    f->move(Qx3DPoint(1, 0, 0));
    EXPECT_TRUE(doc.modes.empty());
    // The figure's centre is already meant to be at x = 2, while the element still has 1 and the
    // document has seen no bracket.
    EXPECT_EQ(f->getElement()->getCentrePoint().x, 1.0) << "the element waits";
    f->endChange();
    // The whole drag costs one bracket, logged when the change ends; the element then matches the
    // figure again.
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    expectMetaEllipsoidElementMatchesFigure(*f);
    f->removeFromMetaSurface(&doc);
}

TEST_F(MetaEllipsoidFigureTest, CloneOwnsItsOwnWarpAndReverseNegatesTheWeight) {
    expectMetaCloneOwnsItsWarpAndReversesAlone(
        makeMetaEllipsoidFigure(1, 2, 3, 5, 6, 7, Qx3DPoint(1, 2, 3)), 7, {1.0f, 2.0f, 3.0f},
        [](const QxMetaEllipsoidFigure& e) {
            expectMetaEllipsoidElementMatchesFigure(e);
            // The exponent isn't among the arguments above: makeMetaEllipsoidFigure sets it, and
            // it has to survive cloning.
            EXPECT_EQ(e.getElement()->getExponent(1), 3u);
        });
}

TEST_F(MetaEllipsoidFigureTest, DrawerBoxIsTheFieldBoxShrunkToTheVisibleSize) {
    auto f = makeMetaEllipsoidFigure(1, 2, 3, 0, 0, 0, Qx3DPoint(1, 0, 0));
    double hi[3], lo[3];
    // The maxima come first, then the minima.
    f->getDrawer()->getBoundingBox(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]);
    const double r0 = metaSurfaceRatio;
    // Centre 1 plus r0 times radius 1. The field itself reaches out to 1 + 1 = 2, so an unshrunk
    // box would fail here.
    EXPECT_NEAR(hi[0], 1 + r0, 1e-6);
    EXPECT_NEAR(lo[0], 1 - r0, 1e-6);
    EXPECT_NEAR(hi[1], 2 * r0, 1e-6);
    EXPECT_NEAR(lo[2], -3 * r0, 1e-6);
}

} // namespace
