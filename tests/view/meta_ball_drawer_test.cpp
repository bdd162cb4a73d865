// The ball metaball figure's wire drawer against GL: circle radius by pixels,
// the material and highlight colours, the warp's circles and axis lines,
// nothing in the second pass, and views drawing while the ball moves.

#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaBallDrawer.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::uint32_t ballColour = packRgb(40, 200, 220);

// A ball whose circles have the given drawn radius.
struct DrawnBall : metaDraw::DrawnFigure<QxMetaBallFigure> {
    explicit DrawnBall(double circleRadius)
        : DrawnFigure(u"ball", ballColour,
                      new QxMetaBallElement(
                          {Qx3DPoint(0, 0, 0), circleRadius / (metaSurfaceRatio * 1.05)},
                          {0, 0, 0}, nullptr)) {}
};

TEST(MetaBallDrawerTest, ThreeCirclesOfTheVisibleRadiusInTheMaterialColour) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBall ball(6.0);
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, ball.figure, engine);

    // Seen along z: the XY circle as a ring of 19.2 pixels, the other two as
    // the two axis segments inside it.
    const double ring = 6.0 * metaDraw::pixelsPerUnit;
    EXPECT_GT(metaDraw::onCircle(image, ring, ballColour), 80);
    EXPECT_EQ(metaDraw::litOutsideCircle(image, ring), 0);
    EXPECT_EQ(metaDraw::litInsideOffTheAxes(image, ring), 0);
    EXPECT_GT(metaDraw::pixelsOf(image, ballColour,
                       [&](double x, double y) { return std::abs(x) < 1.0 && std::abs(y) < ring - 2.0; }),
              20);
    // No axis lines without a warp: every lit pixel has the material colour.
    EXPECT_EQ(metaDraw::litPixelsNotOf(image, ballColour), 0);
}

TEST(MetaBallDrawerTest, HighlightUsesTheSelectionColourAndTheSecondPassDrawsNothing) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBall ball(6.0);
    QxDrawer* drawer = ball.figure.getDrawer();
    QxRecordingGLEngine engine;
    metaDraw::expectHighlightInTheSelectionColour(gl, drawer, engine, ballColour, 80);

    clearedSquareView();
    drawer->draw(false, false, true, engine);
    drawer->draw(true, true, true, engine);
    int load = 1;
    drawer->drawPart(load, 0, false, true, true, engine);
    EXPECT_EQ(metaDraw::litPixels(gl.readPixels()), 0);

    metaDraw::expectTwoPassIsTheFirstPass(gl, drawer, engine);
}

TEST(MetaBallDrawerTest, AWarpedBallDrawsWarpedCirclesAndTheAxesInTheirColours) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnBall ball(4.0);
    ball.figure.setWarp(metaDraw::warpWith(&QxMetaWarp::expand, {2.0f, 1.0f, 1.0f}, 1, 1, 1));
    const QxApplicationOptions& options = getApplicationOptions();
    QxRecordingGLEngine engine;

    QImage image = metaDraw::firstPass(gl, ball.figure, engine);
    const double r = 4.0 * metaDraw::pixelsPerUnit;
    // The XY circle is stretched to twice its width.
    EXPECT_GT(metaDraw::pixelsOf(image, ballColour, [&](double x, double) { return std::abs(x) > 1.8 * r; }),
              4);
    EXPECT_EQ(metaDraw::litOutsideBox(image, 2 * r, r), 0);
    // The X axis runs to +r along x, the Y axis to +r along y, unwarped.
    EXPECT_GT(metaDraw::alongPlusX(image, r - 1.0, options.axisColorX), 5);
    EXPECT_GT(metaDraw::alongPlusY(image, r - 1.0, options.axisColorY), 5);
    EXPECT_EQ(metaDraw::pixelsOf(image, options.axisColorX, [](double x, double) { return x < -1.0; }), 0);

    // Turned so that z shows: the Z axis is drawn too.
    clearedSquareView();
    glRotated(40.0, 1.0, 0.0, 0.0);
    ball.figure.getDrawer()->draw(false, false, false, engine);
    image = gl.readPixels();
    EXPECT_GT(metaDraw::pixelsOf(image, options.axisColorZ), 3);
    glLoadIdentity();
}

TEST(MetaBallDrawerTest, FourViewsDrawWhileTheBallMovesUnderTheLock) {
    DrawnBall ball(3.0);
    ball.figure.setWarp(metaDraw::warpWith(&QxMetaWarp::twist, {0.0f, 0.0f, 20.0f}, 1, 1, 1));
    QxDrawer* drawer = ball.figure.getDrawer(); // made on the user-interface thread
    metaDraw::drawInFourViewsWhileChanging(
        [&](int v, int, QxRecordingGLEngine& engine) {
            drawer->draw(v % 2 == 0, v == 3, false, engine);
        },
        [&] {
            ball.figure.move(Qx3DPoint(0.25, 0, 0));
            ball.figure.setRadius(ball.figure.getRadius() * 1.1); // resizes the warp
        });
    EXPECT_DOUBLE_EQ(ball.figure.getCentre().x, 3.0);
}

} // namespace
