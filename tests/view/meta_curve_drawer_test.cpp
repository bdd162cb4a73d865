// The curve metaball figure's drawer against GL, seen from above (x to the
// right, y up): break points as size-4 points, green at corners and ends, the
// curve in the material colour, the control polygon when asked, nothing in
// the second pass or without control points.

#include "metaball/QxMetaCurveDrawer.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 64 pixels span 16 units: 4 pixels per unit; the image centre is (6, 0).
constexpr double metaCurvePixelsPerUnit = 4.0;
constexpr double centreX = 6.0;
const std::uint32_t metaCurveColour = packRgb(40, 200, 220);
const std::uint32_t metaCurveGreen = 0x00FF00;

// Pixels of the colour within radius (units) of the world point.
int pixelsNear(const QImage& image, double wx, double wy, double radius, std::uint32_t colour) {
    return countPixels(
        image,
        [&](double x, double y, QRgb p) {
            return std::hypot(x + centreX - wx, y - wy) <= radius && hasColour(p, colour);
        },
        metaCurvePixelsPerUnit);
}

struct DrawnCurve : metaDraw::DrawnFigure<QxMetaCurveFigure> {
    explicit DrawnCurve(const QxNurbsCurve& curve)
        : DrawnFigure(u"curve", metaCurveColour, new QxMetaCurveElement({1.0}, curve, {0, 0, 0})) {}
    QImage draw(QxGLTestContext& gl, bool selected = false, bool secondPass = false) {
        clearedOrthographicView(-2, 14, -8, 8, -20, 20);
        figure.getDrawer()->draw(false, selected, secondPass, engine);
        return gl.readPixels();
    }
    QxRecordingGLEngine engine;
};

// Quadratic with a corner at (5, 0, 0).
QxNurbsCurve cornerCurve() {
    return QxNurbsCurve({0, 0, 0, 1, 1, 2, 2, 2}, 2,
                        {{0, 0, 0, 1}, {3, 0, 0, 1}, {5, 0, 0, 1}, {7, 0, 0, 1}, {10, 3, 0, 1}},
                        false);
}

// Cubic with a simple interior knot: a smooth break point.
QxNurbsCurve smoothCurve() {
    return QxNurbsCurve({0, 0, 0, 0, 1, 2, 2, 2, 2}, 3,
                        {{0, 0, 0, 1}, {2, 4, 0, 1}, {5, -4, 0, 1}, {8, 4, 0, 1}, {10, 0, 0, 1}},
                        false);
}

} // namespace

TEST(MetaCurveDrawerTest, BreakPointsAreSizeFourDotsGreenAtCorners) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCurve drawn(cornerCurve());
    EXPECT_EQ(drawn.figure.getDrawer()->getPartCount(), 5);
    const QImage image = drawn.draw(gl);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // A size-4 dot covers about 16 pixels; a line of width 1 far fewer.
    EXPECT_GE(pixelsNear(image, 5, 0, 1.0, metaCurveGreen), 9);
    EXPECT_GE(pixelsNear(image, 0, 0, 1.0, metaCurveGreen), 9);
    EXPECT_GE(pixelsNear(image, 10, 3, 1.0, metaCurveGreen), 9);
    // The curve itself in the material colour, the polygon not drawn.
    EXPECT_GE(pixelsNear(image, 2.5, 0, 0.6, metaCurveColour), 2);
    EXPECT_EQ(countPixels(image, [](double, double, QRgb p) { return hasColour(p, 0x0000FF); }), 0);
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f) << "the previous point size is restored";
}

TEST(MetaCurveDrawerTest, SmoothBreakPointTakesTheMaterialOrSelectionColour) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCurve drawn(smoothCurve());
    Qx3DPoint middle;
    ASSERT_TRUE(drawn.figure.getElement()->getPosition3D(1.0, middle));
    QImage image = drawn.draw(gl);
    EXPECT_GE(pixelsNear(image, middle.x, middle.y, 1.0, metaCurveColour), 9);
    EXPECT_EQ(pixelsNear(image, middle.x, middle.y, 1.0, metaCurveGreen), 0);
    image = drawn.draw(gl, true);
    EXPECT_GE(pixelsNear(image, middle.x, middle.y, 1.0, 0xFF0000), 9);
    EXPECT_GE(pixelsNear(image, 0, 0, 1.0, metaCurveGreen), 9);
}

TEST(MetaCurveDrawerTest, ControlPolygonInTheFrameColourBesideTheCurve) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCurve drawn(smoothCurve());
    drawn.figure.setDrawControlPolygon(true);
    QImage image = drawn.draw(gl);
    // The edge (0,0)-(2,4) lies off the curve.
    EXPECT_GE(pixelsNear(image, 1, 2, 0.6, 0x0000FF), 2);
    // Only the polygon: drawn in the material colour.
    drawn.figure.setDrawCurve(false);
    image = drawn.draw(gl);
    EXPECT_GE(pixelsNear(image, 1, 2, 0.6, metaCurveColour), 2);
}

TEST(MetaCurveDrawerTest, NothingInTheSecondPassOrWithoutControlPoints) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnCurve drawn(cornerCurve());
    QImage image = drawn.draw(gl, false, true);
    EXPECT_EQ(countPixels(image, [](double, double, QRgb p) { return qGray(p) > 10; }), 0);

    DrawnCurve empty{QxNurbsCurve()};
    EXPECT_EQ(empty.figure.getDrawer()->getPartCount(), 0);
    image = empty.draw(gl);
    EXPECT_EQ(countPixels(image, [](double, double, QRgb p) { return qGray(p) > 10; }), 0);
}
