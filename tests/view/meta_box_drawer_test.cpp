// The box metaball figure's wire drawer against GL, seen from the front (x to
// the right, z up): the two z faces, the four side edges and the axis lines,
// with and without a warp, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaBoxDrawer.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::uint32_t metaBoxFrameColour = packRgb(40, 200, 220);

// Corner 0: the shown widths are the stored ones, 12 x 8 x 10.
struct DrawnBox : metaDraw::DrawnFigure<QxMetaBoxFigure> {
    DrawnBox()
        : DrawnFigure(u"box", metaBoxFrameColour,
                      metaDraw::blockElement<QxMetaBoxElement>(12.0, 8.0, 10.0)) {}
};

} // namespace

TEST(MetaBoxDrawerTest, FaceLoopsSideEdgesAndAxesWithoutAWarp) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBox box;
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, box.figure, engine, clearedFrontView);

    const double hx = 6.0 * metaDraw::pixelsPerUnit;
    const double hz = 5.0 * metaDraw::pixelsPerUnit;
    // The z faces, edge on: horizontal lines at z = +-5; the side edges:
    // vertical lines at x = +-6.
    metaDraw::expectRectangleSides(image, metaBoxFrameColour, hx, hz, 25, 20);
    // The x and z axis lines to the shown half widths, in the axis colours.
    EXPECT_GT(metaDraw::alongPlusX(image, hx - 1.0, options.axisColorX), 10);
    EXPECT_GT(metaDraw::alongPlusY(image, hz - 1.0, options.axisColorZ), 8);
    // Nothing outside the box.
    EXPECT_EQ(metaDraw::litOutsideBox(image, hx, hz), 0);

    metaDraw::expectNothingInTheSecondPass(gl, box.figure.getDrawer(), engine, clearedFrontView);
}

TEST(MetaBoxDrawerTest, AWarpStretchesTheFrameButNotTheAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBox box;
    box.figure.setShapeParameters(Qx3DPoint(0, 0, 0), 6.0, 8.0, 10.0, 0.0, 0, 0, 0);
    box.figure.setWarp(
        metaDraw::warpWith(&QxMetaWarp::expand, {2.0f, 1.0f, 1.0f}, 6.0f, 8.0f, 10.0f));
    EXPECT_EQ(QxMetaBoxDrawer::framePoints(box.figure).size(), 2u * 40u + 4u * 11u);
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, box.figure, engine, clearedFrontView);

    const double hx = 3.0 * metaDraw::pixelsPerUnit;
    // The side edges moved out to twice the half width.
    EXPECT_GT(metaDraw::pixelsOf(image, metaBoxFrameColour,
                       [&](double x, double) { return std::abs(std::abs(x) - 2.0 * hx) < 1.0; }),
              20);
    // The x axis still ends at the unwarped half width.
    EXPECT_EQ(metaDraw::pixelsOf(image, options.axisColorX, [&](double x, double) { return x > hx + 1.5; }),
              0);
}
