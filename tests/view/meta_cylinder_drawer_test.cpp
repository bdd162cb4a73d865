// The cylinder metaball figure's wire drawer against GL, seen from the front
// (x to the right, z up): the end circles edge on, the side lines and the
// axis lines, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaCylinderDrawer.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double metaCylinderPixelsPerUnit = 3.2;
const std::uint32_t metaCylinderFrameColour = packRgb(60, 220, 90);

} // namespace

TEST(MetaCylinderDrawerTest, EndCirclesSideLinesAndAxesInTheFirstPassOnly) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    QxMaterial material{u"cylinder"};
    material.setDiffuse(metaCylinderFrameColour);
    QxMetaCylinderFigure figure;
    // Corner 0: shown radius 6, height 10.
    figure.setShape(new QxMetaCylinderElement(
        QxMetaAxialShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 6.0, 10.0, 0.0}, true, true,
        {0, 0, 0}, nullptr));
    figure.setMaterial(&material);
    const QxApplicationOptions& options = getApplicationOptions();
    clearedFrontView();
    QxRecordingGLEngine engine;
    figure.getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const QImage image = gl.readPixels();

    const double r = 1.05 * 6.0 * metaCylinderPixelsPerUnit;
    const double h = 5.0 * metaCylinderPixelsPerUnit;
    for (double side : {-1.0, 1.0}) {
        // The end circles edge on: horizontal lines at z = +-5.
        EXPECT_GT(countPixels(image,
                              [&](double x, double y, QRgb p) {
                                  return std::abs(y - side * h) < 1.0 && std::abs(x) < r - 2.0 &&
                                         hasColour(p, metaCylinderFrameColour);
                              }),
                  30)
            << side;
        // The side lines at x = +-r.
        EXPECT_GT(countPixels(image,
                              [&](double x, double y, QRgb p) {
                                  return std::abs(x - side * r) < 1.0 && std::abs(y) < h - 2.0 &&
                                         hasColour(p, metaCylinderFrameColour);
                              }),
                  20)
            << side;
    }
    // The axis lines without a warp.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < r - 1.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              10);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return y > 1.0 && y < h - 1.0 && std::abs(x) < 1.0 &&
                                     hasColour(p, options.axisColorZ);
                          }),
              8);

    // The second pass draws nothing.
    clearedFrontView();
    int load = 1;
    figure.getDrawer()->drawPart(load, 0, false, false, true, engine);
    EXPECT_EQ(countPixels(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }), 0);

    // With a warp the side lines are 11-point strips.
    figure.setWarp(std::make_unique<QxMetaWarp>());
    EXPECT_EQ(QxMetaCylinderDrawer::framePoints(figure).size(), 48u + 4u * 11u);
}
