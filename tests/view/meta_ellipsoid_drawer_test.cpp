// The ellipsoid metaball figure's wire drawer against GL: the XY ellipse at
// 1.05 times the visible semi-axes, the axis lines (never warped), a warped
// ellipse, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const std::uint32_t ellipsoidColour = packRgb(220, 120, 40);

// Radii 16 and 8 in x and y: drawn semi-axes 1.05 r0 times them.
struct DrawnEllipsoid : metaDraw::DrawnFigure<QxMetaEllipsoidFigure> {
    DrawnEllipsoid()
        : DrawnFigure(u"ellipsoid", ellipsoidColour,
                      new QxMetaEllipsoidElement(
                          QxMetaEllipsoidShape{
                              {Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {16, 8, 8}, {2, 2, 2}},
                          {0, 0, 0}, nullptr)) {}
};

// Pixels of the colour on the ellipse (a, b) in pixels, within one pixel.
int onEllipse(const QImage& image, double a, double b, std::uint32_t colour) {
    return metaDraw::pixelsOf(image, colour, [&](double x, double y) {
        return std::abs(std::hypot(x / a, y / b) - 1.0) * std::min(a, b) < 1.0;
    });
}

} // namespace

TEST(MetaEllipsoidDrawerTest, EllipseAtTheEnlargedVisibleSemiAxesAndUnwarpedAxes) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnEllipsoid ellipsoid;
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, ellipsoid.figure, engine);

    const double a = 1.05 * metaSurfaceRatio * 16 * metaDraw::pixelsPerUnit;
    const double b = 1.05 * metaSurfaceRatio * 8 * metaDraw::pixelsPerUnit;
    EXPECT_GT(onEllipse(image, a, b, ellipsoidColour), 60);
    EXPECT_EQ(metaDraw::litPixels(image,
                        [&](double x, double y) {
                            return std::hypot(x / (a + 1.5), y / (b + 1.5)) > 1.0;
                        }),
              0);
    const QxApplicationOptions& options = getApplicationOptions();
    EXPECT_GT(metaDraw::alongPlusX(image, a - 2.0, options.axisColorX), 5);
    EXPECT_EQ(metaDraw::pixelsOf(image, options.axisColorX, [](double x, double) { return x < -1.0; }), 0);

    // A move warp shifts the ellipses, not the axis lines.
    ellipsoid.figure.setWarp(
        metaDraw::warpWith(&QxMetaWarp::move, {0.0f, 2.0f, 0.0f}, 14.5f, 7.3f, 7.3f));
    const QImage warped = metaDraw::firstPass(gl, ellipsoid.figure, engine);
    EXPECT_LT(onEllipse(warped, a, b, ellipsoidColour), 20) << "the ellipse moved";
    EXPECT_GT(metaDraw::alongPlusX(warped, a - 2.0, options.axisColorX), 5);
}

TEST(MetaEllipsoidDrawerTest, SecondPassDrawsNothing) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnEllipsoid ellipsoid;
    QxRecordingGLEngine engine;
    metaDraw::expectNothingInTheSecondPass(gl, ellipsoid.figure.getDrawer(), engine);
}
