// The torus metaball figure's wire drawer against GL: the outer and inner
// equators at the enlarged visible radii, the three axis lines without a warp,
// nothing in the second pass, and the drawer's narrowed boxes.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaTorusDrawer.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double metaTorusPixelsPerUnit = 3.2;

const std::uint32_t torusColour = packRgb(40, 200, 220);

// Outer 8, inner 4: ring 6, tube 2; visible radii 6 +- 0.908404.
struct DrawnTorus {
    DrawnTorus() {
        material.setDiffuse(torusColour);
        figure.setShape(new QxMetaTorusElement(
            QxMetaTorusShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 8, 4}, {0, 0, 0}, nullptr));
        figure.setMaterial(&material);
    }
    QxMaterial material{u"torus"};
    QxMetaTorusFigure figure;
};

} // namespace

TEST(MetaTorusDrawerTest, EquatorsAtTheEnlargedVisibleRadiiAndAxesWithoutWarp) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnTorus torus;
    clearedSquareView();
    QxRecordingGLEngine engine;
    torus.figure.getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const QImage image = gl.readPixels();

    const double tube = metaSurfaceRatio * 2.0;
    const double outer = 1.05 * (6.0 + tube) * metaTorusPixelsPerUnit;
    const double inner = 1.05 * (6.0 - tube) * metaTorusPixelsPerUnit;
    const auto isTorus = [](QRgb p) { return hasColour(p, torusColour); };
    // Off the axes (where the axis lines and the tube sections lie), lit
    // pixels sit on the outer equator, the inner one or the top/bottom circle
    // between them, seen from above.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::abs(std::hypot(x, y) - outer) < 1.0 && isTorus(p);
                          }),
              80);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::abs(std::hypot(x, y) - inner) < 1.0 && isTorus(p);
                          }),
              60);
    EXPECT_EQ(
        countPixels(image, [&](double x, double y,
                               QRgb p) { return std::hypot(x, y) > outer + 1.0 && qGray(p) > 0; }),
        0);
    EXPECT_EQ(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::hypot(x, y) < inner - 1.5 && std::abs(x) > 1.0 &&
                                     std::abs(y) > 1.0 && qGray(p) > 0;
                          }),
              0);

    // The axes are drawn with no warp: x along +x to the outer equator, y
    // along +y, none on the negative sides.
    const QxApplicationOptions& options = getApplicationOptions();
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < inner - 2.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              5);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return y > 1.0 && y < inner - 2.0 && std::abs(x) < 1.0 &&
                                     hasColour(p, options.axisColorY);
                          }),
              5);
    EXPECT_EQ(
        countPixels(image, [&](double x, double,
                               QRgb p) { return x < -1.0 && hasColour(p, options.axisColorX); }),
        0);
}

TEST(MetaTorusDrawerTest, SecondPassDrawsNothing) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnTorus torus;
    QxDrawer* drawer = torus.figure.getDrawer();
    QxRecordingGLEngine engine;
    clearedSquareView();
    int load = 1;
    drawer->drawPart(load, 0, false, false, true, engine);
    EXPECT_EQ(countPixels(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }), 0);

    clearedSquareView();
    drawer->drawTwoPass(0, false, engine);
    const QImage twoPass = gl.readPixels();
    clearedSquareView();
    drawer->draw(false, false, false, engine);
    EXPECT_EQ(twoPass, gl.readPixels());
}

TEST(MetaTorusDrawerTest, LoopsFollowTheWarpAndBoxesAreNarrowedByTheTubeMargin) {
    DrawnTorus torus;
    Qx3DPoint plain[QxMetaTorusDrawer::loopCount * QxMetaTorusDrawer::loopSegments];
    QxMetaTorusDrawer::loopPoints(torus.figure, plain);
    EXPECT_NEAR(plain[0].x, 1.05 * (6.0 + 2.0 * metaSurfaceRatio), 1e-12);
    EXPECT_NEAR(plain[2 * QxMetaTorusDrawer::loopSegments].x, 1.05 * (6.0 - 2.0 * metaSurfaceRatio),
                1e-12);

    double f[6], d[6];
    torus.figure.getBoundingBox(f[0], f[1], f[2], f[3], f[4], f[5]);
    torus.figure.getDrawer()->getBoundingBox(d[0], d[1], d[2], d[3], d[4], d[5]);
    const double h = metaSurfaceRatio * 2.0 * (1.0 - metaSurfaceRatio);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(d[k], f[k] - h, 1e-6);
        EXPECT_NEAR(d[3 + k], f[3 + k] + h, 1e-6);
    }
    // The narrowed box still holds the drawn outer equator and the top circle.
    EXPECT_GT(d[0], plain[0].x);
    EXPECT_GT(d[2], 1.05 * 2.0 * metaSurfaceRatio);

    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {1.0f, 0.0f, 0.0f};
    warp->setSize(16.0f, 16.0f, 4.0f);
    torus.figure.setWarp(std::move(warp));
    Qx3DPoint warped[QxMetaTorusDrawer::loopCount * QxMetaTorusDrawer::loopSegments];
    QxMetaTorusDrawer::loopPoints(torus.figure, warped);
    for (int i = 0; i < QxMetaTorusDrawer::loopCount * QxMetaTorusDrawer::loopSegments; ++i)
        EXPECT_NEAR(warped[i].x - plain[i].x, 1.0, 1e-5);
    Qx3DPoint ends[3];
    QxMetaTorusDrawer::axisEnds(torus.figure, ends);
    EXPECT_NEAR(ends[0].x, plain[0].x, 1e-12) << "axis lines are not warped";
}
