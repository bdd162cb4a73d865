// The box metaball figure's wire drawer against GL, seen from the front (x to
// the right, z up): the two z faces, the four side edges and the axis lines,
// with and without a warp, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaBoxDrawer.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double metaBoxPixelsPerUnit = 3.2;
const std::uint32_t metaBoxFrameColour = packRgb(40, 200, 220);

// Corner 0: the shown widths are the stored ones, 12 x 8 x 10.
struct DrawnBox {
    DrawnBox() {
        material.setDiffuse(metaBoxFrameColour);
        figure.setShape(new QxMetaBoxElement(
            QxMetaBlockShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {12.0, 8.0, 10.0}, 0.0},
            {0, 0, 0}, nullptr));
        figure.setMaterial(&material);
    }
    QxMaterial material{u"box"};
    QxMetaBoxFigure figure;
};

} // namespace

TEST(MetaBoxDrawerTest, FaceLoopsSideEdgesAndAxesWithoutAWarp) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBox box;
    const QxApplicationOptions& options = getApplicationOptions();
    clearedFrontView();
    QxRecordingGLEngine engine;
    box.figure.getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const QImage image = gl.readPixels();

    const double hx = 6.0 * metaBoxPixelsPerUnit;
    const double hz = 5.0 * metaBoxPixelsPerUnit;
    // The z faces, edge on: horizontal lines at z = +-5.
    for (double side : {-1.0, 1.0}) {
        EXPECT_GT(countPixels(image,
                              [&](double x, double y, QRgb p) {
                                  return std::abs(y - side * hz) < 1.0 && std::abs(x) < hx - 2.0 &&
                                         hasColour(p, metaBoxFrameColour);
                              }),
                  25)
            << side;
        // The side edges: vertical lines at x = +-6.
        EXPECT_GT(countPixels(image,
                              [&](double x, double y, QRgb p) {
                                  return std::abs(x - side * hx) < 1.0 && std::abs(y) < hz - 2.0 &&
                                         hasColour(p, metaBoxFrameColour);
                              }),
                  20)
            << side;
    }
    // The x and z axis lines to the shown half widths, in the axis colours.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < hx - 1.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              10);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return y > 1.0 && y < hz - 1.0 && std::abs(x) < 1.0 &&
                                     hasColour(p, options.axisColorZ);
                          }),
              8);
    // Nothing outside the box.
    EXPECT_EQ(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return (std::abs(x) > hx + 1.0 || std::abs(y) > hz + 1.0) &&
                                     qGray(p) > 0;
                          }),
              0);

    // The second pass draws nothing.
    clearedFrontView();
    int load = 1;
    box.figure.getDrawer()->drawPart(load, 0, false, false, true, engine);
    EXPECT_EQ(countPixels(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }), 0);
}

TEST(MetaBoxDrawerTest, AWarpStretchesTheFrameButNotTheAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBox box;
    box.figure.setShapeParameters(Qx3DPoint(0, 0, 0), 6.0, 8.0, 10.0, 0.0, 0, 0, 0);
    auto warp = std::make_unique<QxMetaWarp>();
    warp->expand = {2.0f, 1.0f, 1.0f};
    warp->setSize(6.0f, 8.0f, 10.0f);
    box.figure.setWarp(std::move(warp));
    EXPECT_EQ(QxMetaBoxDrawer::framePoints(box.figure).size(), 2u * 40u + 4u * 11u);
    const QxApplicationOptions& options = getApplicationOptions();
    clearedFrontView();
    QxRecordingGLEngine engine;
    box.figure.getDrawer()->draw(false, false, false, engine);
    const QImage image = gl.readPixels();

    const double hx = 3.0 * metaBoxPixelsPerUnit;
    // The side edges moved out to twice the half width.
    EXPECT_GT(countPixels(image,
                          [&](double x, double, QRgb p) {
                              return std::abs(std::abs(x) - 2.0 * hx) < 1.0 &&
                                     hasColour(p, metaBoxFrameColour);
                          }),
              20);
    // The x axis still ends at the unwarped half width.
    EXPECT_EQ(countPixels(image,
                          [&](double x, double, QRgb p) {
                              return x > hx + 1.5 && hasColour(p, options.axisColorX);
                          }),
              0);
}
