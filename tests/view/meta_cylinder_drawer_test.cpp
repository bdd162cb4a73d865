// The cylinder metaball figure's wire drawer against GL, seen from the front
// (x to the right, z up): the end circles edge on, the side lines and the
// axis lines, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaCylinderDrawer.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::uint32_t metaCylinderFrameColour = packRgb(60, 220, 90);

} // namespace

TEST(MetaCylinderDrawerTest, EndCirclesSideLinesAndAxesInTheFirstPassOnly) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    // Corner 0: shown radius 6, height 10.
    metaDraw::DrawnFigure<QxMetaCylinderFigure> cylinder(
        u"cylinder", metaCylinderFrameColour,
        new QxMetaCylinderElement(
            QxMetaAxialShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 6.0, 10.0, 0.0}, true,
            true, {0, 0, 0}, nullptr));
    QxMetaCylinderFigure& figure = cylinder.figure;
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, figure, engine, clearedFrontView);

    const double r = 1.05 * 6.0 * metaDraw::pixelsPerUnit;
    const double h = 5.0 * metaDraw::pixelsPerUnit;
    // The end circles edge on: horizontal lines at z = +-5; the side lines
    // at x = +-r.
    metaDraw::expectRectangleSides(image, metaCylinderFrameColour, r, h, 30, 20);
    // The axis lines without a warp.
    EXPECT_GT(metaDraw::alongPlusX(image, r - 1.0, options.axisColorX), 10);
    EXPECT_GT(metaDraw::alongPlusY(image, h - 1.0, options.axisColorZ), 8);

    metaDraw::expectNothingInTheSecondPass(gl, figure.getDrawer(), engine, clearedFrontView);

    // With a warp the side lines are 11-point strips.
    figure.setWarp(std::make_unique<QxMetaWarp>());
    EXPECT_EQ(QxMetaCylinderDrawer::framePoints(figure).size(), 48u + 4u * 11u);
}
