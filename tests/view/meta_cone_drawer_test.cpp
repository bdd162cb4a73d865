// The cone metaball figure's wire drawer against GL, seen from the front (x to
// the right, z up): the base circle edge on, the lines to the apex and the
// axis lines, drawn in the second pass as well.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaConeDrawer.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double metaConePixelsPerUnit = 3.2;
const std::uint32_t metaConeFrameColour = packRgb(220, 180, 40);

// Corner 0: the shown sizes are the stored ones, radius 8, height 12.
struct DrawnCone {
    DrawnCone() {
        material.setDiffuse(metaConeFrameColour);
        figure.setShape(new QxMetaConeElement(
            QxMetaAxialShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 8.0, 12.0, 0.0}, {0, 0, 0},
            nullptr));
        figure.setMaterial(&material);
    }
    QxMaterial material{u"cone"};
    QxMetaConeFigure figure;
};

int framePixels(const QImage& image) {
    return countPixels(image,
                       [](double, double, QRgb p) { return hasColour(p, metaConeFrameColour); });
}

} // namespace

TEST(MetaConeDrawerTest, BaseLinesToTheApexAndAxesInBothPasses) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCone cone;
    const QxApplicationOptions& options = getApplicationOptions();
    const double r = 1.05 * 8.0 * metaConePixelsPerUnit;
    const double h = 6.0 * metaConePixelsPerUnit;

    int counts[2] = {0, 0};
    for (bool secondPass : {false, true}) {
        SCOPED_TRACE(secondPass);
        clearedFrontView();
        QxRecordingGLEngine engine;
        int load = 1;
        cone.figure.getDrawer()->drawPart(load, 0, false, false, secondPass, engine);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        const QImage image = gl.readPixels();
        counts[secondPass ? 1 : 0] = framePixels(image);
        // The base circle, edge on: a horizontal line at z = -6.
        EXPECT_GT(countPixels(image,
                              [&](double x, double y, QRgb p) {
                                  return std::abs(y + h) < 1.0 && std::abs(x) < r - 2.0 &&
                                         hasColour(p, metaConeFrameColour);
                              }),
                  40);
        // The lines from the rim to the apex, halfway up.
        EXPECT_GT(countPixels(image,
                              [&](double x, double y, QRgb p) {
                                  return std::abs(y) < 1.5 &&
                                         std::abs(std::abs(x) - r / 2.0) < 2.0 &&
                                         hasColour(p, metaConeFrameColour);
                              }),
                  1);
        // The z axis runs up to the apex in the z-axis colour.
        EXPECT_GT(countPixels(image,
                              [&](double x, double y, QRgb p) {
                                  return y > 1.0 && y < h - 1.0 && std::abs(x) < 1.0 &&
                                         hasColour(p, options.axisColorZ);
                              }),
                  10);
        // Nothing above the apex or below the base.
        EXPECT_EQ(countPixels(image, [&](double, double y,
                                         QRgb p) { return std::abs(y) > h + 1.0 && qGray(p) > 0; }),
                  0);
    }
    EXPECT_EQ(counts[0], counts[1]);
}

TEST(MetaConeDrawerTest, AWarpMovesTheFrameButNotTheAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCone cone;
    cone.figure.setShapeParameters(Qx3DPoint(0, 0, 0), 4.0, 12.0, 0.0, 0, 0, 0);
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {3.0f, 0.0f, 0.0f};
    warp->setSize(8.0f, 8.0f, 12.0f);
    cone.figure.setWarp(std::move(warp));
    EXPECT_EQ(QxMetaConeDrawer::framePoints(cone.figure).size(), 24u + 4u * 11u);
    const QxApplicationOptions& options = getApplicationOptions();
    clearedFrontView();
    QxRecordingGLEngine engine;
    cone.figure.getDrawer()->draw(false, false, false, engine);
    const QImage image = gl.readPixels();
    // The apex moved right by 3 units; the z axis line stays on x = 0.
    const double h = 6.0 * metaConePixelsPerUnit;
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::abs(y - (h - 2.0)) < 2.0 &&
                                     std::abs(x - 3.0 * metaConePixelsPerUnit) < 3.0 &&
                                     hasColour(p, metaConeFrameColour);
                          }),
              0);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return y > 1.0 && y < h - 1.0 && std::abs(x) < 1.0 &&
                                     hasColour(p, options.axisColorZ);
                          }),
              10);
}
