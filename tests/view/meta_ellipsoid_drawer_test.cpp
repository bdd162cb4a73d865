// The ellipsoid metaball figure's wire drawer against GL: the XY ellipse at
// 1.05 times the visible semi-axes, the axis lines (never warped), a warped
// ellipse, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double metaEllipsoidPixelsPerUnit = 3.2;

const std::uint32_t ellipsoidColour = packRgb(220, 120, 40);

// Radii 16 and 8 in x and y: drawn semi-axes 1.05 r0 times them.
struct DrawnEllipsoid {
    DrawnEllipsoid() {
        material.setDiffuse(ellipsoidColour);
        figure.setShape(new QxMetaEllipsoidElement(
            QxMetaEllipsoidShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {16, 8, 8}, {2, 2, 2}},
            {0, 0, 0}, nullptr));
        figure.setMaterial(&material);
    }
    QxMaterial material{u"ellipsoid"};
    QxMetaEllipsoidFigure figure;
};

// Pixels of the colour on the ellipse (a, b) in pixels, within one pixel.
int onEllipse(const QImage& image, double a, double b, std::uint32_t colour) {
    return countPixels(image, [&](double x, double y, QRgb p) {
        const double r = std::hypot(x / a, y / b);
        return std::abs(r - 1.0) * std::min(a, b) < 1.0 && hasColour(p, colour);
    });
}

} // namespace

TEST(MetaEllipsoidDrawerTest, EllipseAtTheEnlargedVisibleSemiAxesAndUnwarpedAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnEllipsoid ellipsoid;
    clearedSquareView();
    QxRecordingGLEngine engine;
    ellipsoid.figure.getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const QImage image = gl.readPixels();

    const double a = 1.05 * metaSurfaceRatio * 16 * metaEllipsoidPixelsPerUnit;
    const double b = 1.05 * metaSurfaceRatio * 8 * metaEllipsoidPixelsPerUnit;
    EXPECT_GT(onEllipse(image, a, b, ellipsoidColour), 60);
    EXPECT_EQ(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::hypot(x / (a + 1.5), y / (b + 1.5)) > 1.0 &&
                                     qGray(p) > 0;
                          }),
              0);
    const QxApplicationOptions& options = getApplicationOptions();
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < a - 2.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              5);
    EXPECT_EQ(countPixels(image, [&](double x, double, QRgb p) {
                  return x < -1.0 && hasColour(p, options.axisColorX);
              }),
              0);

    // A move warp shifts the ellipses, not the axis lines.
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.0f, 2.0f, 0.0f};
    warp->setSize(14.5f, 7.3f, 7.3f);
    ellipsoid.figure.setWarp(std::move(warp));
    clearedSquareView();
    ellipsoid.figure.getDrawer()->draw(false, false, false, engine);
    const QImage warped = gl.readPixels();
    EXPECT_LT(onEllipse(warped, a, b, ellipsoidColour), 20) << "the ellipse moved";
    EXPECT_GT(countPixels(warped,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < a - 2.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              5);
}

TEST(MetaEllipsoidDrawerTest, SecondPassDrawsNothing) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnEllipsoid ellipsoid;
    QxRecordingGLEngine engine;
    clearedSquareView();
    int load = 1;
    ellipsoid.figure.getDrawer()->drawPart(load, 0, false, false, true, engine);
    EXPECT_EQ(countPixels(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }), 0);
}
