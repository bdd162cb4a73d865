// The torus metaball figure: the radius rules of both transforms, rotation,
// the registration bracket, setShape's flags, the attribute undo record and
// clones.

#include "metaball/QxMetaTorusFigure.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaballDocument.h"

#include "tests/metaball/meta_figure_test_document.h"
#include "tests/metaball/meta_round_kinds.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using meta_test::degree;

using TorusTestDocument = MetaFigureTestDocument;

// Scale along the figure's local axes, about the world origin.
Qx3DTMatrix localScale(const QxMetaTorusFigure& f, double sx, double sy, double sz) {
    // As the matrices act on column vectors, rinv applies first: it turns the figure's local axes
    // onto the world axes, s scales there and r turns back. No translation is involved, so a
    // figure away from the origin also has its centre moved.
    Qx3DTMatrix r, rinv, s;
    makeRotationMatrix(r, f.getAngleX() * degree, f.getAngleY() * degree, f.getAngleZ() * degree);
    makeInverseRotationMatrix(rinv, f.getAngleX() * degree, f.getAngleY() * degree,
                              f.getAngleZ() * degree);
    makeScaleMatrix(s, sx, sy, sz);
    return r * s * rinv;
}

// Ring radius plus the part of the tube radius where the field reaches its surface level. For
// outer 3 and inner 1 this is 2 + 0.4542 * 1 = 2.4542.
double visibleOuter(const QxMetaTorusFigure& f) {
    return (f.getOuterRadius() + f.getInnerRadius()) / 2.0 +
           metaSurfaceRatio * (f.getOuterRadius() - f.getInnerRadius()) / 2.0;
}
double visibleTube(const QxMetaTorusFigure& f) {
    return metaSurfaceRatio * (f.getOuterRadius() - f.getInnerRadius()) / 2.0;
}

class MetaTorusFigureTest : public MetaDocumentTest<TorusTestDocument> {};

// Each case starts from a fresh 3/1 torus with three non-zero angles, so a rule that read world
// axes instead of local ones would fail.
TEST_F(MetaTorusFigureTest, RadiusRulesOfBothTransforms) {
    struct Case {
        const char* name;
        bool withUndo;
        // Factors along the local axes. The expectations below hard-code their results, so a new
        // case must fit its branch: a uniform one needs factor 2, a plain transform needs 1 as the
        // smaller of sx and sy, and one with undo needs 1, 1, 2.
        double sx, sy, sz;
    };
    const Case cases[] = {
        {"uniform 2, transform", false, 2, 2, 2}, {"uniform 2, with undo", true, 2, 2, 2},
        {"local x 2, transform", false, 2, 1, 1}, {"local z 2, with undo", true, 1, 1, 2},
        {"local y 3, transform", false, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = makeMetaTorusFigure(3, 1, 20, -35, 60, Qx3DPoint(1, 2, 3));
        const double outer = f->getOuterRadius();
        const double inner = f->getInnerRadius();
        // The visible sizes are taken before the transform, because the undo variant is specified
        // by what is seen and not by the field radii.
        const double vo = visibleOuter(*f);
        const double vt = visibleTube(*f);
        const Qx3DTMatrix m = localScale(*f, c.sx, c.sy, c.sz);
        const std::unique_ptr<QxUndoRecord> record = transformMetaFigure(*f, m, c.withUndo);
        if (c.sx == c.sy && c.sy == c.sz) {
            EXPECT_NEAR(f->getOuterRadius(), 2 * outer, 1e-9);
            EXPECT_NEAR(f->getInnerRadius(), 2 * inner, 1e-9);
        } else if (!c.withUndo) {
            // The shorter of the x and y images: unchanged; proportion kept.
            EXPECT_NEAR(f->getOuterRadius(), outer, 1e-9);
            EXPECT_NEAR(f->getInnerRadius(), inner, 1e-9);
        } else {
            // Local z alone thickens the tube while the visible outline stays. The visible tube
            // goes from 0.4542 to 0.9084 and the visible outer radius stays 2.4542, so the ring
            // radius falls to 1.5458 and the field tube radius grows to 2. The field radii become
            // about 3.5458 and -0.4542, which is why neither is compared with its old value here.
            EXPECT_NEAR(visibleOuter(*f), vo, 1e-9);
            EXPECT_NEAR(visibleTube(*f), 2 * vt, 1e-9);
        }
        // Scaling along the local axes maps each axis onto its own line, so the angles must come
        // back unchanged up to rounding.
        EXPECT_NEAR(f->getAngleX(), 20, 1e-7);
        EXPECT_NEAR(f->getAngleY(), -35, 1e-7);
        EXPECT_NEAR(f->getAngleZ(), 60, 1e-7);
        expectMetaTorusElementMatchesFigure(*f);
    }
}

TEST_F(MetaTorusFigureTest, TransformOfATinyOuterRadiusDropsTheInnerOne) {
    auto f = makeMetaTorusFigure(4e-05, 1e-05, 0, 0, 0, Qx3DPoint());
    Qx3DTMatrix m;
    makeScaleMatrix(m, 10, 10, 10);
    f->transform(m);
    // Keeping the proportion 1 to 4 would give an inner radius of 1e-04. At an outer radius this
    // small the transform gives exactly 0 instead, hence the exact comparison.
    EXPECT_NEAR(f->getOuterRadius(), 4e-04, 1e-15);
    EXPECT_EQ(f->getInnerRadius(), 0.0);
}

TEST_F(MetaTorusFigureTest, ThinTubeKeepsItsOrientationUnderTransform) {
    // Equal radii make a tube of zero thickness, so the orientation can't be recovered from the
    // tube's extent.
    auto f = makeMetaTorusFigure(2, 2, 30, 40, 50, Qx3DPoint());
    Qx3DTMatrix m;
    makeScaleMatrix(m, 2, 2, 2);
    f->transform(m);
    EXPECT_NEAR(f->getAngleX(), 30, 1e-7);
    EXPECT_NEAR(f->getAngleY(), 40, 1e-7);
    EXPECT_NEAR(f->getAngleZ(), 50, 1e-7);
    // The second doubling starts from radii of 4, so the 8 expected below covers both transforms.
    // The returned record is a raw pointer that the caller has to own.
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(m));
    EXPECT_NEAR(f->getAngleZ(), 50, 1e-7);
    EXPECT_NEAR(f->getOuterRadius(), 8, 1e-9);
    EXPECT_NEAR(f->getInnerRadius(), 8, 1e-9);
}

TEST_F(MetaTorusFigureTest, RotationTurnsTheFrameAndItsInverseRestoresIt) {
    auto f = makeMetaTorusFigure(3, 1, 0, 0, 0, Qx3DPoint(2, 0, 0));
    const Qx3DPoint pivot(0, 0, 1);
    // rotate takes radians while the angle getters return degrees. Relative to the pivot the
    // centre is (2, 0, -1), which turns to (0, 2, -1) and lands at (0, 2, 0).
    f->rotate(0, 0, std::numbers::pi / 2, pivot);
    EXPECT_NEAR(f->getAngleZ(), 90, 1e-9);
    EXPECT_NEAR(f->getCentre().x, 0, 1e-12);
    EXPECT_NEAR(f->getCentre().y, 2, 1e-12);
    expectMetaTorusElementMatchesFigure(*f);

    auto g = makeMetaTorusFigure(3, 1, 10, 20, 30, Qx3DPoint(1, -2, 5));
    // Turns about different axes don't commute, so three non-zero angles check that the inverse
    // undoes them in the opposite order and about the same pivot.
    g->rotate(0.3, -0.7, 1.1, pivot);
    g->rotateInverse(0.3, -0.7, 1.1, pivot);
    EXPECT_NEAR(g->getAngleX(), 10, 1e-9);
    EXPECT_NEAR(g->getAngleY(), 20, 1e-9);
    EXPECT_NEAR(g->getAngleZ(), 30, 1e-9);
    EXPECT_NEAR(g->getCentre().x, 1, 1e-12);
    EXPECT_NEAR(g->getCentre().y, -2, 1e-12);
    EXPECT_NEAR(g->getCentre().z, 5, 1e-12);
}

TEST_F(MetaTorusFigureTest, MovesWithdrawAndReaddOnceAndADeferredDragWaitsForEndChange) {
    auto f = makeMetaTorusFigure(3, 1, 0, 0, 0, Qx3DPoint());
    f->addToMetaSurface(&doc);
    ASSERT_EQ(doc.elementsInField(), 1);
    // Drops what has been logged so far, so that the list compared next holds the effect of the
    // move alone.
    doc.clearLog();
    f->move(Qx3DPoint(1, 0, 0));
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(f->getElement()->getCentrePoint().x, 1.0);

    // The drawing flag is shared by all figures. It has to be on when beginChange runs and is put
    // back before the assertion, since a fatal failure would leave the test early with the flag
    // still changed.
    const bool old = isDrawFigureUpdateAfterMoving();
    setDrawFigureUpdateAfterMoving(true);
    f->beginChange();
    setDrawFigureUpdateAfterMoving(old);
    ASSERT_TRUE(f->isInChange());
    doc.clearLog();
    f->move(Qx3DPoint(1, 0, 0));
    f->rotate(0, 0, 0.5, Qx3DPoint());
    EXPECT_TRUE(doc.modes.empty());
    // The figure has moved twice but its element still has the x of the first move. endChange then
    // brings the element up to date for both the move and the rotation with a single 0, 1 pair.
    EXPECT_EQ(f->getElement()->getCentrePoint().x, 1.0) << "the element waits";
    f->endChange();
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    expectMetaTorusElementMatchesFigure(*f);
    EXPECT_EQ(doc.elementsInField(), 1);
    // Takes the element out of the document before f is destroyed at the end of the scope.
    f->removeFromMetaSurface(&doc);
}

TEST_F(MetaTorusFigureTest, SetShapeClearsInChangeButKeepsSuspended) {
    auto f = makeMetaTorusFigure(3, 1, 0, 0, 0, Qx3DPoint());
    const bool old = isDrawFigureUpdateAfterMoving();
    setDrawFigureUpdateAfterMoving(true);
    f->beginChange();
    setDrawFigureUpdateAfterMoving(old);
    f->setSuspended(true);
    // The replacement differs from the old shape in centre, angle, weight, softness and radii. The
    // figure has to read its own radii and angles from it and set the element's owner back to
    // itself.
    f->setShape(new QxMetaTorusElement(
        QxMetaTorusShape{{Qx3DPoint(1, 1, 1), {0, 90, 0}, 2, 0.5}, 5, 1}, {0, 0, 0}, nullptr));
    EXPECT_FALSE(f->isInChange());
    EXPECT_TRUE(f->isSuspended());
    EXPECT_EQ(f->getOuterRadius(), 5.0);
    EXPECT_EQ(f->getAngleY(), 90.0);
    EXPECT_EQ(f->getElement()->owner, f.get());
}

TEST_F(MetaTorusFigureTest, TransformWithUndoAndDeformAreUndoneExactly) {
    auto f = makeMetaTorusFigure(3, 1, 15, 25, 35, Qx3DPoint(1, 2, 3));
    // Doubling local z changes both radii under the undo rule, so the undo below has something
    // real to restore.
    const Qx3DTMatrix m = localScale(*f, 1, 1, 2);
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(m));
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->undo());
    // Exact comparisons: scaling back by one half could leave rounding errors, so the values from
    // before the transform have to return bit for bit.
    EXPECT_EQ(f->getOuterRadius(), 3.0);
    EXPECT_EQ(f->getInnerRadius(), 1.0);
    EXPECT_EQ(f->getAngleX(), 15.0);
    EXPECT_TRUE(f->getCentre() == Qx3DPoint(1, 2, 3));
    expectMetaTorusElementMatchesFigure(*f);
}

TEST_F(MetaTorusFigureTest, CloneOwnsItsOwnWarpAndReverseNegatesTheWeight) {
    // The three sizes match the extents of the unrotated field box: 2 * 3 across the ring twice,
    // and 3 - 1 through the tube. The lambda hands the shared helper the torus's own check of
    // element against figure.
    expectMetaCloneOwnsItsWarpAndReversesAlone(
        makeMetaTorusFigure(3, 1, 5, 6, 7, Qx3DPoint(1, 2, 3)), 11, {6.0f, 6.0f, 2.0f},
        [](const QxMetaTorusFigure& t) { expectMetaTorusElementMatchesFigure(t); });
}

TEST_F(MetaTorusFigureTest, VisibleRadiiAndTheDrawerBoxAroundThem) {
    // Outer 3, inner 1: visible radii 2.454202018947407 and 1.545797981052593.
    auto f = makeMetaTorusFigure(3, 1, 0, 0, 0, Qx3DPoint());
    // The surface lies 0.4542 either side of the ring circle of radius 2, so subtracting the
    // visible tube diameter from the outer radius gives the inner one.
    EXPECT_NEAR(visibleOuter(*f), 2.454202018947407, 1e-12);
    EXPECT_NEAR(visibleOuter(*f) - 2 * visibleTube(*f), 1.545797981052593, 1e-12);
    // The field box narrowed by the visible tube times (1 - r0) on every side,
    // still holding the drawn loops (at 1.05 times the visible radii).
    const double h = metaSurfaceRatio * 1.0 * (1.0 - metaSurfaceRatio);
    // The highs come first, then the lows. With h about 0.2479 the box reaches 2.7521 in x and
    // 0.7521 in z, while the drawn loops need 1.05 * 2.4542 = 2.5769 and 1.05 * 0.4542 = 0.4769,
    // so both fit.
    double hi[3], lo[3];
    f->getDrawer()->getBoundingBox(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]);
    EXPECT_NEAR(hi[0], 3.0 - h, 1e-6);
    EXPECT_NEAR(lo[1], -3.0 + h, 1e-6);
    EXPECT_NEAR(hi[2], 1.0 - h, 1e-6);
    EXPECT_GT(hi[0], 1.05 * visibleOuter(*f));
    EXPECT_GT(hi[2], 1.05 * visibleTube(*f));
}

} // namespace
