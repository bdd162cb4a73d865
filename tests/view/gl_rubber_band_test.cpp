/*
 * Checks that rubber bands, lines XORed over a drawn frame, can be added, changed and removed
 * without leaving a trace. The fixture draws one frame and keeps its picture as the reference. The
 * tests then change bands and compare the engine's new picture with it, either for equality or
 * through xorDifferences, which lists the changed pixels. Several tests draw another frame in
 * between, since a band must be drawn again by each present and still erase exactly. One test
 * holds a frame open through the scene's block flag to watch a band change while drawing is in
 * progress.
 */
#include "tests/view/gl_engine_test_drawers.h"
#include "tests/view/gl_quad_drawer.h"

#include <gtest/gtest.h>

#include <future>

namespace {

constexpr int width = 120;
constexpr int height = 80;
using Band = QxGLViewEngine::RubberBand;

// Pixels of a and b that differ, as (x, y) pairs; every difference must be the
// same XOR value in all three channels.
std::vector<QPoint> xorDifferences(const QImage& a, const QImage& b, bool& consistent) {
    std::vector<QPoint> changed;
    consistent = true;
    // -1 stands for no difference seen yet, as real XOR values lie in 0..255. Two equal pictures
    // give an empty list with consistent still true, so callers also look for points they expect.
    int value = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q) {
                continue;
            }
            changed.emplace_back(x, y);
            const int r = qRed(p) ^ qRed(q);
            if (r != (qGreen(p) ^ qGreen(q)) || r != (qBlue(p) ^ qBlue(q)) ||
                (value >= 0 && r != value)) {
                consistent = false;
            }
            value = r;
        }
    }
    return changed;
}

bool contains(const std::vector<QPoint>& points, int x, int y) {
    return std::find(points.begin(), points.end(), QPoint(x, y)) != points.end();
}

class GLRubberBands : public ::testing::Test {
protected:
    // The clear colour must be set before the frame is drawn, because the picture taken here is
    // what the tests compare against.
    void SetUp() override {
        ASSERT_TRUE(setUpViewEngine(engine, width, height)) << "no OpenGL context";
        // A picture with two colours, so that XOR changes are visible on both.
        engine.setClearColour(0.2f, 0.4f, 0.6f);
        addFigures(engine, {&scene});
        ASSERT_TRUE(engine.drawOneFrame());
        frame = engine.getPicture();
        ASSERT_FALSE(frame.isNull());
    }

    TestEngine engine;
    // Spans half of the -1..1 cube in y and z, which leaves clear colour around it. The colour is
    // red 0x80, green 0xC0, blue 0x20.
    QxQuadDrawer scene{1, {QxTestQuad{0.0, -0.5, 0.5, -0.5, 0.5, 0x20C080}}};
    QImage frame;
};

TEST_F(GLRubberBands, RefusedBandsAndUnknownHandles) {
    EXPECT_EQ(engine.addRubberBand(Band{}), nullptr);
    EXPECT_EQ(engine.addRubberBand(Band{QPoint(3, 3)}), nullptr);
    const Band* handle = engine.addRubberBand(Band{QPoint(3, 3), QPoint(30, 3)});
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(engine.getRubberBands().size(), 1u);
    EXPECT_TRUE(engine.removeRubberBand(handle));
    EXPECT_FALSE(engine.removeRubberBand(handle));
    EXPECT_FALSE(engine.updateRubberBand(handle, QPoint(5, 5)));
    EXPECT_FALSE(engine.moveRubberBandEnd(handle, QPoint(5, 5)));
    EXPECT_TRUE(engine.getRubberBands().empty());
    EXPECT_EQ(engine.getPicture(), frame);
}

TEST_F(GLRubberBands, AddedMovedRemovedOverAFrameRestoresThePictureExactly) {
    const Band* handle = engine.addRubberBand(Band{QPoint(10, 20), QPoint(100, 20)});
    ASSERT_NE(handle, nullptr);
    const QImage added = engine.getPicture();
    bool consistent = false;
    const std::vector<QPoint> changed = xorDifferences(frame, added, consistent);
    EXPECT_TRUE(consistent);
    // Stays two pixels inside the ends at 10 and 100, so the test doesn't depend on how the end
    // pixels are rasterised.
    for (int x = 12; x < 98; ++x) {
        EXPECT_TRUE(contains(changed, x, 20)) << x;
    }
    for (const QPoint& p : changed) {
        EXPECT_EQ(p.y(), 20);
    }

    // The band survives a redraw: the frame's present draws it again.
    ASSERT_TRUE(engine.drawOneFrame());
    EXPECT_EQ(engine.getPicture(), added);

    ASSERT_TRUE(engine.moveRubberBandEnd(handle, QPoint(100, 60)));
    const QImage moved = engine.getPicture();
    const std::vector<QPoint> movedChanges = xorDifferences(frame, moved, consistent);
    EXPECT_TRUE(consistent);
    EXPECT_FALSE(contains(movedChanges, 60, 20)); // the old path is back
    EXPECT_TRUE(contains(movedChanges, 10, 20));
    // The line now runs from (10, 20) to (100, 60): at x = 98 it is at 20 + 88 * 40 / 90 = 59.1,
    // hence row 59.
    EXPECT_TRUE(contains(movedChanges, 98, 59));

    // Appends a point where moveRubberBandEnd replaced the last one: (50, 60) lies on the new
    // segment from (100, 60) to (10, 60).
    ASSERT_TRUE(engine.updateRubberBand(handle, QPoint(10, 60)));
    EXPECT_TRUE(contains(xorDifferences(frame, engine.getPicture(), consistent), 50, 60));

    // Drawn last by a present, erased between frames: not a trace left.
    ASSERT_TRUE(engine.drawOneFrame());
    ASSERT_TRUE(engine.removeRubberBand(handle));
    EXPECT_EQ(engine.getPicture(), frame);
}

// The bands cross at (60, 40), where two XORs cancel. Removing the first must flip that pixel
// again, so that what is left is the second band alone, in column 60.
TEST_F(GLRubberBands, TwoCrossingBandsEraseIndependently) {
    const Band* a = engine.addRubberBand(Band{QPoint(10, 40), QPoint(110, 40)});
    const Band* b = engine.addRubberBand(Band{QPoint(60, 5), QPoint(60, 75)});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(engine.drawOneFrame());
    ASSERT_TRUE(engine.removeRubberBand(a));
    bool consistent = false;
    const std::vector<QPoint> rest = xorDifferences(frame, engine.getPicture(), consistent);
    EXPECT_TRUE(consistent);
    for (const QPoint& p : rest) {
        EXPECT_EQ(p.x(), 60);
    }
    ASSERT_TRUE(engine.removeRubberBand(b));
    EXPECT_EQ(engine.getPicture(), frame);
}

TEST_F(GLRubberBands, MovingTheEndDuringAFrameDrawsNothingUntilThePresent) {
    const Band* handle = engine.addRubberBand(Band{QPoint(10, 20), QPoint(100, 20)});
    ASSERT_NE(handle, nullptr);
    const QImage before = engine.getPicture();

    // The frame drawn in SetUp has already set this flag, so it is cleared before the wait below
    // can mean anything.
    scene.entered = false;
    scene.block = true;
    const long frames = engine.getFrameCount();
    engine.requestRedraw();
    for (int i = 0; i < 5000 && !scene.entered; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(scene.entered.load());
    ASSERT_FALSE(engine.isFrameFinished());

    // Drawing now would wait for the blocked frame; the move must not.
    auto moving = std::async(std::launch::async,
                             [&] { return engine.moveRubberBandEnd(handle, QPoint(100, 60)); });
    const bool returned = moving.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    const QImage during = engine.getPicture();
    // Released before the assertion: the future from std::async waits for its thread when
    // destroyed, so leaving the test with the drawer still blocked could hang.
    scene.block = false;
    ASSERT_TRUE(returned);
    EXPECT_TRUE(moving.get());
    EXPECT_EQ(during, before);
    EXPECT_EQ(engine.getRubberBands().front().back(), QPoint(100, 60));

    ASSERT_TRUE(engine.waitForFrames(frames + 1));
    bool consistent = false;
    const std::vector<QPoint> changed = xorDifferences(frame, engine.getPicture(), consistent);
    EXPECT_TRUE(consistent);
    EXPECT_FALSE(contains(changed, 60, 20));
    EXPECT_TRUE(contains(changed, 98, 59));

    ASSERT_TRUE(engine.removeRubberBand(handle));
    EXPECT_EQ(engine.getPicture(), frame);
}

TEST_F(GLRubberBands, SingleXorStripTwiceRestores) {
    const Band strip{QPoint(5, 5), QPoint(70, 70), QPoint(110, 10)};
    engine.drawRubberBandXor(strip);
    EXPECT_NE(engine.getPicture(), frame);
    engine.drawRubberBandXor(strip);
    EXPECT_EQ(engine.getPicture(), frame);
}

} // namespace
