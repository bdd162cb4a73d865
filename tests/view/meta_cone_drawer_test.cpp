// The cone metaball figure's wire drawer against GL, seen from the front (x to
// the right, z up): the base circle edge on, the lines to the apex and the
// axis lines, drawn in the second pass as well.

#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaConeDrawer.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::uint32_t metaConeFrameColour = packRgb(220, 180, 40);

// Corner 0: the shown sizes are the stored ones, radius 8, height 12.
struct DrawnCone : metaDraw::DrawnFigure<QxMetaConeFigure> {
    DrawnCone()
        : DrawnFigure(u"cone", metaConeFrameColour,
                      new QxMetaConeElement(
                          QxMetaAxialShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 8.0, 12.0, 0.0},
                          {0, 0, 0}, nullptr)) {}
};

} // namespace

TEST(MetaConeDrawerTest, BaseLinesToTheApexAndAxesInBothPasses) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCone cone;
    const QxApplicationOptions& options = getApplicationOptions();
    const double r = 1.05 * 8.0 * metaDraw::pixelsPerUnit;
    const double h = 6.0 * metaDraw::pixelsPerUnit;

    int counts[2] = {0, 0};
    for (bool secondPass : {false, true}) {
        SCOPED_TRACE(secondPass);
        clearedFrontView();
        QxRecordingGLEngine engine;
        int load = 1;
        cone.figure.getDrawer()->drawPart(load, 0, false, false, secondPass, engine);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        const QImage image = gl.readPixels();
        counts[secondPass ? 1 : 0] = metaDraw::pixelsOf(image, metaConeFrameColour);
        // The base circle, edge on: a horizontal line at z = -6.
        EXPECT_GT(metaDraw::pixelsOf(image, metaConeFrameColour,
                           [&](double x, double y) {
                               return std::abs(y + h) < 1.0 && std::abs(x) < r - 2.0;
                           }),
                  40);
        // The lines from the rim to the apex, halfway up.
        EXPECT_GT(metaDraw::pixelsOf(image, metaConeFrameColour,
                           [&](double x, double y) {
                               return std::abs(y) < 1.5 && std::abs(std::abs(x) - r / 2.0) < 2.0;
                           }),
                  1);
        // The z axis runs up to the apex in the z-axis colour.
        EXPECT_GT(metaDraw::alongPlusY(image, h - 1.0, options.axisColorZ), 10);
        // Nothing above the apex or below the base.
        EXPECT_EQ(metaDraw::litPixels(image, [&](double, double y) { return std::abs(y) > h + 1.0; }), 0);
    }
    EXPECT_EQ(counts[0], counts[1]);
}

TEST(MetaConeDrawerTest, AWarpMovesTheFrameButNotTheAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCone cone;
    cone.figure.setShapeParameters(Qx3DPoint(0, 0, 0), 4.0, 12.0, 0.0, 0, 0, 0);
    cone.figure.setWarp(
        metaDraw::warpWith(&QxMetaWarp::move, {3.0f, 0.0f, 0.0f}, 8.0f, 8.0f, 12.0f));
    EXPECT_EQ(QxMetaConeDrawer::framePoints(cone.figure).size(), 24u + 4u * 11u);
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, cone.figure, engine, clearedFrontView);
    // The apex moved right by 3 units; the z axis line stays on x = 0.
    const double h = 6.0 * metaDraw::pixelsPerUnit;
    EXPECT_GT(metaDraw::pixelsOf(image, metaConeFrameColour,
                       [&](double x, double y) {
                           return std::abs(y - (h - 2.0)) < 2.0 &&
                                  std::abs(x - 3.0 * metaDraw::pixelsPerUnit) < 3.0;
                       }),
              0);
    EXPECT_GT(metaDraw::alongPlusY(image, h - 1.0, options.axisColorZ), 10);
}
