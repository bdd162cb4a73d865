// The joint drawer against GL pixels: a move joint's axis line, cross and
// arrowhead in the joint colour (selection colour when selected), nothing in
// the second pass, the "JointThisSide" depth range in front of a nearer face,
// and the GL state it leaves; the joint's control-point handles.

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "geometry/QxCamera.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double jointPixelsPerUnit = 3.2;

// Pixels counted in scene units from the image centre.
int countUnits(const QImage& image, const std::function<bool(double, double, QRgb)>& predicate) {
    return countPixels(image, predicate, jointPixelsPerUnit);
}

// Called before each image that is counted, so that colour and depth left by an earlier draw can't
// enter the count. Depth is cleared to 1.0, the farthest value, and GL_LEQUAL also lets fragments
// of equal depth through.
void jointOrthographicView() {
    squareView();
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

class JointDrawTest : public ::testing::Test {
protected:
    // The options are shared by the whole program, so they are copied before the first change. The
    // GL context does not exist yet here; each test body makes its own.
    void SetUp() override {
        installJointFigureHook();
        saved = getApplicationOptions();
        getApplicationOptions().jointColor = packRgb(200, 200, 0);
        // s = 0.025 * 40 = 1 unit.
        camera.halfSize = 40.0;
        // The engine holds a pointer to the fixture's camera. The camera is declared before the
        // engine and so outlives it.
        engine.camera = &camera;
        node = std::make_unique<QxGroupNode>(u"joint", 1);
        node->setJointAxis(Qx3DPoint(8, 0, 0));
        const double half = 0.5;
        node->setJointParameters(&half);
        figure = std::make_unique<QxJointFigure>(*node);
    }
    // Runs after a failed ASSERT too, so neither the options nor the hook reach the next test. The
    // figure and node are destroyed only afterwards, with the hook already removed.
    void TearDown() override {
        getApplicationOptions() = saved;
        setJointFigureHook(nullptr);
    }

    QxApplicationOptions saved;
    QxCamera camera;
    QxRecordingGLEngine engine;
    // Declared before the figure that is built from it, so the figure is destroyed first.
    std::unique_ptr<QxGroupNode> node;
    std::unique_ptr<QxJointFigure> figure;
};

TEST_F(JointDrawTest, MoveJointDrawsAxisCrossAndArrowhead) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    const std::uint32_t joint = getApplicationOptions().jointColor;
    const double px = 1.0 / jointPixelsPerUnit;
    jointOrthographicView();
    figure->getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLdouble range[2];
    glGetDoublev(GL_DEPTH_RANGE, range);
    EXPECT_NEAR(range[0], engine.depthNear, 1e-6);
    EXPECT_NEAR(range[1], engine.depthFar, 1e-6);
    glDisable(GL_TEXTURE_2D);

    const QImage image = gl.readPixels();
    // The axis from x = 0 to 8 along y = 0.
    EXPECT_GT(countUnits(image,
                         [&](double x, double y, QRgb p) {
                             // The band is 6.5 units long, 6.5 * 3.2 = 20.8 pixels, so a count
                             // above 15 needs a nearly unbroken line. It stops at 7.0, short of
                             // the arrowhead, which begins at 8 - 0.866 = 7.134.
                             return std::abs(y) < px && x > 0.5 && x < 7.0 && hasColour(p, joint);
                         }),
              15);
    // The cross at x = 4 reaches y = +-0.5.
    EXPECT_GT(countUnits(image,
                         [&](double x, double y, QRgb p) {
                             // From 0.2 to 0.6 units is only 0.64 to 1.92 pixels off the axis, so
                             // a single matching pixel has to be enough.
                             return std::abs(x - 4.0) < px && std::abs(y) > 0.2 &&
                                    std::abs(y) < 0.6 && hasColour(p, joint);
                         }),
              0);
    // The arrowhead's wings 0.866 back from x = 8, at y = +-0.5.
    EXPECT_GT(countUnits(image,
                         [&](double x, double y, QRgb p) {
                             return x > 7.0 && x < 8.0 && std::abs(y) > 0.2 && hasColour(p, joint);
                         }),
              0);
    // Nothing elsewhere.
    EXPECT_EQ(countUnits(image,
                         [&](double x, double y, QRgb p) {
                             // Tests brightness instead of the joint colour, so a stray mark in
                             // another colour fails as well.
                             return (x < -1.0 || x > 9.0 || std::abs(y) > 1.5) && qGray(p) > 0;
                         }),
              0);

    // Nothing in the second pass; the highlight is in the selection colour.
    jointOrthographicView();
    figure->getDrawer()->draw(false, false, true, engine);
    EXPECT_EQ(countUnits(gl.readPixels(), [](double, double, QRgb p) { return qGray(p) > 0; }), 0);
    engine.selectionColor = packRgb(255, 0, 0);
    jointOrthographicView();
    figure->getDrawer()->drawHighlight(0, false, engine);
    glDisable(GL_TEXTURE_2D);
    const QImage selected = gl.readPixels();
    EXPECT_GT(countUnits(selected, [&](double, double,
                                       QRgb p) { return hasColour(p, engine.selectionColor); }),
              15);
    // The selection colour must replace the joint colour, not be drawn beside it.
    EXPECT_EQ(countUnits(selected, [&](double, double, QRgb p) { return hasColour(p, joint); }), 0);
}

TEST_F(JointDrawTest, JointThisSideDrawsInFrontOfNearerFaces) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    const std::uint32_t joint = getApplicationOptions().jointColor;
    const double px = 1.0 / jointPixelsPerUnit;
    // The round with false shows that the face really covers the axis, so the pixels seen in the
    // round with true come from the option.
    for (bool thisSide : {true, false}) {
        getApplicationOptions().jointThisSide = thisSide;
        jointOrthographicView();
        // A face nearer to the viewer than the joint, covering it.
        glDisable(GL_LIGHTING);
        glColor3d(0.0, 0.0, 1.0);
        glBegin(GL_QUADS);
        glVertex3d(-9, -9, 5);
        glVertex3d(9, -9, 5);
        glVertex3d(9, 9, 5);
        glVertex3d(-9, 9, 5);
        glEnd();
        figure->getDrawer()->draw(false, false, false, engine);
        glDisable(GL_TEXTURE_2D);
        // The same band as for the axis in the test above, so the limit of 15 means the same here.
        const int visible = countUnits(gl.readPixels(), [&](double x, double y, QRgb p) {
            return std::abs(y) < px && x > 0.5 && x < 7.0 && hasColour(p, joint);
        });
        if (thisSide)
            EXPECT_GT(visible, 15);
        else
            EXPECT_EQ(visible, 0);
    }
}

TEST_F(JointDrawTest, ControlPointHandlesSitOnTheJointsPoints) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    getApplicationOptions().controlPointCube = false;
    engine.controlPointColor = packRgb(0, 255, 0);
    std::vector<QxControlPoint*> points;
    figure->collectControlPoints(points, false);
    ASSERT_EQ(points.size(), 3u);
    jointOrthographicView();
    glPointSize(3.0f);
    for (QxControlPoint* point : points) {
        int load = 1;
        point->drawPart(load, 0, false, false, false, engine);
    }
    const QImage image = gl.readPixels();
    // The square is 2 units wide, 6.4 pixels, and a 3-pixel handle, about 0.94 units, fits inside
    // it.
    const auto near = [&](double cx, double cy) {
        return countUnits(image, [&](double x, double y, QRgb p) {
            return std::abs(x - cx) < 1.0 && std::abs(y - cy) < 1.0 &&
                   hasColour(p, engine.controlPointColor);
        });
    };
    // Two of the three handles fall here, and either one satisfies this check; their number is
    // covered by the size check above.
    EXPECT_GT(near(0, 0), 0);
    EXPECT_GT(near(8, 0), 0);
    // The reference end (0, 0, 1) projects onto the origin too; nothing else.
    EXPECT_EQ(countUnits(image,
                         [&](double x, double y, QRgb p) {
                             return !(std::abs(x) < 1.0 && std::abs(y) < 1.0) &&
                                    !(std::abs(x - 8) < 1.0 && std::abs(y) < 1.0) && qGray(p) > 0;
                         }),
              0);
    // The collected handles belong to the caller, so they are deleted once drawn.
    for (QxControlPoint* point : points)
        delete point;
}

} // namespace
