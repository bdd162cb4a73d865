// View-wide display settings, the view angles of the main view, the texture
// sub-upload of 3D painting, the 3D cursor with its rotation frame and the
// coordinate axes.
#include "tests/view/view_manager_test_host.h"
#include "tests/view/engine_texture_readback.h"

#include "figures/materials/QxTexture.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "tests/view/gl_test_support.h"
#include "view/Qx3DCursorDrawer.h"
#include "view/Qx3DViewManagerEngineAccess.h"
#include "view/QxCoordinateAxesDrawer.h"
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

// Keeps the last angles received. The tests read the manager's result here, as the user would in
// the window.
class RecordingAnglesWindow : public QxRotationAnglesWindow {
public:
    bool isShown() const override { return true; }
    bool setAngles(double a1, double a2, double a3) override {
        angles = {a1, a2, a3};
        return true;
    }
    std::vector<double> angles;
};

class ViewManagerDisplay : public ViewManagerFixture {};

TEST_F(ViewManagerDisplay, ViewAnglesAreBroughtIntoPlusMinus180) {
    createManager();
    RecordingAnglesWindow window;
    manager->toolWindows().rotationAngles = &window;
    // Values within ±180 stay as they are, both ends included. Others lose whole turns: 190 - 360
    // = -170 and 725 - 720 = 5. An odd number of half turns ends at the opposite sign, so 540
    // gives -180 and -540 gives 180.
    const struct {
        double in;
        double out;
    } cases[] = {{190, -170}, {-190, 170}, {540, -180}, {-540, 180},
                 {180, 180},  {-180, -180}, {45, 45},    {725, 5}};
    for (const auto& c : cases) {
        // The third angle gets the negated input, so each case also checks that the wrapping is
        // symmetric about zero.
        manager->set3DViewAngles(c.in, 0.0, -c.in, false);
        ASSERT_EQ(window.angles.size(), 3u);
        EXPECT_DOUBLE_EQ(window.angles[0], c.out) << c.in;
        EXPECT_DOUBLE_EQ(window.angles[1], 0.0);
        EXPECT_DOUBLE_EQ(window.angles[2], -c.out) << -c.in;
    }
    // The window is local to the test, so the manager must let go of it before it is destroyed.
    manager->toolWindows().rotationAngles = nullptr;
}

TEST_F(ViewManagerDisplay, SettingsReachEveryViewAndBadValuesAreIgnored) {
    createManager();
    manager->setDrawingNumberAtOnce(250);
    // Zero and negative numbers are refused, so the 250 set before must survive both calls.
    manager->setDrawingNumberAtOnce(0);
    manager->setDrawingNumberAtOnce(-3);
    manager->setSelectionColor(0x123456);
    manager->setPartSelectionColor(0x654321);
    manager->setFigureFrameColor(0x0A0B0C);
    manager->setControlPointColor(0x111111);
    manager->resetSelectedControlPointColor();
    manager->setControlPointSize(7);
    manager->setWireFrameDrawing(true);
    for (const auto& view : manager->views()) {
        const QxGLViewEngine& e = *view->engine;
        EXPECT_EQ(e.getDrawingNumberAtOnce(), 250);
        EXPECT_EQ(e.getSelectionColor(), 0x123456u);
        EXPECT_EQ(e.getFigureFrameColor(), 0x0A0B0Cu);
        EXPECT_EQ(e.getControlPointColor(), 0x111111u);
        // Colours hold red in the lowest byte, so 0x00FFFF is full red and full green without
        // blue.
        EXPECT_EQ(e.getSelectedControlPointColor(), 0x00FFFFu) << "yellow";
        EXPECT_FLOAT_EQ(e.getControlPointSize(), 7.0f);
        EXPECT_TRUE(e.isWireFrame());
    }
    EXPECT_TRUE(manager->isWireFrameDrawing());
}

TEST_F(ViewManagerDisplay, Draw3DCursorSetsDisplayChangedOnlyOnAChange) {
    createManager();
    // Clears what start-up may have marked, so that the flag can come only from the calls that
    // follow.
    document->clearSceneChanged();
    // Setting the state it already has must not mark the scene as changed, which would ask for a
    // needless redraw.
    manager->setDraw3DCursor(manager->show3DCursor);
    EXPECT_FALSE(document->isSceneChanged());
    manager->setDraw3DCursor(!manager->show3DCursor);
    EXPECT_TRUE(document->isSceneChanged());
}

TEST_F(ViewManagerDisplay, MainViewClippingKeepsDrawingOnTheUserInterfaceThread) {
    createManager();
    manager->setViewLayout(4);
    Qx3DView* main = manager->getMainView();
    // The field is set directly, so the direct-drawing flag is worked out by setDrawAllAtOnce
    // alone.
    main->clipMode = 1;
    manager->setDrawAllAtOnce(false);
    EXPECT_FALSE(manager->drawAllAtOnce);
    for (const auto& view : manager->views()) {
        // With drawing in portions, each view draws indirectly except the clipped main view.
        EXPECT_EQ(view->drawDirectly, view.get() == main);
    }
    main->clipMode = 0;
    manager->setDrawAllAtOnce(false);
    EXPECT_FALSE(main->drawDirectly);
    // Drawing all at once makes each view draw directly, whether it is clipped or not.
    manager->setDrawAllAtOnce(true);
    for (const auto& view : manager->views()) {
        EXPECT_TRUE(view->drawDirectly);
    }
}

TEST_F(ViewManagerDisplay, TextureRegionIsUploadedOnlyOntoTheSameSize) {
    createManager();
    auto* texture = new QxTexture(QxImageBuffer(4, 4), nullptr);
    document->getTextureList().push_back(texture);
    // The engines need a 4 x 4 texture of their own first, because a region can only replace part
    // of one that exists.
    manager->rebuildTextureLists();
    QxGLViewEngine& engine = *manager->getMainView()->engine;
    ASSERT_TRUE(engine.hasContext());

    // A 2 x 2 red patch (BGRA) at (1, 1).
    const std::vector<std::uint8_t> red = {0, 0, 255, 255, 0, 0, 255, 255,
                                           0, 0, 255, 255, 0, 0, 255, 255};
    manager->updateTextureRegion(texture, 1, 1, 2, 2, red.data(), false);
    EXPECT_EQ(engine.getBoundTexture(), nullptr) << "the binding is forgotten";
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> texels = readEngineTexture(engine, texture, w, h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 4);
    // Captures by reference, so after each new read-back it looks at the fresh texels. Four bytes
    // per texel: (1, 1) starts at (1 * 4 + 1) * 4 = 20, with blue at offset 0 and red at offset 2.
    const auto at = [&](int x, int y) { return &texels[static_cast<std::size_t>((y * w + x) * 4)]; };
    EXPECT_EQ(at(1, 1)[2], 255);
    EXPECT_EQ(at(2, 2)[2], 255);
    // The patch covers (1, 1) to (2, 2), so both opposite corners must be untouched. A wrong
    // offset or row length would show here.
    EXPECT_EQ(at(0, 0)[2], 0);
    EXPECT_EQ(at(3, 3)[2], 0);

    // The painted picture changed size: nothing is uploaded.
    texture->getImage() = QxImageBuffer(8, 8);
    // Sixteen bytes of 255 fill 2 x 2 texels. An upload would show in the blue byte, which has
    // been 0 so far.
    const std::vector<std::uint8_t> blue(16, 255);
    manager->updateTextureRegion(texture, 0, 0, 2, 2, blue.data(), false);
    texels = readEngineTexture(engine, texture, w, h);
    EXPECT_EQ(at(0, 0)[0], 0) << "no blue written";
    EXPECT_EQ(at(1, 1)[2], 255);
    // Skip: nothing bound, nothing written.
    texture->getImage() = QxImageBuffer(4, 4);
    manager->updateTextureRegion(texture, 0, 0, 2, 2, blue.data(), true);
    texels = readEngineTexture(engine, texture, w, h);
    EXPECT_EQ(at(0, 0)[0], 0);
}

TEST_F(ViewManagerDisplay, RotationFrameAndPlacementComeFromTheCursor) {
    createManager();
    const double pi = 3.14159265358979323846;
    // Stored about z, x, y: a quarter turn about z.
    const double centre[3] = {1e-10, 2.0, -3.0};
    const double angles[3] = {pi / 2, 0.0, 0.0};
    manager->set3DCursor(centre, angles);
    manager->setRotationFrameFromCursor();
    Qx3DTMatrix frame;
    ASSERT_TRUE(manager->getRotationFrame(frame));
    // A quarter turn about z takes the x axis to y, so column 0 is (0, 1, 0) and column 1 is (-1,
    // 0, 0). Column 3 holds the cursor's centre, hence the 2 in row 1.
    EXPECT_NEAR(frame(0, 0), 0.0, 1e-12);
    EXPECT_NEAR(frame(1, 0), 1.0, 1e-12);
    EXPECT_NEAR(frame(0, 1), -1.0, 1e-12);
    EXPECT_NEAR(frame(2, 2), 1.0, 1e-12);
    EXPECT_NEAR(frame(1, 3), 2.0, 1e-12);
    manager->clearRotationFrame();
    EXPECT_FALSE(manager->getRotationFrame(frame));

    // Placement: centre in the system, the angles about x, y, z in degrees.
    const double turned[3] = {0.3, 0.1, 0.2};
    manager->set3DCursor(centre, turned);
    double c[3];
    double a[3];
    double s[3];
    manager->getInitialPrimitivePlacement(c, a, s);
    EXPECT_EQ(c[0], 0.0) << "tiny coordinates become 0";
    EXPECT_DOUBLE_EQ(c[1], 2.0);
    EXPECT_NEAR(a[0], 0.1 * 180 / pi, 1e-9);
    EXPECT_NEAR(a[1], 0.2 * 180 / pi, 1e-9);
    EXPECT_NEAR(a[2], 0.3 * 180 / pi, 1e-9);
    EXPECT_DOUBLE_EQ(s[0], 20.0);
}

TEST(CoordinateAxesDrawer, KeepsItsScreenLengthAndSitsAtTheSystemOrigin) {
    QxCamera camera;
    camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 40.0, false);
    QxRecordingGLEngine engine;
    engine.camera = &camera;
    camera.setZoomAndPan(1.0, 0, 0);
    const double unzoomed = QxCoordinateAxesDrawer::axisLength(engine);
    // The radius 40, widened by 1 percent and divided by 4, gives 10.1. At zoom 4 the axes shrink
    // to 2.525 in the scene, which keeps their length on the screen.
    EXPECT_NEAR(unzoomed, 40.0 * 1.01 / 4, 1e-9);
    camera.setZoomAndPan(4.0, 0, 0);
    EXPECT_NEAR(QxCoordinateAxesDrawer::axisLength(engine), unzoomed / 4, 1e-9);

    // A coordinate system that is merely displaced: its origin (0, 0, 0) lies at (5, 6, 7) in
    // world coordinates.
    struct Shifted : QxUserCoordinates {
        Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override { return p + Qx3DPoint(5, 6, 7); }
    } shifted;
    QxCoordinateAxesDrawer axes(&shifted);
    double b[6];
    axes.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // Maximum and minimum are the same point, so the box covers the origin alone and leaves out
    // the length of the axes.
    const double expected[6] = {5, 6, 7, 5, 6, 7};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(b[k], expected[k]);
}

TEST(CursorDrawer, BoxTurnsWithTheCursor) {
    Qx3DCursorDrawer cursor;
    cursor.centre = Qx3DPoint(1, 1, 1);
    cursor.size[0] = 10;
    cursor.size[1] = 4;
    cursor.size[2] = 2;
    double b[6];
    cursor.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The maxima come first, then the minima. With half sizes 5, 2 and 1 around (1, 1, 1), the
    // largest x is 6, the largest y is 3 and the smallest z is 0.
    EXPECT_DOUBLE_EQ(b[0], 6);
    EXPECT_DOUBLE_EQ(b[1], 3);
    EXPECT_DOUBLE_EQ(b[5], 0);
    cursor.angles[0] = 3.14159265358979323846 / 2; // about z
    cursor.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The quarter turn swaps the extents in x and y: 1 + 2 = 3 and 1 + 5 = 6.
    EXPECT_NEAR(b[0], 3, 1e-12);
    EXPECT_NEAR(b[1], 6, 1e-12);
}

TEST(CursorDrawer, DrawsWhiteBoxAndColouredAxesInFront) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 40 units across 64 pixels make 0.625 units per pixel, so 10 units are 16 pixels.
    glOrtho(-20, 20, -20, 20, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Qx3DCursorDrawer cursor;
    // Lines through pixel centres: half a pixel (0.3125 units) off the grid.
    cursor.centre = Qx3DPoint(0.3125, 0.3125, 0);
    QxRecordingGLEngine engine;
    int load = 1;
    cursor.drawPart(load, 0, false, false, false, engine);
    // Waits until the drawing is complete before the pixels are read back.
    glFinish();
    const QImage image = gl.readPixels();
    // Looking down z: the x axis runs right from the centre in red, y up in
    // green; the box's edges at ±10 are white.
    EXPECT_TRUE(hasColour(image.pixel(48, 31), 0x0000FF, 40));
    EXPECT_TRUE(hasColour(image.pixel(32, 15), 0x00FF00, 40));
    // Column 16 is the left edge of the box, 16 pixels from the centre. Row 40 lies well below the
    // x axis, so only the white edge can colour it.
    EXPECT_TRUE(hasColour(image.pixel(16, 40), 0xFFFFFF, 40));
    // The depth offset is requested from the engine rather than set through OpenGL directly, so
    // the recording engine can count it.
    EXPECT_GE(engine.count("setDepthOffset"), 1);
}

} // namespace
