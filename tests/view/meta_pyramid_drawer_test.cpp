// The pyramid metaball figure's wire drawer against GL: the base loop, the
// lateral edges and the three axis lines with and without a warp, the
// highlight colour, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaPyramidDrawer.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::uint32_t metaPyramidFrameColour = packRgb(40, 200, 220);

// Corner 0: the visible sizes are the stored ones, base 12 x 8, height 10.
struct DrawnPyramid : metaDraw::DrawnFigure<QxMetaPyramidFigure> {
    DrawnPyramid()
        : DrawnFigure(u"pyramid", metaPyramidFrameColour,
                      metaDraw::blockElement<QxMetaPyramidElement>(12.0, 8.0, 10.0)) {}
};

} // namespace

TEST(MetaPyramidDrawerTest, BaseLoopEdgesAndAxesWithoutAWarp) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnPyramid pyramid;
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, pyramid.figure, engine);

    const double hx = 6.0 * metaDraw::pixelsPerUnit;
    const double hy = 4.0 * metaDraw::pixelsPerUnit;
    // The base rectangle's two long sides.
    EXPECT_GT(metaDraw::pixelsOf(image, metaPyramidFrameColour,
                       [&](double x, double y) {
                           return std::abs(std::abs(y) - hy) < 1.0 && std::abs(x) < hx - 2.0;
                       }),
              50);
    // The lateral edges seen from above: the diagonals to the apex.
    EXPECT_GT(metaDraw::pixelsOf(image, metaPyramidFrameColour,
                       [&](double x, double y) {
                           return std::abs(x) > 2.0 && std::abs(x) < hx - 2.0 &&
                                  std::abs(std::abs(y) - std::abs(x) * hy / hx) < 1.0;
                       }),
              20);
    // The x and y axis lines to the visible half sizes, in the axis colours.
    EXPECT_GT(metaDraw::alongPlusX(image, hx - 1.0, options.axisColorX), 10);
    EXPECT_GT(metaDraw::alongPlusY(image, hy - 1.0, options.axisColorY), 5);
    // Nothing outside the base.
    EXPECT_EQ(metaDraw::litOutsideBox(image, hx, hy), 0);
}

TEST(MetaPyramidDrawerTest, HighlightColourAndNothingInTheSecondPass) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnPyramid pyramid;
    QxDrawer* drawer = pyramid.figure.getDrawer();
    QxRecordingGLEngine engine;
    metaDraw::expectHighlightInTheSelectionColour(gl, drawer, engine, metaPyramidFrameColour, 50);

    clearedSquareView();
    int load = 1;
    drawer->drawPart(load, 0, false, false, true, engine);
    drawer->drawPart(load, 0, false, true, true, engine);
    EXPECT_EQ(metaDraw::litPixels(gl.readPixels()), 0);
}

TEST(MetaPyramidDrawerTest, AWarpStretchesTheFrameButNotTheAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnPyramid pyramid;
    pyramid.figure.setShape(6.0, 8.0, 10.0, 0.0, 0, 0, 0, Qx3DPoint(0, 0, 0));
    pyramid.figure.setWarp(
        metaDraw::warpWith(&QxMetaWarp::expand, {2.0f, 1.0f, 1.0f}, 6.0f, 8.0f, 10.0f));
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, pyramid.figure, engine);

    const double hx = 3.0 * metaDraw::pixelsPerUnit;
    // The base's short sides moved out to twice the half width.
    EXPECT_GT(metaDraw::pixelsOf(image, metaPyramidFrameColour,
                       [&](double x, double) { return std::abs(std::abs(x) - 2.0 * hx) < 1.0; }),
              20);
    // The x axis still ends at the unwarped half width.
    EXPECT_GT(metaDraw::alongPlusX(image, hx - 1.0, options.axisColorX), 4);
    EXPECT_EQ(metaDraw::pixelsOf(image, options.axisColorX, [&](double x, double) { return x > hx + 1.5; }),
              0);
}
