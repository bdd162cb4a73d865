// The pyramid metaball figure's wire drawer against GL: the base loop, the
// lateral edges and the three axis lines with and without a warp, the
// highlight colour, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaPyramidDrawer.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double metaPyramidPixelsPerUnit = 3.2;
const std::uint32_t metaPyramidFrameColour = packRgb(40, 200, 220);

// Corner 0: the visible sizes are the stored ones, base 12 x 8, height 10.
struct DrawnPyramid {
    DrawnPyramid() {
        material.setDiffuse(metaPyramidFrameColour);
        figure.setShape(new QxMetaPyramidElement(
            QxMetaBlockShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {12.0, 8.0, 10.0}, 0.0},
            {0, 0, 0}, nullptr));
        figure.setMaterial(&material);
    }
    QxMaterial material{u"pyramid"};
    QxMetaPyramidFigure figure;
};

} // namespace

TEST(MetaPyramidDrawerTest, BaseLoopEdgesAndAxesWithoutAWarp) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnPyramid pyramid;
    const QxApplicationOptions& options = getApplicationOptions();
    clearedSquareView();
    QxRecordingGLEngine engine;
    pyramid.figure.getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const QImage image = gl.readPixels();

    const double hx = 6.0 * metaPyramidPixelsPerUnit;
    const double hy = 4.0 * metaPyramidPixelsPerUnit;
    // The base rectangle's two long sides.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::abs(std::abs(y) - hy) < 1.0 && std::abs(x) < hx - 2.0 &&
                                     hasColour(p, metaPyramidFrameColour);
                          }),
              50);
    // The lateral edges seen from above: the diagonals to the apex.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::abs(x) > 2.0 && std::abs(x) < hx - 2.0 &&
                                     std::abs(std::abs(y) - std::abs(x) * hy / hx) < 1.0 &&
                                     hasColour(p, metaPyramidFrameColour);
                          }),
              20);
    // The x and y axis lines to the visible half sizes, in the axis colours.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < hx - 1.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              10);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return y > 1.0 && y < hy - 1.0 && std::abs(x) < 1.0 &&
                                     hasColour(p, options.axisColorY);
                          }),
              5);
    // Nothing outside the base.
    EXPECT_EQ(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return (std::abs(x) > hx + 1.0 || std::abs(y) > hy + 1.0) &&
                                     qGray(p) > 0;
                          }),
              0);
}

TEST(MetaPyramidDrawerTest, HighlightColourAndNothingInTheSecondPass) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnPyramid pyramid;
    QxDrawer* drawer = pyramid.figure.getDrawer();
    QxRecordingGLEngine engine;
    engine.selectionColor = packRgb(250, 250, 0);

    clearedSquareView();
    drawer->drawHighlight(0, false, engine);
    QImage image = gl.readPixels();
    EXPECT_GT(countPixels(image, [&](double, double,
                                     QRgb p) { return hasColour(p, engine.selectionColor); }),
              50);
    EXPECT_EQ(countPixels(image, [&](double, double,
                                     QRgb p) { return hasColour(p, metaPyramidFrameColour); }),
              0);

    clearedSquareView();
    int load = 1;
    drawer->drawPart(load, 0, false, false, true, engine);
    drawer->drawPart(load, 0, false, true, true, engine);
    EXPECT_EQ(countPixels(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }), 0);
}

TEST(MetaPyramidDrawerTest, AWarpStretchesTheFrameButNotTheAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnPyramid pyramid;
    pyramid.figure.setShape(6.0, 8.0, 10.0, 0.0, 0, 0, 0, Qx3DPoint(0, 0, 0));
    auto warp = std::make_unique<QxMetaWarp>();
    warp->expand = {2.0f, 1.0f, 1.0f};
    warp->setSize(6.0f, 8.0f, 10.0f);
    pyramid.figure.setWarp(std::move(warp));
    const QxApplicationOptions& options = getApplicationOptions();
    clearedSquareView();
    QxRecordingGLEngine engine;
    pyramid.figure.getDrawer()->draw(false, false, false, engine);
    const QImage image = gl.readPixels();

    const double hx = 3.0 * metaPyramidPixelsPerUnit;
    // The base's short sides moved out to twice the half width.
    EXPECT_GT(countPixels(image,
                          [&](double x, double, QRgb p) {
                              return std::abs(std::abs(x) - 2.0 * hx) < 1.0 &&
                                     hasColour(p, metaPyramidFrameColour);
                          }),
              20);
    // The x axis still ends at the unwarped half width.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < hx - 1.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              4);
    EXPECT_EQ(countPixels(image,
                          [&](double x, double, QRgb p) {
                              return x > hx + 1.5 && hasColour(p, options.axisColorX);
                          }),
              0);
}
