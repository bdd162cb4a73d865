// The NURBS curve drawer against GL: knot points only when neither curve nor
// polygon is shown, the colours of a selected curve with and without its
// polygon, crease and part-selection colours of the knot points, and arrow
// heads that keep their size on screen.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxCamera.h"
#include "tests/figures/nurbs_curve_test_shapes.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int imageSize = 128;
const std::uint32_t curveColour = packRgb(230, 200, 40);
const std::uint32_t creaseGreen = 0x00FF00;

void nurbsCurveOrthographicView(double halfSize) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-halfSize, halfSize, -halfSize, halfSize, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Open cubic in the xy plane, knots 0,0,0,0,1,2,3,3,3,3: four knot points,
// the two ends creases.
std::unique_ptr<QxNurbsCurveFigure> makeCurve(QxMaterial& material) {
    const std::vector<Qx3DPoint> points = {{-8, -2, 0}, {-5, 5, 0}, {-1, -5, 0},
                                           {1, 5, 0},   {5, -5, 0}, {8, 2, 0}};
    auto figure = std::make_unique<QxNurbsCurveFigure>(
        makeTestCurve({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3, points), &material);
    figure->updateDrawPoints();
    return figure;
}

QImage drawCurve(QxGLTestContext& gl, QxNurbsCurveFigure& figure, QxRecordingGLEngine& engine,
                 bool selected, double halfSize = 10.0) {
    nurbsCurveOrthographicView(halfSize);
    figure.select(selected);
    figure.getDrawer()->draw(false, selected, false, engine);
    return gl.readPixels();
}

// The knot points' positions in pixels from the image centre.
std::vector<Qx3DPoint> knotPixels(const QxNurbsCurveFigure& figure, double pixelsPerUnit) {
    std::vector<Qx3DPoint> out;
    const QxNurbsCurve& curve = *figure.getCurve();
    for (double t : {0.0, 1.0, 2.0, 3.0}) {
        Qx3DPoint q;
        EXPECT_TRUE(curve.getPosition3D(t, q));
        out.push_back(q * pixelsPerUnit);
    }
    return out;
}

// Pixels of the colour within 3 pixels of the point.
int pixelsAround(const QImage& image, const Qx3DPoint& p, std::uint32_t colour) {
    return countPixels(image, [&](double x, double y, QRgb c) {
        return std::abs(x - p.x) <= 3.0 && std::abs(y - p.y) <= 3.0 && hasColour(c, colour);
    });
}

class NurbsCurveDrawTest : public ::testing::Test {
protected:
    QxGLTestContext gl{imageSize, imageSize};
    QxMaterial material{u"curve"};
    QxRecordingGLEngine engine;
    const double pixelsPerUnit = imageSize / 20.0;

    void SetUp() override {
        ASSERT_TRUE(gl.isValid());
        material.setDiffuse(curveColour);
    }
};

TEST_F(NurbsCurveDrawTest, WithoutCurveAndPolygonOnlyFourPixelKnotPointsAreDrawn) {
    auto figure = makeCurve(material);
    figure->showCurve = false;
    figure->showControlPolygon = false;
    const QImage image = drawCurve(gl, *figure, engine, false);
    const std::vector<Qx3DPoint> knots = knotPixels(*figure, pixelsPerUnit);
    const int lit = countPixels(image, [](double, double, QRgb p) { return qGray(p) > 0; });
    EXPECT_EQ(lit, 4 * 16) << "four points of 4 x 4 pixels";
    for (const Qx3DPoint& k : knots) {
        const int near = countPixels(image, [&](double x, double y, QRgb p) {
            return std::abs(x - k.x) <= 3.0 && std::abs(y - k.y) <= 3.0 && qGray(p) > 0;
        });
        EXPECT_EQ(near, 16);
    }
    // The ends are creases (green), the interior knots take the material.
    EXPECT_EQ(pixelsAround(image, knots[0], creaseGreen), 16);
    EXPECT_EQ(pixelsAround(image, knots[3], creaseGreen), 16);
    EXPECT_EQ(pixelsAround(image, knots[1], curveColour), 16);
}

TEST_F(NurbsCurveDrawTest, SelectedCurveColoursWithAndWithoutItsPolygon) {
    auto figure = makeCurve(material);
    const auto isMaterial = [&](double, double, QRgb p) { return hasColour(p, curveColour); };
    const auto isSelection = [&](double, double, QRgb p) {
        return hasColour(p, engine.selectionColor);
    };

    // Polygon shown: the curve keeps the material colour, the polygon takes
    // the selection colour.
    figure->showControlPolygon = true;
    QImage image = drawCurve(gl, *figure, engine, true);
    EXPECT_GT(countPixels(image, isMaterial), 60);
    EXPECT_GT(countPixels(image, isSelection), 60);
    // The polygon's first edge runs from (-8, -2) towards (-5, 5).
    const Qx3DPoint mid = Qx3DPoint(-6.5, 1.5, 0) * pixelsPerUnit;
    EXPECT_GT(pixelsAround(image, mid, engine.selectionColor), 0);

    // Without the polygon the curve and the plain knot points take the
    // selection colour; no material colour is left.
    figure->showControlPolygon = false;
    image = drawCurve(gl, *figure, engine, true);
    EXPECT_EQ(countPixels(image, isMaterial), 0);
    EXPECT_GT(countPixels(image, isSelection), 60);
    const std::vector<Qx3DPoint> knots = knotPixels(*figure, pixelsPerUnit);
    EXPECT_GE(pixelsAround(image, knots[1], engine.selectionColor), 16);
    EXPECT_EQ(pixelsAround(image, knots[0], creaseGreen), 16) << "creases stay green";
}

TEST_F(NurbsCurveDrawTest, SelectedPartsTakeThePartColourOnlyWhileSelectionIsShown) {
    auto figure = makeCurve(material);
    figure->showCurve = false;
    ASSERT_TRUE(figure->selectPart(1, true));
    const std::vector<Qx3DPoint> knots = knotPixels(*figure, pixelsPerUnit);
    const std::uint32_t partColour = engine.getPartSelectionColor();

    engine.drawSelection = true;
    QImage image = drawCurve(gl, *figure, engine, false);
    EXPECT_EQ(pixelsAround(image, knots[1], partColour), 16);
    EXPECT_EQ(pixelsAround(image, knots[2], curveColour), 16);

    engine.drawSelection = false;
    image = drawCurve(gl, *figure, engine, false);
    EXPECT_EQ(pixelsAround(image, knots[1], partColour), 0);
    EXPECT_EQ(pixelsAround(image, knots[1], curveColour), 16);
}

TEST_F(NurbsCurveDrawTest, ArrowHeadsKeepTheirPixelSizeAtTwoZooms) {
    // A straight degree-1 curve along x: the polygon's edge ends in an arrow
    // head whose barbs stand off the line by half the arrow length.
    QxGLTestContext big(512, 512);
    ASSERT_TRUE(big.isValid());
    auto figure = std::make_unique<QxNurbsCurveFigure>(
        makeTestCurve({0, 0, 1, 1}, 1, {{-4, 0, 0}, {4, 0, 0}}), &material);
    figure->updateDrawPoints();
    figure->showCurve = false;
    figure->showControlPolygon = true;
    engine.drawFigureDirection = true;
    QxCamera camera;
    engine.camera = &camera;

    std::vector<int> barbPixels;
    for (double halfSize : {10.0, 20.0}) {
        camera.halfSize = halfSize;
        const QImage image = drawCurve(big, *figure, engine, false, halfSize);
        const double ppu = 256.0 / halfSize;
        const double endX = 4 * ppu;
        // Off the line and outside the end's knot point: only the barbs.
        barbPixels.push_back(countPixels(image, [&](double x, double y, QRgb p) {
            return std::abs(y) >= 2.5 && std::abs(x - endX) < 12.0 && qGray(p) > 0;
        }));
    }
    EXPECT_GT(barbPixels[0], 0);
    EXPECT_NEAR(barbPixels[0], barbPixels[1], 2);
}

} // namespace
