// The torus metaball figure's wire drawer against GL: the outer and inner
// equators at the enlarged visible radii, the three axis lines without a warp,
// nothing in the second pass, and the drawer's narrowed boxes.

#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaTorusDrawer.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::uint32_t torusColour = packRgb(40, 200, 220);

// Outer 8, inner 4: ring 6, tube 2; visible radii 6 +- 0.908404.
struct DrawnTorus : metaDraw::DrawnFigure<QxMetaTorusFigure> {
    DrawnTorus()
        : DrawnFigure(u"torus", torusColour,
                      new QxMetaTorusElement(
                          QxMetaTorusShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 8, 4},
                          {0, 0, 0}, nullptr)) {}
};

} // namespace

TEST(MetaTorusDrawerTest, EquatorsAtTheEnlargedVisibleRadiiAndAxesWithoutWarp) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnTorus torus;
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, torus.figure, engine);

    const double tube = metaSurfaceRatio * 2.0;
    const double outer = 1.05 * (6.0 + tube) * metaDraw::pixelsPerUnit;
    const double inner = 1.05 * (6.0 - tube) * metaDraw::pixelsPerUnit;
    // Off the axes (where the axis lines and the tube sections lie), lit
    // pixels sit on the outer equator, the inner one or the top/bottom circle
    // between them, seen from above.
    EXPECT_GT(metaDraw::onCircle(image, outer, torusColour), 80);
    EXPECT_GT(metaDraw::onCircle(image, inner, torusColour), 60);
    EXPECT_EQ(metaDraw::litOutsideCircle(image, outer), 0);
    EXPECT_EQ(metaDraw::litInsideOffTheAxes(image, inner), 0);

    // The axes are drawn with no warp: x along +x to the outer equator, y
    // along +y, none on the negative sides.
    const QxApplicationOptions& options = getApplicationOptions();
    EXPECT_GT(metaDraw::alongPlusX(image, inner - 2.0, options.axisColorX), 5);
    EXPECT_GT(metaDraw::alongPlusY(image, inner - 2.0, options.axisColorY), 5);
    EXPECT_EQ(metaDraw::pixelsOf(image, options.axisColorX, [](double x, double) { return x < -1.0; }), 0);
}

TEST(MetaTorusDrawerTest, SecondPassDrawsNothing) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnTorus torus;
    QxDrawer* drawer = torus.figure.getDrawer();
    QxRecordingGLEngine engine;
    metaDraw::expectNothingInTheSecondPass(gl, drawer, engine);
    metaDraw::expectTwoPassIsTheFirstPass(gl, drawer, engine);
}

TEST(MetaTorusDrawerTest, LoopsFollowTheWarpAndBoxesAreNarrowedByTheTubeMargin) {
    DrawnTorus torus;
    Qx3DPoint plain[QxMetaTorusDrawer::loopCount * QxMetaTorusDrawer::loopSegments];
    QxMetaTorusDrawer::loopPoints(torus.figure, plain);
    EXPECT_NEAR(plain[0].x, 1.05 * (6.0 + 2.0 * metaSurfaceRatio), 1e-12);
    EXPECT_NEAR(plain[2 * QxMetaTorusDrawer::loopSegments].x, 1.05 * (6.0 - 2.0 * metaSurfaceRatio),
                1e-12);

    double f[6], d[6];
    torus.figure.getBoundingBox(f[0], f[1], f[2], f[3], f[4], f[5]);
    torus.figure.getDrawer()->getBoundingBox(d[0], d[1], d[2], d[3], d[4], d[5]);
    const double h = metaSurfaceRatio * 2.0 * (1.0 - metaSurfaceRatio);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(d[k], f[k] - h, 1e-6);
        EXPECT_NEAR(d[3 + k], f[3 + k] + h, 1e-6);
    }
    // The narrowed box still holds the drawn outer equator and the top circle.
    EXPECT_GT(d[0], plain[0].x);
    EXPECT_GT(d[2], 1.05 * 2.0 * metaSurfaceRatio);

    torus.figure.setWarp(
        metaDraw::warpWith(&QxMetaWarp::move, {1.0f, 0.0f, 0.0f}, 16.0f, 16.0f, 4.0f));
    Qx3DPoint warped[QxMetaTorusDrawer::loopCount * QxMetaTorusDrawer::loopSegments];
    QxMetaTorusDrawer::loopPoints(torus.figure, warped);
    for (int i = 0; i < QxMetaTorusDrawer::loopCount * QxMetaTorusDrawer::loopSegments; ++i)
        EXPECT_NEAR(warped[i].x - plain[i].x, 1.0, 1e-5);
    Qx3DPoint ends[3];
    QxMetaTorusDrawer::axisEnds(torus.figure, ends);
    EXPECT_NEAR(ends[0].x, plain[0].x, 1e-12) << "axis lines are not warped";
}
