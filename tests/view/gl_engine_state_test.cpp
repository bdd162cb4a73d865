// The engine's drawing state: material cache, opacity, depth ranges of the
// passes, the figure-part list and the view range.
#include "tests/view/gl_engine_test_drawers.h"

#include "geometry/QxCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Each test starts with a new engine and a view of 64 by 64. The GL state belongs to the drawing
// thread, so the tests reach it through onGL or through the depth range that a recording drawer
// notes during a frame.
class GLEngineStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<TestEngine>();
        ASSERT_TRUE(engine->initialise(true, -1));
        engine->resize(64, 64);
    }

    // Runs f on the drawing thread with the context current.
    void onGL(const std::function<void()>& f) { ASSERT_TRUE(engine->runOnDrawingThread(f)); }

    std::unique_ptr<TestEngine> engine;
};

// Reads from the current context, so it gives a meaningful value only inside onGL.
std::array<float, 4> currentColour() {
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

TEST_F(GLEngineStateTest, ColourIsSentAsBytesOver256AndCached) {
    onGL([&] {
        // The low byte is red: 0xFF gives 255 / 256, 0x40 gives 64 / 256 = 0.25 for green and 0x80
        // gives 128 / 256 = 0.5 for blue. Full red therefore stays just below 1.
        engine->setColor(0x8040FF);
        const auto first = currentColour();
        EXPECT_FLOAT_EQ(first[0], 1.0f - 1.0f / 256.0f);
        EXPECT_FLOAT_EQ(first[1], 0.25f);
        EXPECT_FLOAT_EQ(first[2], 0.5f);
        EXPECT_FLOAT_EQ(first[3], 1.0f);
        // Change GL behind the cache: an identical call must not touch GL.
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        engine->setColor(0x8040FF);
        // Still the black set behind the cache, so the repeated call was skipped. A different
        // colour goes through again.
        EXPECT_FLOAT_EQ(currentColour()[0], 0.0f);
        engine->setColor(0x000001);
        EXPECT_FLOAT_EQ(currentColour()[0], 1.0f / 256.0f);
    });
}

TEST_F(GLEngineStateTest, MaterialCacheSkipsRepeatsAndShininessBelowOneIsResent) {
    onGL([&] {
        GLfloat m[4];
        engine->setDiffuseColor(0x0000FF);
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, m);
        EXPECT_FLOAT_EQ(m[0], 255.0f / 256.0f);
        EXPECT_FLOAT_EQ(m[3], 1.0f);
        // Overwrites the material without telling the engine. If the second identical call reached
        // GL, red would return to 255 / 256; it stays 0.
        const GLfloat other[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, other);
        engine->setDiffuseColor(0x0000FF);
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, m);
        EXPECT_FLOAT_EQ(m[0], 0.0f);

        engine->setSpecularColor(0x00FF00);
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, m);
        EXPECT_FLOAT_EQ(m[1], 255.0f / 256.0f);

        // GL receives 0.5 but the engine remembers 1. The next call with 0.5 therefore differs
        // from the remembered value and is sent again, which replaces the 7 set in between.
        engine->setShininess(0.5f);
        EXPECT_FLOAT_EQ(engine->getShininess(), 1.0f);
        glGetMaterialfv(GL_FRONT, GL_SHININESS, m);
        EXPECT_FLOAT_EQ(m[0], 0.5f);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7.0f);
        engine->setShininess(0.5f);
        glGetMaterialfv(GL_FRONT, GL_SHININESS, m);
        EXPECT_FLOAT_EQ(m[0], 0.5f);
        // A value the cache holds is not sent again.
        engine->setShininess(20.0f);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7.0f);
        engine->setShininess(20.0f);
        glGetMaterialfv(GL_FRONT, GL_SHININESS, m);
        // 20 is remembered as it is, so the second call is skipped and the foreign 7 stays.
        EXPECT_FLOAT_EQ(m[0], 7.0f);
    });
}

TEST_F(GLEngineStateTest, OpacityTogglesBlendingAndDepthWritesOnlyWhenEnabled) {
    onGL([&] {
        GLboolean depthWrites = GL_FALSE;
        // While opacity is disabled, a request for 0.5 is not taken up: the value stays 1,
        // blending stays off and depth is still written.
        engine->setOpacityEnabled(false);
        engine->setOpacity(0.5f);
        EXPECT_FLOAT_EQ(engine->getOpacity(), 1.0f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites);

        engine->setOpacityEnabled(true);
        // Now the same request takes effect. Blending goes on, depth writes go off, and the value
        // becomes the alpha of both the diffuse and the ambient material.
        engine->setOpacity(0.5f);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_FALSE(depthWrites);
        GLfloat m[4];
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, m);
        EXPECT_FLOAT_EQ(m[3], 0.5f);
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, m);
        EXPECT_FLOAT_EQ(m[3], 0.5f);

        // Within 0.001 of the current value nothing happens.
        engine->setOpacity(0.5005f);
        EXPECT_FLOAT_EQ(engine->getOpacity(), 0.5f);

        // Going back to opaque must undo all of it. Depth writes left off would keep later solid
        // faces from hiding what lies behind them.
        engine->setOpacity(1.0f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites);
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, m);
        EXPECT_FLOAT_EQ(m[3], 1.0f);
    });
}

TEST_F(GLEngineStateTest, DepthOffsetShiftsTheRangeAndClampsAtZero) {
    // The step and the base are floats widened to double, as the exact comparison at the end of
    // the test shows for the near value.
    const double unit = static_cast<double>(8e-5f);
    const double baseNear = static_cast<double>(0.00024f);
    struct Case {
        double units;
        double nearExpected;
        double farExpected;
    };
    // One unit moves the range from 0.00024 and 1 to 0.00016 and 0.99992. Minus one unit gives
    // 0.00032 for the near value, while the far value is held at 1. Five units would give -0.00016
    // for the near value, which becomes 0.
    const Case cases[] = {
        {1.0, baseNear - unit, 1.0 - unit},
        {2.0, baseNear - 2 * unit, 1.0 - 2 * unit},
        {-1.0, baseNear + unit, 1.0},
        // Beyond three units the near value is clamped to 0.
        {5.0, 0.0, 1.0 - 5 * unit},
    };
    onGL([&] {
        for (const Case& c : cases) {
            engine->setDepthOffset(c.units);
            GLdouble range[2];
            glGetDoublev(GL_DEPTH_RANGE, range);
            EXPECT_NEAR(range[0], c.nearExpected, 1e-7) << c.units;
            EXPECT_NEAR(range[1], c.farExpected, 1e-7) << c.units;
            // Each case has to start from the base range, so the reset is checked in each turn as
            // well.
            engine->resetDepthOffset();
            glGetDoublev(GL_DEPTH_RANGE, range);
            EXPECT_NEAR(range[0], baseNear, 1e-7);
            EXPECT_NEAR(range[1], 1.0, 1e-7);
        }
    });
    EXPECT_EQ(engine->getDepthNear(), 0.00023999999393709004);
}

TEST_F(GLEngineStateTest, PointSizeAndBackFacesReachGLFromTheInterfaceThread) {
    // Both setters are called outside the drawing thread, and the values are then read on it. The
    // setting must have arrived there by the time onGL runs its function.
    engine->setPointSize(3.0f);
    // Drawing back faces means that culling is off; the second half of the test expects it on
    // again, for back faces.
    engine->setDrawBackFaces(true);
    onGL([] {
        GLfloat size = 0.0f;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_FLOAT_EQ(size, 3.0f);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    });
    engine->setDrawBackFaces(false);
    onGL([] {
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        GLint mode = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        EXPECT_EQ(mode, GL_BACK);
    });
}

// Which drawer calls a thread frame makes, with the depth range in force.
TEST_F(GLEngineStateTest, PassesUseTheirDepthRanges) {
    // The second pass lies one unit of 0.00008 nearer than the first: 0.00024 - 0.00008 = 0.00016,
    // and 1 - 0.00008 = 0.99992 at the far end.
    const double pass0Near = static_cast<double>(0.00024f);
    const double pass1Near = static_cast<double>(0.00016f);
    const double pass1Far = static_cast<double>(0.99992f);
    const double twoUnits = 2 * static_cast<double>(8e-5f);
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single pass" : "two passes");
        RecordingDrawer figure(1);
        RecordingDrawer temporary(1);
        RecordingDrawer auxiliary(1);
        // Leaves the engine with just the three drawers of this turn.
        engine->clearAllDrawers();
        engine->setSinglePass(single);
        engine->addFigureDrawers({&figure});
        engine->addTemporaryDrawer(&temporary);
        engine->addAuxiliaryDrawer(&auxiliary);
        ASSERT_TRUE(engine->drawOneFrame());

        const auto figureCalls = figure.takeCalls();
        ASSERT_EQ(figureCalls.size(), single ? 1u : 2u);
        EXPECT_EQ(figureCalls[0].kind, "part");
        EXPECT_FALSE(figureCalls[0].secondPass);
        // The first call has the wireframe flag only with a single pass.
        EXPECT_EQ(figureCalls[0].wireframe, single);
        EXPECT_NEAR(figureCalls[0].depthNear, pass0Near, 1e-7);
        EXPECT_NEAR(figureCalls[0].depthFar, 1.0, 1e-7);
        if (!single) {
            EXPECT_TRUE(figureCalls[1].secondPass);
            EXPECT_NEAR(figureCalls[1].depthNear, pass1Near, 1e-7);
            EXPECT_NEAR(figureCalls[1].depthFar, pass1Far, 1e-7);
        }
        const auto temporaryCalls = temporary.takeCalls();
        ASSERT_EQ(temporaryCalls.size(), single ? 1u : 2u);
        EXPECT_EQ(temporaryCalls[0].kind, "draw");
        // Temporary drawers are moved two units nearer than the figures of the same pass, here to
        // 0.00008 and 0.99984, so they win against figures at the same depth.
        EXPECT_NEAR(temporaryCalls[0].depthNear, pass0Near - twoUnits, 1e-7);
        EXPECT_NEAR(temporaryCalls[0].depthFar, 1.0 - twoUnits, 1e-7);
        const auto auxiliaryCalls = auxiliary.takeCalls();
        ASSERT_EQ(auxiliaryCalls.size(), single ? 1u : 2u);
        // Auxiliary drawers get the base range of the first pass without an offset.
        EXPECT_NEAR(auxiliaryCalls[0].depthNear, pass0Near, 1e-7);
        // After the frame the base range is back.
        EXPECT_EQ(engine->getDepthNear(), pass0Near);
        EXPECT_EQ(engine->getDepthFar(), 1.0);
    }
}

TEST_F(GLEngineStateTest, SelectedFlagFollowsShowSelection) {
    RecordingDrawer figure(1);
    figure.selected = true;
    // With a single pass a frame makes one call to the drawer, so one recorded call is compared in
    // each turn.
    engine->setSinglePass(true);
    engine->addFigureDrawers({&figure});
    for (const bool show : {true, false}) {
        engine->setShowSelection(show);
        ASSERT_TRUE(engine->drawOneFrame());
        const auto calls = figure.takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        // The drawer itself counts as selected in both turns. The flag it receives must follow the
        // engine's switch alone.
        EXPECT_EQ(calls[0].selected, show);
    }
}

TEST_F(GLEngineStateTest, FigurePartsNameTheDrawerAndItsPlaceInTheAddedList) {
    RecordingDrawer three(3);
    RecordingDrawer two(2);
    RecordingDrawer one(1);
    engine->addFigureDrawers({&three});
    using Parts = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // One pair is listed for each part a drawer has. A drawer with three parts gives three pairs.
    EXPECT_EQ(engine->getFigureParts(), (Parts{{0, 0}, {0, 0}, {0, 0}}));
    engine->addFigureDrawers({&two, &one});
    // The first number goes on counting across calls, the second starts at 0 with each call. The
    // second call adds two parts of drawer 1 at place 0 and one part of drawer 2 at place 1.
    EXPECT_EQ(engine->getFigureParts(), (Parts{{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 1}}));
    // The view manager's list replaces it only when the length matches.
    EXPECT_FALSE(engine->setFigureParts(Parts{{0, 0}}));
    // Six pairs for six parts, so the length matches and the list is taken over as it is. Here the
    // second number runs through the parts of a drawer.
    const Parts ordered{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}};
    EXPECT_TRUE(engine->setFigureParts(ordered));
    EXPECT_EQ(engine->getFigureParts(), ordered);
    engine->clearFigureDrawers();
    EXPECT_TRUE(engine->getFigureParts().empty());
}

TEST_F(GLEngineStateTest, AutoFitKeepsTheEmptyMarkerAndFitsBoxes) {
    Qx3DPoint centre;
    double radius = 0.0;
    // Even an empty list triggers the fit, and with nothing to fit the radius becomes the marker
    // for an empty view.
    engine->addFigureDrawers({});
    engine->getCamera()->getViewRangeBySphere(centre, radius, true);
    EXPECT_EQ(radius, QxGLViewEngine::emptyViewRadius);

    RecordingDrawer empty(1); // inverted box: nothing to fit
    engine->addFigureDrawers({&empty});
    engine->getCamera()->getViewRangeBySphere(centre, radius, true);
    EXPECT_EQ(radius, QxGLViewEngine::emptyViewRadius);

    RecordingDrawer boxed(1);
    // The order is the three maxima and then the three minima. The box runs from 1 to 3, 0 to 2
    // and -1 to 1, so its centre is (2, 1, 0) and the radius is half its diagonal, sqrt(12) / 2.
    const double box[6] = {3.0, 2.0, 1.0, 1.0, 0.0, -1.0};
    // The box has to be filled in before the drawer is added, because the fit happens at that
    // moment.
    std::copy(box, box + 6, boxed.box);
    engine->addFigureDrawers({&boxed});
    engine->getCamera()->getViewRangeBySphere(centre, radius, true);
    EXPECT_NEAR(radius, std::sqrt(12.0) / 2, 1e-12);
    EXPECT_NEAR(centre.x, 2.0, 1e-12);
    EXPECT_NEAR(centre.y, 1.0, 1e-12);
    EXPECT_NEAR(centre.z, 0.0, 1e-12);

    // The view bounds: a cube of half edge r / sqrt(3) around the centre.
    double mx[3];
    double mn[3];
    // The radius is sqrt(3), so the half edge is 1. The greatest x is 2 + 1 = 3 and the least z is
    // 0 - 1 = -1.
    engine->getViewBounds(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
    EXPECT_NEAR(mx[0], 3.0, 1e-12);
    EXPECT_NEAR(mn[2], -1.0, 1e-12);

    // clearAllDrawers goes back to the marker, which gives an inverted box.
    engine->clearAllDrawers();
    engine->getViewBounds(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
    EXPECT_LT(mx[0], mn[0]);
    EXPECT_TRUE(engine->getFigureDrawers().empty());
}

TEST_F(GLEngineStateTest, ViewRangeByBoxAndAnglesRefuseBadInput) {
    // The greatest x of 0 lies below the least x of 1, so the box is inverted and refused.
    EXPECT_FALSE(engine->setViewRangeByBox(0.0, 1.0, 1.0, 1.0, 0.0, 0.0));
    EXPECT_TRUE(engine->setViewRangeByBox(1.0, 1.0, 1.0, -1.0, -1.0, -1.0));
    // A cube of edge 2 has the diagonal 2 * sqrt(3), and the radius is half of it.
    EXPECT_NEAR(engine->getCamera()->viewRadius, std::sqrt(3.0), 1e-12);
    // Angles beyond 180 degrees and values that are not numbers are refused, while -180 and 180
    // themselves are accepted.
    EXPECT_FALSE(engine->setViewAngles(0.0, 180.5, 0.0));
    EXPECT_FALSE(engine->setViewAngles(std::nan(""), 0.0, 0.0));
    EXPECT_TRUE(engine->setViewAngles(-180.0, 45.0, 180.0));
    EXPECT_EQ(engine->getCamera()->viewAngle2, 45.0);
}

TEST(GLEngineBackground, QuadKeepsTheImageAspectUnlessStretched) {
    // The engine is never initialised: the quad is worked out from the camera and the image size,
    // without a context.
    QxGLViewEngine engine;
    engine.setViewRangeByBox(1.0, 1.0, 1.0, -1.0, -1.0, -1.0);
    engine.resize(400, 400);
    const QxCamera& cam = *engine.getCamera();
    double q[5];
    engine.setBackgroundStretch(false);
    // The image is twice as wide as high and the view is square, so the quad takes the full width
    // and half the height, with a quarter of the height free at each end. The five values are
    // left, right, bottom, top and depth.
    engine.getBackgroundQuad(200, 100, q);
    const double h = cam.top - cam.bottom;
    EXPECT_NEAR(q[0], cam.left, 1e-12);
    EXPECT_NEAR(q[1], cam.right, 1e-12);
    EXPECT_NEAR(q[2], cam.bottom + h / 4, 1e-12);
    EXPECT_NEAR(q[3], cam.top - h / 4, 1e-12);
    // The depth is midway between the near and far planes in this view, which has not been
    // switched to perspective.
    EXPECT_NEAR(q[4], (cam.near + cam.far) / 2, 1e-12);
    // A tall image narrows the quad instead.
    engine.getBackgroundQuad(100, 200, q);
    const double w = cam.right - cam.left;
    EXPECT_NEAR(q[0], cam.left + w / 4, 1e-12);
    EXPECT_NEAR(q[3], cam.top, 1e-12);
    engine.setBackgroundStretch(true);
    // The same wide image now reaches down to the bottom edge, where it left a quarter free
    // before.
    engine.getBackgroundQuad(200, 100, q);
    EXPECT_NEAR(q[2], cam.bottom, 1e-12);
}

} // namespace
