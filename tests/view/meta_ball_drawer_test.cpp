// The ball metaball figure's wire drawer against GL: circle radius by pixels,
// the material and highlight colours, the warp's circles and axis lines,
// nothing in the second pass, and views drawing while the ball moves.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaBallDrawer.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double metaBallPixelsPerUnit = 3.2;

// A ball whose circles have the given drawn radius.
struct DrawnBall {
    explicit DrawnBall(double circleRadius) {
        material.setDiffuse(packRgb(40, 200, 220));
        const double radius = circleRadius / (metaSurfaceRatio * 1.05);
        figure.setShape(new QxMetaBallElement({Qx3DPoint(0, 0, 0), radius}, {0, 0, 0}, nullptr));
        figure.setMaterial(&material);
    }
    QxMaterial material{u"ball"};
    QxMetaBallFigure figure;
};

const std::uint32_t ballColour = packRgb(40, 200, 220);

TEST(MetaBallDrawerTest, ThreeCirclesOfTheVisibleRadiusInTheMaterialColour) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBall ball(6.0);
    clearedSquareView();
    QxRecordingGLEngine engine;
    ball.figure.getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const QImage image = gl.readPixels();

    // Seen along z: the XY circle as a ring of 19.2 pixels, the other two as
    // the two axis segments inside it.
    const double ring = 6.0 * metaBallPixelsPerUnit;
    const auto isBall = [](QRgb p) { return hasColour(p, ballColour); };
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::abs(std::hypot(x, y) - ring) < 1.0 && isBall(p);
                          }),
              80);
    EXPECT_EQ(
        countPixels(image, [&](double x, double y,
                               QRgb p) { return std::hypot(x, y) > ring + 1.0 && qGray(p) > 0; }),
        0);
    EXPECT_EQ(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::hypot(x, y) < ring - 1.5 && std::abs(x) > 1.0 &&
                                     std::abs(y) > 1.0 && qGray(p) > 0;
                          }),
              0);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return std::abs(x) < 1.0 && std::abs(y) < ring - 2.0 && isBall(p);
                          }),
              20);
    // No axis lines without a warp: every lit pixel has the material colour.
    EXPECT_EQ(
        countPixels(image, [&](double, double, QRgb p) { return qGray(p) > 0 && !isBall(p); }), 0);
}

TEST(MetaBallDrawerTest, HighlightUsesTheSelectionColourAndTheSecondPassDrawsNothing) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBall ball(6.0);
    QxDrawer* drawer = ball.figure.getDrawer();
    QxRecordingGLEngine engine;
    engine.selectionColor = packRgb(250, 250, 0);

    clearedSquareView();
    drawer->drawHighlight(0, false, engine);
    QImage image = gl.readPixels();
    EXPECT_GT(countPixels(image, [&](double, double,
                                     QRgb p) { return hasColour(p, engine.selectionColor); }),
              80);
    EXPECT_EQ(countPixels(image, [&](double, double, QRgb p) { return hasColour(p, ballColour); }),
              0);

    clearedSquareView();
    drawer->draw(false, false, true, engine);
    drawer->draw(true, true, true, engine);
    int load = 1;
    drawer->drawPart(load, 0, false, true, true, engine);
    EXPECT_EQ(countPixels(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }), 0);

    // The two-pass draw is the first pass alone.
    clearedSquareView();
    drawer->drawTwoPass(0, false, engine);
    const QImage twoPass = gl.readPixels();
    clearedSquareView();
    drawer->draw(false, false, false, engine);
    EXPECT_EQ(twoPass, gl.readPixels());
}

TEST(MetaBallDrawerTest, AWarpedBallDrawsWarpedCirclesAndTheAxesInTheirColours) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBall ball(4.0);
    auto warp = std::make_unique<QxMetaWarp>();
    warp->expand = {2.0f, 1.0f, 1.0f};
    warp->setSize(1, 1, 1);
    ball.figure.setWarp(std::move(warp));
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;

    clearedSquareView();
    ball.figure.getDrawer()->draw(false, false, false, engine);
    QImage image = gl.readPixels();
    const double r = 4.0 * metaBallPixelsPerUnit;
    // The XY circle is stretched to twice its width.
    EXPECT_GT(countPixels(image,
                          [&](double x, double, QRgb p) {
                              return std::abs(x) > 1.8 * r && hasColour(p, ballColour);
                          }),
              4);
    EXPECT_EQ(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return (std::abs(x) > 2 * r + 1.0 || std::abs(y) > r + 1.0) &&
                                     qGray(p) > 0;
                          }),
              0);
    // The X axis runs to +r along x, the Y axis to +r along y, unwarped.
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return x > 1.0 && x < r - 1.0 && std::abs(y) < 1.0 &&
                                     hasColour(p, options.axisColorX);
                          }),
              5);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) {
                              return y > 1.0 && y < r - 1.0 && std::abs(x) < 1.0 &&
                                     hasColour(p, options.axisColorY);
                          }),
              5);
    EXPECT_EQ(
        countPixels(image, [&](double x, double,
                               QRgb p) { return x < -1.0 && hasColour(p, options.axisColorX); }),
        0);

    // Turned so that z shows: the Z axis is drawn too.
    clearedSquareView();
    glRotated(40.0, 1.0, 0.0, 0.0);
    ball.figure.getDrawer()->draw(false, false, false, engine);
    image = gl.readPixels();
    EXPECT_GT(countPixels(image,
                          [&](double, double, QRgb p) { return hasColour(p, options.axisColorZ); }),
              3);
    glLoadIdentity();
}

TEST(MetaBallDrawerTest, FourViewsDrawWhileTheBallMovesUnderTheLock) {
    DrawnBall ball(3.0);
    auto warp = std::make_unique<QxMetaWarp>();
    warp->twist = {0.0f, 0.0f, 20.0f};
    warp->setSize(1, 1, 1);
    ball.figure.setWarp(std::move(warp));
    QxDrawer* drawer = ball.figure.getDrawer(); // made on the user-interface thread
    std::shared_mutex drawingLock;
    std::vector<std::thread> views;
    for (int v = 0; v < 4; ++v) {
        views.emplace_back([&, v] {
            QxRecordingGLEngine engine;
            for (int n = 0; n < 25; ++n) {
                {
                    std::shared_lock lock(drawingLock);
                    drawer->draw(v % 2 == 0, v == 3, false, engine);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    for (int step = 0; step < 12; ++step) {
        {
            std::unique_lock lock(drawingLock);
            ball.figure.move(Qx3DPoint(0.25, 0, 0));
            ball.figure.setRadius(ball.figure.getRadius() * 1.1); // resizes the warp
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : views)
        t.join();
    EXPECT_DOUBLE_EQ(ball.figure.getCentre().x, 3.0);
}

} // namespace
