// What the presented picture shows: points where the camera puts them, the
// background picture and the sky sphere, the owner window's copy.
#include "tests/view/gl_engine_test_drawers.h"

#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "view/QxGLOwnerWidget.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Pure red pixels (the axis indicator has no such colour).
bool findRedPixel(const QImage& image, int& px, int& py) {
    // Scans from the top row down and from left to right and stops at the first match. The limits
    // leave room for small colour deviations. Without a match px and py keep the caller's values.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 30 && qBlue(p) < 30) {
                px = x;
                py = y;
                return true;
            }
        }
    }
    return false;
}

TEST(GLEnginePicture, WorldPointsLandOnTheCameraPixel) {
    TestEngine engine;
    ASSERT_TRUE(engine.initialise(true, -1));
    engine.resize(200, 150);
    engine.setSinglePass(true);
    ASSERT_TRUE(engine.setViewRangeByBox(1.0, 1.0, 1.0, -1.0, -1.0, -1.0));
    ASSERT_TRUE(engine.setViewAngles(10.0, -30.0, -45.0));
    // The drawing action captures this point by reference, so the loop below moves the drawn point
    // by assigning to it and needs no new drawer.
    Qx3DPoint point;
    RecordingDrawer drawer(1);
    drawer.action = [&point](int, QxGLEngine&) {
        // The changed state is pushed and popped around the point, so what the engine draws next
        // finds its own settings.
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT);
        // Lighting would change the pure red that findRedPixel looks for, and the depth test could
        // hide the point. The size of one pixel makes the first match the only candidate.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glPointSize(1.0f);
        glColor3f(1.0f, 0.0f, 0.0f);
        glBegin(GL_POINTS);
        glVertex3d(point.x, point.y, point.z);
        glEnd();
        glPopAttrib();
    };
    engine.setDefaultViewRange(false);
    engine.addFigureDrawers({&drawer});
    const Qx3DPoint points[] = {
        {0.0, 0.0, 0.0}, {0.5, -0.3, 0.2}, {-0.8, 0.6, -0.4}, {0.1, 0.9, 0.7}};
    for (const bool perspective : {false, true}) {
        engine.getCamera()->perspective = perspective;
        for (const Qx3DPoint& p : points) {
            SCOPED_TRACE(::testing::Message() << (perspective ? "perspective " : "parallel ") << p.x
                                              << " " << p.y << " " << p.z);
            point = p;
            ASSERT_TRUE(engine.drawOneFrame());
            double sx = 0.0;
            double sy = 0.0;
            // The camera's own projection gives the expected position. It is read after the frame,
            // with the same camera settings the frame was drawn with.
            engine.getCamera()->worldToScreen(p, sx, sy);
            int px = -1;
            int py = -1;
            ASSERT_TRUE(findRedPixel(engine.getPicture(), px, py));
            // A pixel index names the left edge, so half a pixel is added to compare centres.
            // Pixel 100 has its centre at 100.5 and accepts positions from 99.5 to 101.5.
            EXPECT_LE(std::fabs(px + 0.5 - sx), 1.0);
            EXPECT_LE(std::fabs(py + 0.5 - sy), 1.0);
        }
    }
}

// A square view of 400 by 400 around a cube of edge 2, so the expected rows and columns of a
// picture follow from the image's aspect alone.
class GLEngineImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.initialise(true, -1));
        engine.resize(400, 400);
        ASSERT_TRUE(engine.setViewRangeByBox(1.0, 1.0, 1.0, -1.0, -1.0, -1.0));
    }
    static QxImageBuffer whiteImage(int w, int h) {
        QxImageBuffer image(w, h);
        // The far corner is inclusive, hence w - 1 and h - 1.
        image.fillRect(0, 0, w - 1, h - 1, 255, 255, 255);
        return image;
    }
    // White and black are tested with a margin, so slight rounding or filtering of the texture
    // does not fail a test.
    static bool isWhite(QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; }
    static bool isBlack(QRgb p) { return qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16; }

    TestEngine engine;
};

TEST_F(GLEngineImageTest, BackgroundKeepsItsAspectAcrossTheFullWidth) {
    // The image is twice as wide as it is high. Across 400 columns it is 200 rows high, which
    // leaves a margin of (400 - 200) / 2 = 100 rows above and below.
    const QxImageBuffer image = whiteImage(200, 100);
    engine.setBackgroundImage(&image);
    engine.setBackgroundImageShown(true);
    engine.setBackgroundStretch(false);
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "parallel");
        engine.getCamera()->perspective = perspective;
        ASSERT_TRUE(engine.drawOneFrame());
        const QImage picture = engine.getPicture();
        // Full width, the middle half of the height (rows 100..299). In
        // perspective the quad lies 0.001 behind the near plane, about a pixel
        // inside the edges.
        for (const int x : {2, 100, 200, 397}) {
            EXPECT_TRUE(isBlack(picture.pixel(x, 98))) << x;
            EXPECT_TRUE(isWhite(picture.pixel(x, 102))) << x;
            EXPECT_TRUE(isWhite(picture.pixel(x, 297))) << x;
        }
        EXPECT_TRUE(isBlack(picture.pixel(0, 302)));
        EXPECT_TRUE(isBlack(picture.pixel(200, 302)));
    }
    // Stretched, it fills the view.
    engine.setBackgroundStretch(true);
    // The camera is still in perspective from the last turn of the loop. Pixel (10, 10) lay in the
    // black margin before, so white there shows the stretching.
    ASSERT_TRUE(engine.drawOneFrame());
    EXPECT_TRUE(isWhite(engine.getPicture().pixel(10, 10)));
}

TEST_F(GLEngineImageTest, SkySphereOnlyInPerspective) {
    const QxImageBuffer image = whiteImage(64, 32);
    engine.setSkySphereImage(&image);
    engine.setSkySphereShown(true);
    // The sphere is switched on in both halves of the test. Only the projection changes, and the
    // parallel view must leave the centre black.
    engine.getCamera()->perspective = false;
    ASSERT_TRUE(engine.drawOneFrame());
    EXPECT_TRUE(isBlack(engine.getPicture().pixel(200, 200)));
    engine.getCamera()->perspective = true;
    ASSERT_TRUE(engine.drawOneFrame());
    EXPECT_TRUE(isWhite(engine.getPicture().pixel(200, 200)));
}

TEST(GLOwnerWidget, PaintsThePublishedPictureOneToOne) {
    // Not shown: grab() paints the widget all the same, and showing a window
    // here would start the accessibility bridge's session-bus connection.
    QxGLOwnerWidget window;
    // The drawer outlives the engine: the window's resize may start a frame.
    RecordingDrawer drawer(1);
    // This position counts rows from the bottom: row 86 of 90 is row 90 - 1 - 86 = 3 from the top,
    // which is why the checks below look at (3, 3).
    drawer.action = [](int, QxGLEngine&) { drawWindowPixel(3, 86, 120, 90, 1.0f, 0.0f, 0.0f); };
    TestEngine engine(&window);
    window.setEngine(&engine);
    ASSERT_TRUE(engine.initialise(true, -1));
    // The window and the engine get the same size, since the picture can be compared pixel by
    // pixel only when neither is scaled.
    window.resize(120, 90);
    engine.resize(120, 90);
    // The background has no red in it, so a red pixel can come only from the drawer.
    engine.setClearColour(0.0f, 0.5f, 0.0f);
    engine.addFigureDrawers({&drawer});
    ASSERT_TRUE(engine.drawOneFrame());
    // The update posted with the picture reaches the window.
    QCoreApplication::processEvents();
    const QImage shown = window.grab().toImage();
    const QImage picture = engine.getPicture();
    ASSERT_EQ(shown.size(), picture.size());
    EXPECT_EQ(QColor(shown.pixel(3, 3)), QColor(picture.pixel(3, 3)));
    EXPECT_EQ(QColor(shown.pixel(60, 45)), QColor(picture.pixel(60, 45)));
    // Two blank pictures would also be equal, so the red pixel itself is checked as well.
    EXPECT_GT(qRed(shown.pixel(3, 3)), 200);
}

TEST(GLOwnerWidget, PicturesPublishedAfterTheWindowIsGoneAreDropped) {
    TestEngine engine;
    {
        // Here the window is the inner object and dies before the engine, the reverse of the test
        // above.
        QxGLOwnerWidget window;
        window.setEngine(&engine);
        engine.getPictureSource()->attach(&window);
        ASSERT_TRUE(engine.initialise(true, -1));
        ASSERT_TRUE(engine.drawOneFrame());
    }
    // Updates for the destroyed window are neither posted nor delivered.
    ASSERT_TRUE(engine.drawOneFrame());
    // Runs the event loop after the window is gone, so an update left in the queue for it would be
    // delivered now. The engine must still have its picture.
    QCoreApplication::processEvents();
    EXPECT_FALSE(engine.getPicture().isNull());
}

} // namespace
